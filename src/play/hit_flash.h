#pragma once
// The hit flash: a faint red veil over the whole content area, shown for 150 ms whenever the
// player's tank is hit.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace play {

/// How long one flash stands, milliseconds.
inline constexpr double HIT_FLASH_MS = 150;
inline constexpr const char* HIT_FLASH_NAME = "redFlash";

/// The hidden flash rectangle `redFlash` (480 × 320, colour (239, 42, 44), alpha 0.15) on the screen
/// layer; the level's cleanup removes it.
engine::DisplayPtr newHitFlash(app::App& app);

/// Shows the flash and starts a 150 ms timer (recorded in game.levelTimers) that hides it again. Each
/// call starts its own timer; the first to fire hides the flash.
void flashRed(app::App& app, const engine::DisplayPtr& redFlash);
/// Hides the flash.
void unflashRed(const engine::DisplayPtr& redFlash);

}  // namespace play
