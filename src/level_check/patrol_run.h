#pragma once
// A level's patrols run by the game's own rules: the arena built by the real builder with the combat
// layer's tanks and props and the real physics, the player's tank standing at its start and nobody
// firing, for a stretch of frames. It tells of every patrolling enemy whether it still drives its route
// at the end and how often it reached each of its waypoints, so a route that runs into another enemy,
// a crate, a barrel or the player (an enemy brakes for good on touching one) shows up as a standing
// patroller.

#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/geometry.h"
#include "levels/level_desc.h"

namespace app {
struct App;
}

namespace patrol_check {

/// How long the patrols run: a minute of frames.
inline constexpr int PATROL_RUN_FRAMES = 60 * engine::FRAMES_PER_SECOND;
/// How often every patroller must have reached each of its waypoints in that minute.
inline constexpr int MIN_WAYPOINT_VISITS = 2;

/// What a patrolling enemy did during the run.
struct PatrollerRun {
    int tankNum = 0;
    int tankType = 2;
    std::vector<int> visits;  ///< per waypoint, waypoint 1 first: how often it was reached
    bool moving = false;      ///< still driving or turning at the end
    engine::Point at;         ///< where it was at the end, arena content pixels
    /// For one standing at the end: the nearest tank or prop that can brake it ("enemy 3", "crate",
    /// "barrel", "player") and the distance between the two centres, content pixels.
    std::string nearest;
    double nearestDistance = 0;

    int leastVisits() const;
    /// Moving at the end and every waypoint reached often enough.
    bool keepsPatrolling() const;
};

/// Builds `desc` as pack `pack`, level `level` into `app`, which must have been started up with
/// FLAG_ENEMIES_DONT_SHOOT on, and runs `frames` frames with no input. The arena stays on the screen
/// afterwards; build each level into a fresh App. The builder's console lines go to `console`.
std::vector<PatrollerRun> runPatrols(app::App& app, levels::LevelDesc desc, int pack, int level, int frames,
                                     std::ostream& console);

}  // namespace patrol_check
