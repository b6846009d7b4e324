#pragma once
// The exit door: two sliding leaves on the arena's outer wall, built closed from the door cell and
// opened, in a short sequence with play halted, when the last enemy is destroyed.

#include <memory>
#include <string>

#include "engine/display_object.h"
#include "engine/geometry.h"

namespace app {
struct App;
}

namespace world {

struct LevelWorld;

/// Name of both leaves; tanks recognise the door by it, shells ricochet off it, probes stop at it.
inline constexpr const char* DOOR_NAME = "door";
/// How far a leaf slides when the door opens, content pixels, and how long it takes, ms.
inline constexpr float DOOR_SLIDE_DISTANCE = 23;
inline constexpr double DOOR_SLIDE_MS = 1000;

/// One leaf: a 9 × 23 image (upright at rotation 0) with a static body over it, turned with it.
struct DoorLeaf : engine::Image {
    DoorLeaf(const std::string& file) : engine::Image(file, 9, 23) {}
    /// Direction the leaf slides when the door opens: "up", "down", "left" or "right".
    std::string move;
};

/// The options record the level builder passes.
struct DoorOptions {
    /// The door layer of the world group; receives both leaves.
    engine::Group* dispGroup = nullptr;
    /// Centre of the door cell, arena content pixels.
    float x = 0;
    float y = 0;
    /// "horizontal" or "vertical"; not used, `side` alone places the leaves.
    std::string orientation = "horizontal";
    /// "top", "bottom", "left" or "right"; anything else is taken as "top".
    std::string side = "top";
    /// The arena's size, content pixels: the leaves lie along its edge.
    float levelWidth = engine::CONTENT_WIDTH;
    float levelHeight = engine::CONTENT_HEIGHT;
};

/// The two leaves of a door; they live as long as their display group.
struct DoorLeaves {
    std::shared_ptr<DoorLeaf> top;     ///< "DoorTop.png"
    std::shared_ptr<DoorLeaf> bottom;  ///< "DoorBottom.png"
};

/// Builds the closed door: both leaves end to end along the edge of the arena, 9 pixels deep, meeting
/// at the door cell's centre and closing a gap of 46 pixels; each moves outward along the edge, away
/// from the other. The top leaf is inserted and given its body first.
DoorLeaves newDoor(app::App& app, const DoorOptions& options);

/// The point 40 pixels beyond the middle of the door, outside the arena on the edge the door lies on:
/// where a tank stands once it has driven out through the open door.
engine::Point pointBeyondDoor(const DoorLeaves& door, float levelWidth, float levelHeight);

/// Starts the opening sequence of `world`'s door (the enemies call it on the last kill): pause play,
/// pan the camera to the top leaf, slide both leaves, pan back to `returnTo` (the player's tank),
/// resume play. Once game.ended is set, play is paused and the camera does not move, so the rest never
/// happens. Without a door it does nothing. `world` must outlive the sequence, which it does as the
/// level's: the sequence's tweens go with the level's display groups.
void openDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo);

// The steps of the sequence, each starting the next one from a completion.

/// Asks the level's phase to halt play for the door (the physics world, game.paused, the stopwatch).
void pauseGameForDoorOpen(app::App& app, LevelWorld& world);
/// Pauses, then pans the camera to the top leaf; transitionDoor follows.
void transitionCameraToDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo);
/// Slides each leaf 23 pixels in its `move` direction over 1000 ms; transitionCameraFromDoor follows
/// the top leaf's slide.
void transitionDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo);
/// Pans the camera back to `returnTo` (none: stays); unpauseGameForDoorOpen follows.
void transitionCameraFromDoor(app::App& app, LevelWorld& world, engine::DisplayPtr returnTo);
/// Asks the level's phase to let play run again after the door.
void unpauseGameForDoorOpen(app::App& app, LevelWorld& world);

}  // namespace world
