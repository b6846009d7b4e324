#pragma once
// The rules a level must obey for the builder to make a playable arena of it.

#include <optional>

#include "levels/level_file.h"

namespace levels {

/// Smallest grid: one screen of 480 × 320 content pixels.
inline constexpr int MIN_DIAGRAM_WIDTH = 48;
inline constexpr int MIN_DIAGRAM_HEIGHT = 32;

/// Checks a parsed level file against the rules the builder relies on: W ≥ 48 and H ≥ 32; a level grid of
/// at least H rows; exactly one "p" and one "d"; route enemy ids 1 to N, each once; a route grid for each of
/// them, as many rows as the level grid, with waypoints 1 to n (no gaps) inside the W × H cells. Returns
/// the first rule broken, with the line it concerns, or nothing when the level is sound.
std::optional<LevelFileError> checkLevelRules(const ParsedLevelFile& file);

}  // namespace levels
