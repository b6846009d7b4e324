#include "screens/scene_load.h"

#include "engine/engine.h"

namespace screens {

engine::GroupPtr newSceneLoad(engine::Engine& engine) {
    auto group = engine.newGroup();

    auto background = engine.newImage(group.get(), "Load.jpg", engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
    background->x = engine::CONTENT_WIDTH / 2;
    background->y = engine::CONTENT_HEIGHT / 2;

    // The bar is the fill only (its empty trough is part of the background); the opening starts a whole
    // bar to the left, so nothing of the fill shows, and slides right over the second.
    auto bar = engine.newImage(group.get(), "LoadProgress.png", LOAD_BAR_WIDTH, LOAD_BAR_HEIGHT);
    bar->x = LOAD_BAR_X;
    bar->y = LOAD_BAR_Y;
    bar->mask = engine::MaskOpening{LOAD_BAR_WIDTH, LOAD_BAR_HEIGHT, LOAD_MASK_START_X, 0};

    auto tank = engine.newImage(group.get(), "LoadTank.png", 30, 22);
    tank->x = LOAD_TANK_START_X;
    tank->y = LOAD_BAR_Y;

    engine::TweenOptions options;
    options.timeMs = LOAD_TWEEN_MS;
    engine::TweenTo tankTo;
    tankTo.x = LOAD_TANK_END_X;
    engine.tweenTo(tank, tankTo, options);
    engine::TweenTo maskTo;
    maskTo.maskX = LOAD_MASK_END_X;
    engine.tweenTo(bar, maskTo, options);
    return group;
}

}  // namespace screens
