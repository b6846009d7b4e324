#pragma once
// The level's frame: the one update the level scene runs on every frame event, naming the level's
// per-frame steps in the order they run.

namespace play {

struct LevelSession;

/// One frame of the level, in this order:
///  1. the keyboard's, mouse's and pads' controls drive, aim and fire the player's tank, and while
///     two play player 2's controls the partner's;
///  2. a pending back key leaves for the menu (keyBack);
///  3. a pending pause key, menu key or focus loss pauses, or a toggle resumes (keyMenu);
///  4. a pending join seats player 2 and builds its tank, which blinks while unhurt
///     (updateSecondPlayer);
///  5. the keys' or the pad's prompt beside the tips follows the device last used;
///  6. the camera follows the player's tank, the partner's once the player's is out, or centres
///     both while both are in play (not when drawing the level art);
///  7. while both are in play, a view edge inside the arena holds each tank as a wall would.
/// Once a step has cleaned the level up, the later ones do not run. What runs around it on the frame
/// event: before it, the player's exit test (registered with the tank, as the combat code builds it);
/// after it, the level-art capture's pending save, then the rules of the level's moving objects, each
/// registered when it appears (the touch joystick, shells, sight probes, explosions), in the order
/// they appeared.
void updateLevel(LevelSession& session);

/// Registers updateLevel on the frame event, recorded with the level's listeners. The level scene
/// calls it once per level, after the device prompt and before the camera or the capture starts.
void startLevelUpdate(LevelSession& session);

}  // namespace play
