#pragma once
// The level's hardware keys, in two steps: the key listener only records a release of "back" or
// "menu" (and reports every key event as handled), and two per-frame listeners act on what it
// recorded at the next frame.

#include "engine/input.h"

namespace play {

struct LevelSession;

/// Records a "back" or "menu" release as pending. Always true.
bool onKeyEvent(LevelSession& session, const engine::KeyEvent& event);
/// Per frame: a pending back key leaves for the menu (leaveForMenuByBackKey).
void keyBack(LevelSession& session);
/// Per frame: a pending menu key pauses (pauseGameFromMenuKey).
void keyMenu(LevelSession& session);

/// Registers onKeyEvent, keyBack and keyMenu; both pending flags start false.
void installKeyHandling(LevelSession& session);
/// Removes all three; safe twice.
void removeKeyHandling(LevelSession& session);

}  // namespace play
