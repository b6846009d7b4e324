#pragma once
// The one cleanup of a level, run by every way out of the scene before the next scene is asked for.

namespace play {

struct LevelSession;

/// Forgets the stopwatch (its updater with it); removes the HUD, the joystick and the touch marker, the
/// explosion frame sets, the tips, the hit flash, the letterbox bars and any popup; removes every
/// listener in game.levelListeners and cancels every timer in game.levelTimers; removes the key
/// handling; and disconnects the level's hooks. Runs once per session; later calls do nothing.
void cleanupLevel(LevelSession& session);

}  // namespace play
