#pragma once
// The level's keys and window events, in two steps: the listeners only record what asks for the
// back key's or the menu key's rule (and report every key event as handled), and two per-frame
// listeners act on what they recorded at the next frame.
//
// The keys come through each player's bindings. Backspace and the other back keys leave for the
// menu. Escape, P and F1 toggle the pause: they
// pause a running level as the menu key does, and with the pause popup open they resume as its
// "Resume" does. The menu key itself (and a pad's start) only pauses. A window that loses the focus
// or is minimised pauses a running level as the menu key does, and one lost while the door's
// sequence halts play pauses the level when that sequence ends; nothing resumes by itself.

#include <string>

#include "app/bindings.h"
#include "engine/input.h"

namespace play {

struct LevelSession;

/// Whether the key toggles the pause in a level: Escape, and the keys bound to pause (P and F1 by
/// default).
bool isPauseToggleKey(const app::Bindings& bindings, const engine::KeyEvent& event);

/// Records a back release, a menu-key release or a toggle-key release as pending. Always true.
bool onKeyEvent(LevelSession& session, const engine::KeyEvent& event);
/// Records a focus loss or a minimising, held until the level runs (keyMenu).
void onWindowEvent(LevelSession& session, const engine::WindowEvent& event);
/// Per frame: a pending back key leaves for the menu (leaveForMenuByBackKey).
void keyBack(LevelSession& session);
/// Per frame: a pending menu key pauses (pauseGameFromMenuKey); a pending toggle pauses, or resumes
/// when the pause popup is open (resumeFromKey).
void keyMenu(LevelSession& session);

/// Registers the key and window listeners; every pending flag starts false. keyBack and keyMenu run
/// in the level's frame (updateLevel).
void installKeyHandling(LevelSession& session);
/// Moves the key listener behind every key listener registered since (it takes every key): a
/// player's controls installed mid-level see their keys first. Pending flags stay as they are.
void keepKeyHandlingLast(LevelSession& session);
/// Removes them all; safe twice.
void removeKeyHandling(LevelSession& session);

}  // namespace play
