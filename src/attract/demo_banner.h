#pragma once
// The small "Demo" banner shown above a demo's level: gold on a dark plate, at the top centre of
// the screen, clear of the HUD's corners.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace attract {

/// Centre and size of the banner's plate, content pixels.
inline constexpr engine::Point DEMO_BANNER_CENTRE{240, 13};
inline constexpr float DEMO_BANNER_WIDTH = 64;
inline constexpr float DEMO_BANNER_HEIGHT = 20;

/// Puts the banner on the screen layer, above what is there; the caller removes it.
engine::DisplayPtr newDemoBanner(app::App& app);

}  // namespace attract
