#pragma once
// Where the editor's parts stand on the 480 × 320 content screen: a bar of commands on top, the
// palette of tools down the left, the level in the rest, and a line of text at the bottom.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/geometry.h"

namespace editor {

inline constexpr float TOP_BAR_HEIGHT = 24;
inline constexpr float PALETTE_WIDTH = 72;
/// One tool's row in the palette, content pixels.
inline constexpr float TOOL_STEP = 16.2f;
inline constexpr float MAP_X = PALETTE_WIDTH + 2;
inline constexpr float MAP_Y = TOP_BAR_HEIGHT + 2;
inline constexpr float MAP_WIDTH = engine::CONTENT_WIDTH - MAP_X - 2;
inline constexpr float MAP_HEIGHT = engine::CONTENT_HEIGHT - MAP_Y - 18;
/// Cell sizes on the screen, content pixels: the smallest, the largest, and a zoom step's factor.
inline constexpr float MIN_CELL_SIZE = 2;
inline constexpr float MAX_CELL_SIZE = 24;
inline constexpr float ZOOM_STEP = 1.25f;

/// Centre of the palette's button of tool number `index` (from 0, in `toolList` order).
inline engine::Point toolButtonCentre(std::size_t index) {
    return {PALETTE_WIDTH / 2, MAP_Y + static_cast<float>(index) * TOOL_STEP + (TOOL_STEP - 1) / 2};
}

/// The cell size at which a level of `width` × `height` cells fills the map as far as it can, in
/// half pixels; the editor opens at it.
inline float fitCellSize(int width, int height) {
    const float fit =
        std::min(MAP_WIDTH / static_cast<float>(width), MAP_HEIGHT / static_cast<float>(height));
    return std::clamp(std::floor(fit * 2) / 2, MIN_CELL_SIZE, MAX_CELL_SIZE);
}

}  // namespace editor
