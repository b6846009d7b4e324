#pragma once
// The game's constants and developer switches.

#include <array>
#include <string>

namespace app {

/// Number of level packs.
inline constexpr int NUM_LEVEL_PACKS = 2;
/// Levels that exist in each pack (index 0 is pack 1).
inline constexpr std::array<int, NUM_LEVEL_PACKS> NUM_TOTAL_LEVELS = {24, 10};
/// Pack names shown in the level intro banner.
inline const std::array<std::string, NUM_LEVEL_PACKS> LEVEL_PACK_NAMES = {"Officer", "Lieutenant"};
/// Levels of each pack that are open before anything is saved.
inline constexpr int NUM_LEVELS_UNLOCKED_INITIALLY = 3;
/// The player's lives at a level's start, and the most that health kits restore.
inline constexpr int NUM_LIVES = 3;
/// Highest score of one level: the sum of the three part maxima.
inline constexpr double MAX_LEVEL_SCORE = 15000;
/// Bonus added to the global score whenever a new level is unlocked.
inline constexpr double LEVEL_UNLOCK_BONUS_SCORE = 10000;

// Progress-store keys (pack 1's per-pack keys carry no pack number, see util's key builders).
inline constexpr const char* DB_MAX_LEVEL_UNLOCKED_KEY = "max_level_unlocked";
inline constexpr const char* DB_CUR_LEVEL_PACK_KEY = "cur_level_pack";
inline constexpr const char* DB_CUR_LEVEL_KEY = "cur_level";
inline constexpr const char* DB_NUM_LEVELS_PREVIOUSLY_AVAILABLE = "num_levels_previously_available";
inline constexpr const char* DB_LEVEL_SCORE_BASE_KEY = "level_score_";
inline constexpr const char* DB_GLOBAL_SCORE_KEY = "global_score";
inline constexpr const char* DB_USER_FIRST_GAME_KEY = "user_first_game";
inline constexpr const char* DB_USER_HASNT_WON_KEY = "user_hasnt_won";
inline constexpr const char* DB_SFX_ON_KEY = "sfx_on";
inline constexpr const char* DB_MUSIC_ON_KEY = "music_on";

/// The store's file name in the documents directory.
inline constexpr const char* DB_FILE_NAME = "data.db";

// Compiled-in defaults of the developer switches: false in a release build. A developer build can
// define any of these to 1; tests set the fields of DevFlags directly.
#ifndef DUNEBOLT_FLAG_DRAW_LEVEL
#define DUNEBOLT_FLAG_DRAW_LEVEL 0
#endif
#ifndef DUNEBOLT_FLAG_MEASURE_PERFORMANCE
#define DUNEBOLT_FLAG_MEASURE_PERFORMANCE 0
#endif
#ifndef DUNEBOLT_FLAG_DRAW_HYBRID_MODE
#define DUNEBOLT_FLAG_DRAW_HYBRID_MODE 0
#endif
#ifndef DUNEBOLT_FLAG_DONT_END_LEVEL
#define DUNEBOLT_FLAG_DONT_END_LEVEL 0
#endif
#ifndef DUNEBOLT_FLAG_ENEMIES_DONT_SHOOT
#define DUNEBOLT_FLAG_ENEMIES_DONT_SHOOT 0
#endif
#ifndef DUNEBOLT_FLAG_ENEMY_SHELL_SPEED_PERCENT
#define DUNEBOLT_FLAG_ENEMY_SHELL_SPEED_PERCENT 100
#endif
#ifndef DUNEBOLT_FLAG_UNLOCK_ALL_LEVELS
#define DUNEBOLT_FLAG_UNLOCK_ALL_LEVELS 0
#endif
#ifndef DUNEBOLT_FLAG_ERASE_DB_CONTENTS_AT_START
#define DUNEBOLT_FLAG_ERASE_DB_CONTENTS_AT_START 0
#endif
#ifndef DUNEBOLT_FLAG_MUTE_AUDIO
#define DUNEBOLT_FLAG_MUTE_AUDIO 0
#endif

/// Developer switches, each tested where it acts.
struct DevFlags {
    /// Level-art capture mode: progress is not read; levels are drawn and saved as floor tiles.
    bool FLAG_DRAW_LEVEL = DUNEBOLT_FLAG_DRAW_LEVEL;
    /// A frame-rate read-out at the top centre of the screen.
    bool FLAG_MEASURE_PERFORMANCE = DUNEBOLT_FLAG_MEASURE_PERFORMANCE;
    /// Physics bodies' outlines drawn over the images.
    bool FLAG_DRAW_HYBRID_MODE = DUNEBOLT_FLAG_DRAW_HYBRID_MODE;
    /// A level never ends through the exit.
    bool FLAG_DONT_END_LEVEL = DUNEBOLT_FLAG_DONT_END_LEVEL;
    /// Enemies aim but never fire.
    bool FLAG_ENEMIES_DONT_SHOOT = DUNEBOLT_FLAG_ENEMIES_DONT_SHOOT;
    /// Enemy shells fly at this percentage of their speed (trying the automatic player against
    /// faster fire).
    int FLAG_ENEMY_SHELL_SPEED_PERCENT = DUNEBOLT_FLAG_ENEMY_SHELL_SPEED_PERCENT;
    /// Every level of every pack open, current level the last one; in memory only.
    bool FLAG_UNLOCK_ALL_LEVELS = DUNEBOLT_FLAG_UNLOCK_ALL_LEVELS;
    /// The store's table is dropped at start-up, so every value starts from its default.
    bool FLAG_ERASE_DB_CONTENTS_AT_START = DUNEBOLT_FLAG_ERASE_DB_CONTENTS_AT_START;
    /// Master audio volume 0.
    bool FLAG_MUTE_AUDIO = DUNEBOLT_FLAG_MUTE_AUDIO;
};

}  // namespace app
