#pragma once
// The main menu "menu": the global score, Start (the saved level, through the loading screen), Level
// Select (the pack chooser), the leaderboard and rating buttons, and the two sound switches. Two
// layouts: one that leaves the bottom 48 content pixels free for the banner ad, one without it.
// Where the leaderboard service has no screen of its own, its button opens the local high-scores
// board; the rating button shows only where there is a rating page to open.
//
// It is built afresh on every entry. Outside its group it puts the four letterbox bars, which it
// removes before either of its scene changes; it registers no listeners besides its buttons' own.
// On a desktop the back key on the menu asks "Quit Dunebolt?" before the game quits, through one
// key listener installed with the scenes.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace screens {

/// Centres of the menu's buttons, content pixels, in one layout.
struct MenuLayout {
    engine::Point start, levelSelect, highScores, rateApp, decoration;
};

/// The layout without banner ads and the one that keeps the banner's strip free.
inline constexpr MenuLayout MENU_LAYOUT_NO_ADS{{240, 155}, {240, 213}, {240, 271}, {432, 273}, {41.5f, 287}};
inline constexpr MenuLayout MENU_LAYOUT_ADS{{240, 130}, {240, 185}, {240, 240}, {427, 188}, {41.5f, 186}};

/// Centres of the sound-effects and music switches (both layouts); their images cover the "on" look
/// drawn into the background while a setting is off.
inline constexpr engine::Point MENU_SFX_SWITCH{428, 29.5f};
inline constexpr engine::Point MENU_MUSIC_SWITCH{463, 29.5f};

/// Centres of the options icon and, on a desktop, the quit icon: side by side under the score, clear
/// of everything the menu places and of the arrows' ways between its buttons.
inline constexpr engine::Point MENU_OPTIONS_ICON{22, 64};
inline constexpr engine::Point MENU_QUIT_ICON{56, 64};
inline constexpr const char* MENU_QUIT_ICON_IMAGE = "QuitButton.png";

/// The title of the desktop's quit confirmation.
inline constexpr const char* QUIT_QUESTION = "Quit Dunebolt?";

/// On a desktop (not Android, where the back key keeps the system's action of leaving the game):
/// the back key released on the menu, while no scene change runs, calls askToQuit. Once per run.
void installQuitConfirmation(app::App& app);
/// Opens "Quit Dunebolt?" with Quit (the run ends; the store closes as it ends) and Cancel, which
/// has the focus; with a popup already open, closes it as Cancel does.
void askToQuit(app::App& app);

/// The images the menu shows as it opens (its backdrop, the largest, first), which a run's start
/// decodes ahead: the menu is every run's first screen.
inline constexpr const char* MENU_BACKGROUND = "MenuBackground.jpg";
inline constexpr const char* MENU_START_BUTTON = "StartGameButton.png";
inline constexpr const char* MENU_LEVEL_SELECT_BUTTON = "LevelSelectButton.png";
inline constexpr const char* MENU_HIGH_SCORES_BUTTON = "HighScoresButton.png";
inline constexpr const char* MENU_DECORATION = "UpgradeButton.png";
inline constexpr const char* MENU_FIRST_IMAGES[] = {
    MENU_BACKGROUND, MENU_START_BUTTON, MENU_LEVEL_SELECT_BUTTON, MENU_HIGH_SCORES_BUTTON, MENU_DECORATION};

/// Removes what the menu shown now put outside its group (its letterbox bars), as its own exits do
/// before they ask for the next scene: for a change it does not ask for itself (the title screen's
/// demonstration). Nothing when the menu is not shown; safe twice.
void clearMenuScreen(app::App& app);

/// Starts the game music (unless it is off or already playing), builds the menu for app.SHOW_ADS and
/// puts the letterbox bars on the screen; returns the menu's group.
engine::GroupPtr newMenu(app::App& app);

}  // namespace screens
