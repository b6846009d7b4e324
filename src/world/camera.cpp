/*
 * Turns a target point into a clamped scroll offset and applies it to the level's world group. The
 * offset is kept twice: in game.x and game.y, which the visibility test reads, and in the group's
 * own x and y, which may lag behind during a slide. The per-frame listener feeds the tank's
 * position through followPlayer into moveCamera, while scripted moves call moveCamera directly
 * with a completion.
 */
#include "world/camera.h"

#include <cmath>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"
#include "world/level_builder.h"

namespace world {

bool isObjectInCameraView(const app::App& app, double x, double y, double margin) {
    // With game.x at -100, an object at x = 90 lands at -10 on the screen: out of view with margin
    // 0, in view with margin 10, since the comparisons are strict.
    const double sx = x + app.game.x;
    const double sy = y + app.game.y;
    return !(sx < -margin || sx > engine::CONTENT_WIDTH + margin || sy < -margin ||
             sy > engine::CONTENT_HEIGHT + margin);
}

void moveCamera(app::App& app, const LevelWorld& level, engine::Point target, bool animate,
                std::function<void()> onComplete) {
    app::GameRecord& game = app.game;
    if (game.ended) return;

    const float levelWidth = level.plan.levelWidth;
    const float levelHeight = level.plan.levelHeight;
    // For an arena 960 wide, a target at 700 gives 240 - 700 = -460, which stands; one at 900
    // gives -660 and is held at -480.
    float x = engine::CONTENT_WIDTH / 2 - target.x;
    float y = engine::CONTENT_HEIGHT / 2 - target.y;
    // The order matters for an arena narrower than the screen, which content never has: the far
    // edge's bound wins over 0.
    if (x > 0) x = 0;
    if (x < -(levelWidth - engine::CONTENT_WIDTH)) x = -(levelWidth - engine::CONTENT_WIDTH);
    if (y > 0) y = 0;
    if (y < -(levelHeight - engine::CONTENT_HEIGHT)) y = -(levelHeight - engine::CONTENT_HEIGHT);
    game.x = x;
    game.y = y;

    const engine::GroupPtr& world = level.localGroup;
    if (!world || world->isRemoved()) {
        // Nothing to slide: the view is where it should be.
        if (animate && onComplete) onComplete();
        return;
    }
    if (!animate) {
        world->x = x;
        world->y = y;
        return;
    }
    // A completion here runs before moveCamera returns, so a caller must be ready for its next
    // step to happen inside the call.
    if (world->x == x && world->y == y) {
        if (onComplete) onComplete();
        return;
    }
    // Straight-line distance, so a diagonal pan keeps the same speed: 300 across and 400 down is
    // 500 pixels, or 3500 ms.
    const double distance = std::hypot(static_cast<double>(world->x - x), static_cast<double>(world->y - y));
    engine::TweenOptions options;
    options.timeMs = distance * CAMERA_PAN_MS_PER_PIXEL;
    options.onComplete = std::move(onComplete);
    engine::TweenTo to;
    to.x = x;
    to.y = y;
    app.engine.tweenTo(world, to, std::move(options));
}

void moveCamera(app::App& app, const LevelWorld& world, const engine::DisplayObject& target, bool animate,
                std::function<void()> onComplete) {
    moveCamera(app, world, engine::Point{target.x, target.y}, animate, std::move(onComplete));
}

void followPlayer(app::App& app, const LevelWorld& world, const engine::DisplayObject& tank) {
    const app::GameRecord& game = app.game;
    // Staying off while paused keeps the follow from snapping the group back to the tank in the
    // middle of an animated pan.
    if (game.ended || game.paused || tank.isRemoved()) return;
    moveCamera(app, world, tank);
}

engine::ListenerId startFollowingPlayer(app::App& app, const LevelWorld& world, engine::DisplayPtr tank) {
    return app::addLevelFrameListener(app, [&app, &world, tank](const engine::FrameEvent&) {
        if (tank) followPlayer(app, world, *tank);
    });
}

}  // namespace world
