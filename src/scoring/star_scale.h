#pragma once
// The star bar: a row of stars filled from the left in proportion to a score, continuously.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace scoring {

/// Size of a star bar, content pixels.
inline constexpr float STAR_SCALE_WIDTH = 69;
inline constexpr float STAR_SCALE_HEIGHT = 13;

/// Bottom and top images of a star bar.
inline constexpr const char* STAR_SCALE_FILLED_IMAGE = "ScoreFilled.png";
inline constexpr const char* STAR_SCALE_EMPTY_IMAGE = "ScoreEmpty.png";

/// A new star bar for `fraction` of the maximum level score (0 … 1; values outside are clamped). The
/// group's origin is the bar's centre; it belongs to no parent until the caller inserts it. Children:
/// the filled stars clipped to [0, 69 × f] and the empty stars clipped to [69 × f, 69], measured from
/// the bar's left edge.
engine::GroupPtr newStarScale(app::App& app, double fraction);

}  // namespace scoring
