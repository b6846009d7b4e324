#pragma once
// The loading screen "sceneLoad": a background, a progress bar revealed from its left edge under its
// mask and a small tank driving along it, both over one second. It has no controls, handles no keys
// and puts nothing outside its group; the preloader's timer leaves it.

#include "engine/display_object.h"

namespace engine {
class Engine;
}

namespace screens {

/// The progress bar: centre (content pixels), size, and the mask opening's shift at the start and the
/// end of the second (the bar shows from its left edge to 10 short of its right edge at the end).
inline constexpr float LOAD_BAR_X = 240;
inline constexpr float LOAD_BAR_Y = 249;
inline constexpr float LOAD_BAR_WIDTH = 222;
inline constexpr float LOAD_BAR_HEIGHT = 33;
inline constexpr float LOAD_MASK_START_X = -222;
inline constexpr float LOAD_MASK_END_X = -10;
/// The tank's centre x at the start and the end of the second; it drives at the bar's height.
inline constexpr float LOAD_TANK_START_X = 146;
inline constexpr float LOAD_TANK_END_X = 337;
/// Duration of the bar's and the tank's tweens, milliseconds.
inline constexpr double LOAD_TWEEN_MS = 1000;

/// Builds the loading screen and starts its two tweens; returns its group. The tweens end with the
/// group when the scene is left.
engine::GroupPtr newSceneLoad(engine::Engine& engine);

}  // namespace screens
