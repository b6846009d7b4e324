#pragma once
// The aim line: a thin dotted line from the player's tank along the path a shell fired at the aim
// would take, to its first bounce off a wall or the door and a short way beyond, shown while the
// player aims (with the Options screen's switch on).

#include <memory>
#include <vector>

#include "engine/display_object.h"
#include "world/level_builder.h"

namespace app {
struct App;
}

namespace play {

/// How far the line goes on after the bounce, and the gap between its dots, content pixels.
inline constexpr float AIM_LINE_BEYOND = 40;
inline constexpr float AIM_LINE_DOT_GAP = 6;
/// Name of the line's group on the screen layer.
inline constexpr const char* AIM_LINE_NAME = "aimLine";

/// A shell's straight flight and its first bounce, arena content pixels.
struct AimPath {
    engine::Point start;   ///< where the shell leaves the tank
    engine::Point bounce;  ///< its centre where it first meets a wall or a door leaf
    engine::Point end;     ///< AIM_LINE_BEYOND past the bounce, the way it rebounds
    bool bounces = false;  ///< false when nothing lies in the way within the arena's reach
};

/// The path of a player's shell fired at `heading` (degrees, 0 = up, clockwise) from a tank whose
/// centre is `centre`, among `world`'s wall pieces and door leaves.
AimPath aimPath(const world::LevelWorld& world, engine::Point centre, double heading);

/// The line's dots on the screen layer, made once and moved each frame.
struct AimLine {
    engine::GroupPtr group;
    std::vector<std::shared_ptr<engine::Circle>> dots;
};

/// Puts the hidden line on the screen layer.
AimLine newAimLine(app::App& app);
/// Shows `path` (arena pixels) on the screen, offset by the camera (game.x, game.y).
void showAimLine(const app::App& app, AimLine& line, const AimPath& path);
void hideAimLine(AimLine& line);

}  // namespace play
