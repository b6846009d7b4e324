#pragma once
// The design rules every shipped level keeps: room to drive, reachable goals, clear patrols, fair starts.

#include <string>
#include <vector>

#include "level_check/design_metrics.h"
#include "levels/level_desc.h"
#include "world/level_plan.h"

namespace level_checker {

/// What the design checks found in one level.
struct DesignReport {
    /// One text per broken rule; empty when the level passes.
    std::vector<std::string> failures;
    /// Positions on the 5-pixel lattice a heavy tank can reach from the player's start.
    int reachable = 0;
    /// Whether a heavy tank can drive out through the door opening.
    bool doorReachable = false;
    /// Enemies that a reachable position has a clear shot at, out of `enemies`.
    int firable = 0;
    int enemies = 0;
    /// Patrol legs checked (k to k + 1, and n back to 1).
    int patrolLegs = 0;
    /// How hard the level is and how it uses cover, barrels and health kits.
    LevelMetrics metrics;
};

/// Checks the level:
/// - the outer ring is wall but for one opening of five cells along one edge, the door cell in its middle;
/// - the player's start, every enemy's start and every prop stand clear of walls and of each other;
/// - a heavy tank's body (a 30 × 30 square, about 3 cells) can drive from the player's start out through the
///   door opening, and to a firing position for every enemy: a position within one screen of the enemy
///   with a clear line of fire at its start;
/// - every patrol leg is a straight drive whose swept body clears walls, props and the standing enemies,
///   with room to turn at each waypoint;
/// - no enemy has a clear line of sight to the player's start from where it begins;
/// - every barrel stands beside an enemy and out of blast range of the start, and every health kit lies on
///   the near side of hard fighting (see `intentFailures`).
DesignReport checkDesign(const levels::LevelDesc& desc, const world::LevelPlan& plan);

}  // namespace level_checker
