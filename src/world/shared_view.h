#pragma once
// One screen for two tanks: the camera centres the tanks in play, and where the arena is larger than
// the view, a view edge that lies inside the arena holds a tank back as a wall would, so the two stay
// on the screen together. The arena's own edges hold nothing (a tank leaves through the open door as
// it does alone), and shells are never held.

#include <vector>

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace world {

struct LevelWorld;

/// How far inside a holding view edge a tank's centre stays, content pixels: its hull's half length.
inline constexpr float VIEW_HOLD_MARGIN = 16;

/// Centres the camera on the midpoint of `tanks` (none: nothing), as followPlayer does for one.
void followTanks(app::App& app, const LevelWorld& world,
                 const std::vector<const engine::DisplayObject*>& tanks);

/// Holds `tank` inside the view where the view's edge lies inside the arena: it is put back
/// VIEW_HOLD_MARGIN inside that edge and its speed out of the view is taken away. Nothing while play
/// is paused or ended.
void holdInView(app::App& app, const LevelWorld& world, engine::DisplayObject& tank);

}  // namespace world
