#pragma once
// The camera: keeps the player's tank in the middle of the screen by moving the level's world group
// (`localGroup`), and stops at the arena's edges so nothing outside the arena is ever shown.

#include <functional>

#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/listener_list.h"

namespace app {
struct App;
}

namespace world {

struct LevelWorld;

/// True when the arena point lies on the screen (game.x, game.y as the camera offset) widened by
/// `margin` content pixels; the bounds count as on the screen.
bool isObjectInCameraView(const app::App& app, double x, double y, double margin = 0);

/// Milliseconds an animated camera move takes per content pixel of distance.
inline constexpr double CAMERA_PAN_MS_PER_PIXEL = 7;

/// Centres the view on `target` (arena content pixels), clamped so that the view stays inside the arena
/// of `world` (its plan's size): game.x in [−(levelWidth − 480), 0], game.y in [−(levelHeight − 320), 0]. The
/// new offset is written to game.x, game.y at once, also for an animated move. Not animated: `localGroup`
/// jumps there. Animated: the world group slides there over 7 ms per pixel of distance and `onComplete`
/// runs when it arrives, or at once when the group already stands there. Does nothing at all (no
/// completion either) once game.ended is set.
void moveCamera(app::App& app, const LevelWorld& world, engine::Point target, bool animate = false,
                std::function<void()> onComplete = {});
/// The same, centred on a display object's position in the world (x, y of an object in a world layer).
void moveCamera(app::App& app, const LevelWorld& world, const engine::DisplayObject& target,
                bool animate = false, std::function<void()> onComplete = {});

/// The per-frame follow: unless game.ended or game.paused, moves the camera (not animated) to the
/// player's tank `tank`, while it is on the field.
void followPlayer(app::App& app, const LevelWorld& world, const engine::DisplayObject& tank);

/// Registers followPlayer of `tank` on the engine's per-frame event and records it in
/// game.levelListeners, so the level's cleanup removes it (`world` lives until then). Returns its
/// listener id.
engine::ListenerId startFollowingPlayer(app::App& app, const LevelWorld& world, engine::DisplayPtr tank);

}  // namespace world
