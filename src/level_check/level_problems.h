#pragma once
// What keeps a level from being played, in the checkers' own words: the design checker's problems and
// the patrol run's. The shipped levels pass these in the build's tests; the player's own levels are
// refused with the first one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level_check/design_check.h"
#include "level_check/patrol_run.h"
#include "levels/level_desc.h"
#include "world/level_plan.h"

namespace level_check {

/// Wall pieces a level may merge into: enough merging to keep the bodies few, and at least the border.
inline constexpr int MIN_WALL_PIECES = 6;
inline constexpr int MAX_WALL_PIECES = 96;

/// The design problems of a level that passed the file's rules, in this order: what the builder said
/// while planning it (`builderSaid`, its console lines), a wall piece count outside 6 to 96, enemy
/// types outside 1 to 4, then the design checks' failures. Empty when the design is sound.
std::vector<std::string> designProblems(const levels::LevelDesc& desc, const world::LevelPlan& plan,
                                        const std::string& builderSaid,
                                        const level_checker::DesignReport& design);

/// The problems a patrol run found: what the builder said, then one line per patroller that stops or
/// misses a waypoint. Empty when every patrol keeps going.
std::vector<std::string> patrolProblems(const std::vector<patrol_check::PatrollerRun>& runs,
                                        const std::string& builderSaid);

/// Where a fresh headless game for a patrol run finds its images and sounds, and the shipped levels.
struct FreshGame {
    std::vector<std::string> assetDirs;
    std::string levelsDir;
};

/// A patrol run of `desc` as pack `pack`, level `level`, in a fresh headless game of its own (its own
/// engine and a scratch data folder, so no player's progress is touched). Call it only while no other
/// engine lives in the process. Nothing when the run could not be set up (`why` says why).
std::optional<std::vector<patrol_check::PatrollerRun>> runPatrolsInFreshGame(const levels::LevelDesc& desc,
                                                                             int pack, int level,
                                                                             const FreshGame& game,
                                                                             std::ostream& builderConsole,
                                                                             std::string& why);

/// The first problem of a level that passed the file's rules: the design's, then the patrols' (run
/// as `runPatrolsInFreshGame` does); nothing when the level may be played.
std::optional<std::string> firstLevelProblem(const levels::LevelDesc& desc, const FreshGame& game);

}  // namespace level_check
