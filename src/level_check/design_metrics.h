#pragma once
// Measures of a level's design intent: how hard it is, how much cover its way to the door offers, and how
// its barrels and health kits sit relative to the enemies.

#include <string>
#include <vector>

#include "level_check/arena_map.h"
#include "level_check/reach_map.h"
#include "levels/level_desc.h"
#include "world/level_plan.h"

namespace level_checker {

/// Blast radius of a barrel, content pixels from the barrel's centre to a tank's centre.
constexpr double BARREL_BLAST = 55;

/// One barrel and the tanks its blast would catch.
struct BarrelUse {
    world::PlanPoint at;
    /// Distance to the nearest enemy's start, content pixels.
    double nearestEnemy = 0;
    /// Enemies whose start lies within the blast.
    int inBlast = 0;
    /// Distance to the player's start, content pixels.
    double toStart = 0;
};

/// One health kit and the fighting after it.
struct KitUse {
    world::PlanPoint at;
    /// Driving distance from the player's start, content pixels; -1 when no tank reaches it.
    double drive = 0;
    /// Heavy enemies (types 3 and 4) that start farther along the drive than the kit.
    int heavyBeyond = 0;
    /// Enemies of any type that start farther along the drive than the kit.
    int enemiesBeyond = 0;
};

/// The measured design of one level.
struct LevelMetrics {
    int enemies = 0;
    /// Heavy tanks, types 3 and 4.
    int heavy = 0;
    /// Patrolling tanks, types 2 and 4.
    int patrols = 0;
    /// Pairs of patrols whose routes cross.
    int crossings = 0;
    /// Enemies that no point of the route to the door has a direct shot at from within one screen, but
    /// one that banks off a wall once does: a reason to ricochet.
    int ricochetLanes = 0;
    /// Length of the shortest drive from the start out through the door, content pixels.
    double routeLength = 0;
    /// Cover along that drive: inner wall cells and shell-stopping props (a big tree counts 4) within
    /// 60 px of it.
    int coverCells = 0;
    /// coverCells per cell (10 px) of the drive.
    double coverPerCell = 0;
    /// Share (0 to 1) of the drive's points that some enemy within one screen has a clear line to from
    /// where it starts: the less cover the way offers, the more of it lies open.
    double exposure = 0;
    std::vector<BarrelUse> barrels;
    std::vector<KitUse> kits;
    /// Sum of the enemies' weights: 1 for a light sentry, 1.5 a light patrol, 2.5 a heavy sentry, 3.5 a heavy
    /// patrol.
    double threat = 0;
    /// threat × (1 + 0.15 × crossings) × (1 + 0.1 × ricochetLanes) × (0.5 + exposure).
    double difficulty = 0;
};

/// Measures the level from its descriptor, the builder's plan, the arena map and what a tank reaches.
LevelMetrics measureDesign(const levels::LevelDesc& desc, const world::LevelPlan& plan, const ArenaMap& map,
                           const ReachMap& reach);

/// The intents every level keeps, one text per breach: each barrel has an enemy within its blast and none
/// can catch the player at the start; each health kit lies before at least half of the heavy enemies (of all
/// enemies, where none is heavy).
std::vector<std::string> intentFailures(const LevelMetrics& m);

}  // namespace level_checker
