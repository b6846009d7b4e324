#pragma once
// The level chooser "levelSelect": the levels of the pack chosen in the pack chooser
// (game.tmplevelpack when it is built) as a paged grid of cards, twelve to a page, with each unlocked
// level's preview, number and star bar and a lock on the others. Picking an unlocked level saves it
// as the current level and enters it through the loading screen; Back and the hardware back key lead
// to the pack chooser.
//
// Outside its group it puts the letterbox bars, a key listener and a per-frame listener, all removed
// when it is left.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace screens {

/// The grid, content pixels.
inline constexpr int LEVEL_GRID_COLUMNS = 4;
inline constexpr int LEVEL_GRID_ROWS = 3;
inline constexpr int LEVELS_PER_PAGE = LEVEL_GRID_COLUMNS * LEVEL_GRID_ROWS;
inline constexpr float LEVEL_CELL_WIDTH = 97;
inline constexpr float LEVEL_CELL_HEIGHT = 83;
/// Cell height while banner ads are shown, so the grid keeps clear of the banner.
inline constexpr float LEVEL_CELL_HEIGHT_ADS = 70;
inline constexpr float LEVEL_COLUMN_GAP = 13;
inline constexpr float LEVEL_ROW_GAP = 7;
inline constexpr float LEVEL_PAGE_LEFT_MARGIN = 2 * LEVEL_COLUMN_GAP;
/// The first row starts below the Back button.
inline constexpr float LEVEL_GRID_TOP = 40;
/// Pages lie one content width apart and slide by that much.
inline constexpr float LEVEL_PAGE_DISTANCE = 480;
inline constexpr double LEVEL_PAGE_SLIDE_MS = 300;
inline constexpr float LEVEL_PREVIEW_WIDTH = 75;
inline constexpr float LEVEL_PREVIEW_HEIGHT = 49;

/// The caption of the chooser's button that seats the computer as player 2, and its name.
inline constexpr const char* PLAY_WITH_COMPUTER_TEXT = "Play with the computer";
inline constexpr const char* PLAY_WITH_COMPUTER_NAME = "playWithComputer";

/// Builds the level chooser on page 1 and returns its group.
engine::GroupPtr newLevelSelect(app::App& app);

/// What picking a level does once the chooser is out of the way: saves pack `pack`, level `level` as
/// the current level and enters it through the loading screen. Also the way in for a run started on
/// one level from the command line.
void enterLevel(app::App& app, int pack, int level);

}  // namespace screens
