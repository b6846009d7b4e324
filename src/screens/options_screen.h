#pragma once
// The Options screen, in the popups' look, reached from the menu's and the pause popup's options
// icons: the music and effects volumes (0 to 100 % in steps of 10, heard at once), full screen (as
// F11), the aim line, the idle menu's demo (a switch in the frame's top corner), and the Controls
// screen, where each of the level's actions shows its two keys and its two pad buttons; a binding
// is chosen and the next key or button pressed takes its place (a key bound elsewhere moves here).
// Escape cancels a choice and always stays "back". Every change is saved at once.
//
// Both are popups (shownPopup finds them, cleanup removes them), so touch, mouse, keys and pads
// reach their buttons.

#include <functional>
#include <string>
#include <vector>

#include "app/bindings.h"

namespace app {
struct App;
}

namespace screens {

inline constexpr const char* OPTIONS_TITLE = "Options";
inline constexpr const char* CONTROLS_TITLE = "Controls";
inline constexpr const char* OPTIONS_CONTROLS = "Controls";
inline constexpr const char* OPTIONS_CLOSE = "Close";
inline constexpr const char* CONTROLS_RESET = "Reset to defaults";
inline constexpr const char* CONTROLS_DONE = "Done";
/// The Controls screen's button that switches between player 1's and player 2's tables.
inline constexpr const char* CONTROLS_PLAYER_SWITCH = "controlsPlayer";
/// Names of the Options screen's own controls, for keys, scripts and tests.
inline constexpr const char* OPTIONS_MUSIC_DOWN = "optionsMusicDown";
inline constexpr const char* OPTIONS_MUSIC_UP = "optionsMusicUp";
inline constexpr const char* OPTIONS_EFFECTS_DOWN = "optionsEffectsDown";
inline constexpr const char* OPTIONS_EFFECTS_UP = "optionsEffectsUp";
inline constexpr const char* OPTIONS_FULL_SCREEN = "optionsFullScreen";
inline constexpr const char* OPTIONS_AIM_LINE = "optionsAimLine";
/// The switch of the idle main menu's demonstration (the game playing itself).
inline constexpr const char* OPTIONS_ATTRACT_MODE = "optionsAttractMode";
/// The friendly-fire button: each press turns Off, Stun and Full in turn.
inline constexpr const char* OPTIONS_FRIENDLY_FIRE = "optionsFriendlyFire";
/// The caption of a binding waiting for its key or button, and of an empty one.
inline constexpr const char* BINDING_WAITING = "press...";
inline constexpr const char* BINDING_EMPTY = "-";
/// The options icon (also on the pause popup) and its size.
inline constexpr const char* OPTIONS_ICON = "OptionsButton.png";
inline constexpr float OPTIONS_ICON_SIZE = 30;

/// The actions the Controls screen lists, in its order: the level's.
std::vector<app::Action> rebindableActions();
/// Name of the Controls screen's binding button of `action`: slot 0 and 1 the keys, 2 and 3 the
/// pad buttons ("binding-fire-0").
std::string bindingButtonName(app::Action action, int slot);

/// Opens the Options screen (replacing any popup shown). `onClose` runs once it is closed with Close.
void showOptions(app::App& app, std::function<void()> onClose);
/// Opens the Controls screen for player `player` (1 or 2); Done goes back to Options with `onClose`
/// kept. Its player switch (CONTROLS_PLAYER_SWITCH) shows the other player's table in its place.
void showControls(app::App& app, std::function<void()> onClose, int player = 1);
/// The player switch's caption while player `player`'s table is shown ("Player 2").
std::string controlsPlayerCaption(int player);

}  // namespace screens
