#pragma once
// The combat layer's factories for the level builder: props, the player's tank and the enemies, as
// the builder's callbacks expect them.

#include "world/level_builder.h"

namespace app {
struct App;
}

namespace combat {

struct LevelCombat;

/// Factories that build the real props and tanks of `level`, which keeps the tanks; the door is the
/// world's own. `app` and `level` must outlive the returned callbacks.
world::ArenaFactories combatFactories(app::App& app, LevelCombat& level);

}  // namespace combat
