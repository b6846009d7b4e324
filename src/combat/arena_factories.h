#pragma once
// The combat layer's factories for the level builder: props, the player's tank and the enemies, as
// the builder's callbacks expect them.

#include "world/level_builder.h"

namespace app {
struct App;
}

namespace combat {

/// Factories that build the real props and tanks; the door is the world's own. `app` must outlive
/// the returned callbacks (it lives for the whole run).
world::ArenaFactories combatFactories(app::App& app);

}  // namespace combat
