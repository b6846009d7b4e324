/*
 * Places two leaves against one arena edge and opens them through a chain of completions: pause,
 * pan to the door, slide, pan back, resume. Each step starts the next from the end of its tween,
 * so a step whose completion does not run stops the chain there. The top leaf carries the chain
 * and the bottom one merely moves along. App and world are captured by reference and have to
 * outlive the tweens; returnTo is handed on by value.
 */
#include "world/door.h"

#include "app/app.h"
#include "world/camera.h"
#include "world/level_builder.h"

namespace world {

namespace {

/// Half a leaf's length and depth: the leaves meet at the door cell's centre and lie along the edge.
constexpr float HALF_LENGTH = 11.5f;
constexpr float HALF_DEPTH = 4.5f;

// Centre of one leaf and its slide direction; newLeaf copies the text into the leaf's own string.
struct LeafPlacement {
    float x, y;
    const char* move;
};

// Both leaves share one rotation, in degrees; their positions and slide directions differ.
struct SidePlacement {
    float rotation;
    LeafPlacement top, bottom;
};

// A bottom door at x = 245 in an arena 320 high puts the leaves at x 233.5 and 256.5, y 315.5.
// Each is 23 long, so they meet at 245 and span 222 to 268.
SidePlacement placementFor(const std::string& side, float x, float y, float w, float h) {
    if (side == "bottom") {
        return {270, {x - HALF_LENGTH, h - HALF_DEPTH, "left"}, {x + HALF_LENGTH, h - HALF_DEPTH, "right"}};
    }
    if (side == "left") {
        return {0, {HALF_DEPTH, y - HALF_LENGTH, "up"}, {HALF_DEPTH, y + HALF_LENGTH, "down"}};
    }
    // Half a turn swaps the ends, so here the top leaf is the lower of the two and slides down.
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
    // The box keeps the upright 9 × 23 size even on a horizontal edge; the leaf's rotation lays it
    // lengthwise, so the sides must not be swapped here.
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
    // The handle arrives as a general display object, so the direction needs a cast; an object
    // that is not a leaf gets an empty direction and takes the left branch.
    auto* door = dynamic_cast<DoorLeaf*>(leaf.get());
    const std::string move = door ? door->move : "";
    // Just the axis of the slide is given a target. A leaf at x = 233.5 going left ends at 210.5,
    // a full leaf length away, which clears its half of the gap.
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
    DoorLeaves leaves;
    // Without a layer both leaves stay null, which openDoor reads as no door.
    if (!options.dispGroup) return leaves;
    const SidePlacement at =
        placementFor(options.side, options.x, options.y, options.levelWidth, options.levelHeight);
    leaves.top = newLeaf(app, *options.dispGroup, "DoorTop.png", at.rotation, at.top);
    leaves.bottom = newLeaf(app, *options.dispGroup, "DoorBottom.png", at.rotation, at.bottom);
    return leaves;
}

void openDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo) {
    // Tested before the sequence pauses play: further on, a missing door would end the chain after
    // the pause, with nothing to resume play.
    if (!world.door.top) return;
    transitionCameraToDoor(app, world, std::move(returnTo));
}

void pauseGameForDoorOpen(app::App& app, LevelWorld& world) {
    if (world.phaseRequests.doorSequenceBegins) world.phaseRequests.doorSequenceBegins(app, world);
}

void transitionCameraToDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo) {
    pauseGameForDoorOpen(app, world);
    const engine::DisplayPtr door = world.door.top;
    if (!door) return;
    moveCamera(app, world, *door, true, [&app, &world, returnTo] { transitionDoor(app, world, returnTo); });
}

void transitionDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo) {
    // The completion hangs on one leaf only, so the camera's return is started once although two
    // slides of equal length end together.
    if (world.door.top)
        slideLeaf(app, world.door.top,
                  [&app, &world, returnTo] { transitionCameraFromDoor(app, world, returnTo); });
    if (world.door.bottom) slideLeaf(app, world.door.bottom, {});
}

void transitionCameraFromDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo) {
    // With nothing to pan back to, play still has to resume, so the last step is called directly.
    if (!returnTo) {
        unpauseGameForDoorOpen(app, world);
        return;
    }
    moveCamera(app, world, *returnTo, true, [&app, &world] { unpauseGameForDoorOpen(app, world); });
}

void unpauseGameForDoorOpen(app::App& app, LevelWorld& world) {
    if (world.phaseRequests.doorSequenceEnds) world.phaseRequests.doorSequenceEnds(app, world);
}

// Both leaves must exist. They slide equally far in opposite directions, so their midpoint is the
// same with the door closed or open. It lies 4.5 pixels inside its edge, hence the 10 pixel tests:
// a left door gives cx = 4.5 and the result x = -40. The bottom edge is what remains when the
// other three tests fail.
engine::Point pointBeyondDoor(const DoorLeaves& door, float levelWidth, float levelHeight) {
    const float cx = (door.top->x + door.bottom->x) / 2, cy = (door.top->y + door.bottom->y) / 2;
    if (cx < 10) return {-40, cy};
    if (cx > levelWidth - 10) return {levelWidth + 40, cy};
    if (cy < 10) return {cx, -40};
    return {cx, levelHeight + 40};
}

}  // namespace world
