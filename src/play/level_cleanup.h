#pragma once
// The one cleanup of a level, run by every way out of the scene before the next scene is asked for.

namespace app {
struct App;
}

namespace combat {
struct PlayerTank;
}

namespace world {
struct LevelWorld;
}

namespace play {

struct LevelSession;

/// Removes every listener recorded in game.levelListeners and cancels every timer in
/// game.levelTimers, emptying both.
void removeLevelListeners(app::App& app);
/// Removes the tank's joystick and touch marker from the screen and drops them; nothing without a tank.
void removeTouchControls(combat::PlayerTank* tank);
/// Removes the world's hidden explosion frame sets from the screen and empties them.
void removeExplosionFrames(world::LevelWorld& world);

/// Forgets the stopwatch (its updater with it); removes the HUD, the joystick and the touch marker, the
/// explosion frame sets, the tips, the hit flash, the letterbox bars and any popup; removes every
/// listener in game.levelListeners and cancels every timer in game.levelTimers; removes the key
/// handling; and disconnects the level's hooks. Runs once per session; later calls do nothing.
void cleanupLevel(LevelSession& session);

}  // namespace play
