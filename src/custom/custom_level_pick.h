#pragma once
// The player's own levels as the command line and the Custom list reach them: the N-th file in name
// order, checked by every rule a shipped level passes, ready to be played.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/config.h"
#include "level_check/level_problems.h"
#include "levels/custom_levels.h"
#include "levels/level_desc.h"

namespace app {
struct App;
}

namespace custom {

/// The pack number by which the command line addresses the custom levels (--level 3 N, ...).
inline constexpr int CUSTOM_LEVELS_PACK = app::NUM_LEVEL_PACKS + 1;

/// One custom level file as read and judged.
struct CustomLevelChoice {
    levels::CustomLevelFile file;
    /// Its bytes as read (empty when unreadable).
    std::string text;
    /// The level, when it passed every check asked for; its targetTime is the one it is played
    /// against (`effectiveTargetTime`).
    std::optional<levels::LevelDesc> desc;
    /// The first reason it cannot be played, one line; empty when it can.
    std::string reason;
};

/// The player's levels folder in the data folder `dataDir`.
std::filesystem::path customLevelsDir(const std::filesystem::path& dataDir);

/// Reads `file` and checks the level file's rules only (quick, no game run).
CustomLevelChoice readCustomLevel(const levels::CustomLevelFile& file);

/// Adds the design checks and the patrol run (in a fresh game of its own: call only while no other
/// engine lives) to a choice whose rules passed.
void checkDesignAndPatrols(CustomLevelChoice& choice, const level_check::FreshGame& game);

/// The `n`-th (from 1) file of `dir` in name order, fully checked; nothing when there is no such file.
std::optional<CustomLevelChoice> customLevelAt(const std::filesystem::path& dir, int n,
                                               const level_check::FreshGame& game);

/// The console line that refuses a broken custom level:
/// "ERROR: Custom level NAME cannot be played: REASON".
std::string refusalLine(const CustomLevelChoice& choice);

/// Plays `choice` (which must hold a level) in the level scene, through the loading screen, as the
/// custom level being played; `startNext` as in app::CustomLevelPlay.
void playCustomLevel(app::App& app, const CustomLevelChoice& choice,
                     std::function<void(app::App&)> startNext);

}  // namespace custom
