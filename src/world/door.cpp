#include "world/door.h"

#include "app/app.h"
#include "world/camera.h"

namespace world {

namespace {

/// Half a leaf's length and depth: the leaves meet at the door cell's centre and lie along the edge.
constexpr float HALF_LENGTH = 11.5f;
constexpr float HALF_DEPTH = 4.5f;

struct LeafPlacement {
    float x, y;
    const char* move;
};

struct SidePlacement {
    float rotation;
    LeafPlacement top, bottom;
};

SidePlacement placementFor(const std::string& side, float x, float y, float w, float h) {
    if (side == "bottom") {
        return {270, {x - HALF_LENGTH, h - HALF_DEPTH, "left"}, {x + HALF_LENGTH, h - HALF_DEPTH, "right"}};
    }
    if (side == "left") {
        return {0, {HALF_DEPTH, y - HALF_LENGTH, "up"}, {HALF_DEPTH, y + HALF_LENGTH, "down"}};
    }
    if (side == "right") {
        return {180, {w - HALF_DEPTH, y + HALF_LENGTH, "down"}, {w - HALF_DEPTH, y - HALF_LENGTH, "up"}};
    }
    return {90, {x + HALF_LENGTH, HALF_DEPTH, "right"}, {x - HALF_LENGTH, HALF_DEPTH, "left"}};
}

std::shared_ptr<DoorLeaf> newLeaf(app::App& app, engine::Group& group, const char* file, float rotation,
                                  const LeafPlacement& at) {
    auto leaf = std::make_shared<DoorLeaf>(file);
    group.insert(leaf);
    leaf->x = at.x;
    leaf->y = at.y;
    leaf->rotation = rotation;
    leaf->move = at.move;
    leaf->name = DOOR_NAME;
    engine::BodyDef def;
    def.type = engine::BodyType::Static;
    engine::ShapeDef box;
    box.kind = engine::ShapeDef::Kind::Box;
    box.width = leaf->w;
    box.height = leaf->h;
    box.density = 1;
    box.friction = 0.3f;
    box.bounce = 0.2f;
    def.shapes.push_back(box);
    app.engine.physics().addBody(leaf, def);
    return leaf;
}

void slideLeaf(app::App& app, const engine::DisplayPtr& leaf, std::function<void()> onComplete) {
    auto* door = dynamic_cast<DoorLeaf*>(leaf.get());
    const std::string move = door ? door->move : "";
    engine::TweenTo to;
    if (move == "down") {
        to.y = leaf->y + DOOR_SLIDE_DISTANCE;
    } else if (move == "up") {
        to.y = leaf->y - DOOR_SLIDE_DISTANCE;
    } else if (move == "right") {
        to.x = leaf->x + DOOR_SLIDE_DISTANCE;
    } else {
        to.x = leaf->x - DOOR_SLIDE_DISTANCE;
    }
    engine::TweenOptions options;
    options.timeMs = DOOR_SLIDE_MS;
    options.onComplete = std::move(onComplete);
    app.engine.tweenTo(leaf, to, std::move(options));
}

}  // namespace

DoorLeaves newDoor(app::App& app, const DoorOptions& options) {
    float w = engine::CONTENT_WIDTH;
    float h = engine::CONTENT_HEIGHT;
    if (app.game.curlevelDesc) {
        w = app.game.curlevelDesc->levelWidth;
        h = app.game.curlevelDesc->levelHeight;
    }
    DoorLeaves leaves;
    if (!options.dispGroup) return leaves;
    const SidePlacement at = placementFor(options.side, options.x, options.y, w, h);
    leaves.top = newLeaf(app, *options.dispGroup, "DoorTop.png", at.rotation, at.top);
    leaves.bottom = newLeaf(app, *options.dispGroup, "DoorBottom.png", at.rotation, at.bottom);
    return leaves;
}

void openDoor(app::App& app) {
    if (!app.level.topDoor) return;
    transitionCameraToDoor(app);
}

void pauseGameForDoorOpen(app::App& app) {
    app.engine.physics().pause();
    app.game.paused = true;
    if (app.level.timeKeeper) app.level.timeKeeper->pause();
}

void transitionCameraToDoor(app::App& app) {
    pauseGameForDoorOpen(app);
    const engine::DisplayPtr door = app.level.topDoor;
    if (!door) return;
    moveCamera(app, *door, true, [&app] { transitionDoor(app); });
}

void transitionDoor(app::App& app) {
    if (app.level.topDoor) slideLeaf(app, app.level.topDoor, [&app] { transitionCameraFromDoor(app); });
    if (app.level.bottomDoor) slideLeaf(app, app.level.bottomDoor, {});
}

void transitionCameraFromDoor(app::App& app) {
    const auto& desc = app.game.curlevelDesc;
    if (!desc || desc->players.empty() || !desc->players.front()) {
        unpauseGameForDoorOpen(app);
        return;
    }
    moveCamera(app, *desc->players.front(), true, [&app] { unpauseGameForDoorOpen(app); });
}

void unpauseGameForDoorOpen(app::App& app) {
    app.engine.physics().resume();
    app.game.paused = false;
    if (app.level.timeKeeper) app.level.timeKeeper->resume();
}

}  // namespace world
