#pragma once
// The rules a level must obey for the builder to make a playable arena of it.

#include <optional>

#include "levels/level_file.h"

namespace levels {

/// Smallest grid: one screen of 480 × 320 content pixels.
inline constexpr int MIN_DIAGRAM_WIDTH = 48;
inline constexpr int MIN_DIAGRAM_HEIGHT = 32;
/// Largest grid, cells: far beyond any real arena (the shipped ones reach 133 × 104), and small enough
/// that a mistyped size cannot make the grid reader claim gigabytes or overflow the pixel sizes.
inline constexpr int MAX_DIAGRAM_WIDTH = 1000;
inline constexpr int MAX_DIAGRAM_HEIGHT = 1000;

/// Checks the syntax and the size entries of a parsed level file: no syntax error, 48 ≤ W ≤ 1000 and
/// 32 ≤ H ≤ 1000, a level grid of at least H rows. Only a file that passes has its grids read.
std::optional<LevelFileError> checkGridSize(const ParsedLevelFile& file);

/// Checks the grids of a file that passed `checkGridSize`, as `readGrids` read them into `file.desc`,
/// against the rules the builder relies on: exactly one "p" and one "d"; route enemy ids 1 to N, each
/// once; a route grid for each of them, as many rows as the level grid, with waypoints 1 to n (no gaps)
/// inside the W × H cells. Returns the first rule broken, with the line it concerns, or nothing when the
/// level is sound.
std::optional<LevelFileError> checkLevelRules(const ParsedLevelFile& file);

}  // namespace levels
