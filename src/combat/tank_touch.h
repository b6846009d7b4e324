#pragma once
// The screen-wide touch handler of the player's controls: a touch still moving more than 100 ms after
// the latest touch began becomes a drag and is handed to the joystick (unless keys or a pad stick
// drive the tank); every other touch is a tap, shown by the touch marker, and where it ends the tank
// aims and fires.

#include <memory>

#include "engine/input.h"

namespace app {
struct App;
}

namespace combat {

struct PlayerTank;

/// A touch becomes a drag only through a "moved" event more than this long after the latest
/// "began", milliseconds.
inline constexpr double DRAG_DELAY_MS = 100;
/// The touch marker's fade-out at the end of a tap, milliseconds.
inline constexpr double MARKER_FADE_MS = 500;

/// Registers the handler for touches that nothing on the screen took (recorded in
/// game.levelListeners); it acts on `tank`, its joystick and its touch marker.
void registerTouchControls(app::App& app, const std::shared_ptr<PlayerTank>& tank);
/// One touch event as the handler sees it; always takes the event.
bool handleScreenTouch(app::App& app, PlayerTank& tank, const engine::TouchEvent& touch);

}  // namespace combat
