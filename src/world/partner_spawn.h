#pragma once
// Where a second player's tank appears: the free spot nearest to the player's start, by a fixed rule
// of the level's grid alone, so it is the same spot every time the level is played.

#include "levels/grid_text.h"
#include "world/level_plan.h"

namespace world {

/// The cells kept clear around a spawn point, on each side of it: a tank's hull and a cell to spare.
inline constexpr int SPAWN_CLEARANCE_CELLS = 3;

/// The grid-cell corner nearest to `playerStart` (arena content pixels, a cell corner as the plan
/// places the player) where a tank fits: the 2 × SPAWN_CLEARANCE_CELLS square of cells around it is
/// all floor, inside the grid, so no wall, door, prop or tank start is near, and it lies at least a
/// tank's length (4 cells along a row or a column) from the start. Equal distances go to the
/// earlier spot in reading order. The start itself when no spot fits.
PlanPoint partnerSpawn(const levels::GridCells& cells, PlanPoint playerStart);

}  // namespace world
