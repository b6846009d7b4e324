/*
 * Scans the top-left corner of each grid cell and keeps the nearest one that lies far enough from
 * the player's start and has clear floor around it. The search runs in 1-based rows and columns:
 * the start is turned from pixels into cells first, and the winner back into pixels. The result
 * depends on the two arguments alone.
 */
#include "world/partner_spawn.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace world {

namespace {

/// A cell corner, by the row and column of the cell below and right of it: cell (r, c)'s top left.
bool fits(const levels::GridCells& cells, int row, int column) {
    for (int r = row - SPAWN_CLEARANCE_CELLS; r < row + SPAWN_CLEARANCE_CELLS; ++r)
        for (int c = column - SPAWN_CLEARANCE_CELLS; c < column + SPAWN_CLEARANCE_CELLS; ++c)
            if (!cells.inside(r, c) || cells.at(r, c) != ' ') return false;
    return true;
}

}  // namespace

PlanPoint partnerSpawn(const levels::GridCells& cells, PlanPoint playerStart) {
    // With 10-pixel cells a start at y = 120 gives row 13; rounding absorbs small float errors.
    const int startRow = static_cast<int>(std::lround(playerStart.y / levels::CELL_SIZE)) + 1;
    const int startColumn = static_cast<int>(std::lround(playerStart.x / levels::CELL_SIZE)) + 1;
    constexpr int TANK_LENGTH_CELLS = 4;
    long best = std::numeric_limits<long>::max();
    PlanPoint spawn = playerStart;
    for (int r = 1; r <= cells.height; ++r) {
        for (int c = 1; c <= cells.width; ++c) {
            const int dr = r - startRow, dc = c - startColumn;
            if (std::abs(dr) < TANK_LENGTH_CELLS && std::abs(dc) < TANK_LENGTH_CELLS) continue;
            const long distance = static_cast<long>(dr) * dr + static_cast<long>(dc) * dc;
            // Strictly nearer wins, so a tie keeps the earlier spot. The distance test comes first
            // and spares the 36-cell scan.
            if (distance >= best || !fits(cells, r, c)) continue;
            best = distance;
            spawn = {static_cast<float>((c - 1) * levels::CELL_SIZE),
                     static_cast<float>((r - 1) * levels::CELL_SIZE)};
        }
    }
    return spawn;
}

}  // namespace world
