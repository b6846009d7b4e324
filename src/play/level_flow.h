#pragma once
// The level's flow once it runs: pausing, the end of the level in failure or completion with their
// popups, and the ways out of the scene (back to the menu, a retry, the next level). Every handler
// tests the level's state first (game.ended, game.paused, game.delayingLevelFailed) and does nothing
// where it does not apply.

#include "engine/input.h"
#include "screens/ui_button.h"

namespace play {

struct LevelSession;

/// The options icon on the "Game Paused" popup: its name and centre in the popup's group, where the
/// completion popups have their retry button.
inline constexpr const char* PAUSE_OPTIONS_NAME = "pauseOptions";
inline constexpr engine::Point PAUSE_OPTIONS_ICON{351, 49.5f};

/// The pause area's touch listener. Takes every touch that reaches it; a touch beginning there while
/// the level runs plays the click, pauses physics, game.paused and the stopwatch, and opens the
/// "Game Paused" popup. Always true.
bool pauseGame(LevelSession& session, const engine::TouchEvent& event);
/// The menu key's pause: the same as a touch beginning on the pause area.
void pauseGameFromMenuKey(LevelSession& session);

/// Whether the "Game Paused" popup is open (paused, the level not ended).
bool isPausePopupOpen(const LevelSession& session);
/// A pause key pressed with the pause popup open: the same as releasing its "Resume".
void resumeFromKey(LevelSession& session);

/// The pause popup: 1 "Resume", 2 "Retry", 3 "Back to Menu"; then physics resumes and game.paused
/// clears.
void inGameMenuHandler(LevelSession& session, const screens::ButtonId& row);

/// The player's tank is lost (the end of its explosion): unless the level has ended otherwise,
/// pauses physics, stops the stopwatch, logs the failure and opens "Level Failed".
void levelFailed(LevelSession& session);
/// 1 "Back to Menu", 2 "Retry"; then physics resumes and game.paused clears.
void levelFailedMenuHandler(LevelSession& session, const screens::ButtonId& row);

/// The player's tank has left through the open door: unless the level has ended (or
/// FLAG_DONT_END_LEVEL), pauses and stops, scores the level, logs it, unlocks the next level and opens
/// "Level Completed!" (or "Mission Completed!" after the last level of the last pack). A test-played
/// level is not scored: its "Level Completed!" has only "Back to Editor" and the retry button.
void levelCompleted(LevelSession& session);
/// 1 "Back to Menu", 2 "Next Level", "retry"; then physics resumes and game.paused clears.
void levelCompletedMenuHandler(LevelSession& session, const screens::ButtonId& row);
/// 1 "Back to Menu", "retry"; then physics resumes and game.paused clears.
void missionCompletedMenuHandler(LevelSession& session, const screens::ButtonId& row);

/// Cleanup, then on to the next level through the loading screen (level 1 of the next pack after a
/// pack's last level, with both saved); after the last pack's last level, the menu.
void goToNextLevel(LevelSession& session);
/// Cleanup, then the same level afresh with the fade through black and no loading screen.
void retryLevel(LevelSession& session);
/// Cleanup, the banner ad shown again, then the menu with the slide from the left; a test-played
/// level (game.testPlay) goes back to the scene it came from instead, and the test-play ends.
void returnToMenu(LevelSession& session);

/// The back key's way out, in any state: the level ends, an open popup closes, and the menu comes
/// with physics running again. Completions still due (the door's sequence, the failure after the
/// player's explosion) belong to the level that is gone and never act.
void leaveForMenuByBackKey(LevelSession& session);

}  // namespace play
