#include "scoring/star_scale.h"

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace scoring {

engine::GroupPtr newStarScale(app::App& app, double fraction) {
    auto& engine = app.engine;
    // A fraction past either end would slide an opening off its image and leave a gap in the bar.
    const float f = std::isfinite(fraction) ? static_cast<float>(std::clamp(fraction, 0.0, 1.0)) : 0.0f;
    const float w = STAR_SCALE_WIDTH, h = STAR_SCALE_HEIGHT;

    auto bar = engine.newGroup();
    auto filled = engine.newImage(bar.get(), STAR_SCALE_FILLED_IMAGE, w, h);
    auto empty = engine.newImage(bar.get(), STAR_SCALE_EMPTY_IMAGE, w, h);
    // Each image has its own opening the size of the bar; shifting it sideways keeps only the part of
    // the image under it, so the two drawn parts meet at 69 × f from the left edge.
    filled->mask = engine::MaskOpening{w, h, -w * (1 - f), 0};
    empty->mask = engine::MaskOpening{w, h, w * f, 0};
    return bar;
}

}  // namespace scoring
