/*
 * Covers the wall cells of a grid with rectangles that do not overlap. The free-cell test combines
 * the grid with the consumed marks, and both the run measuring and the outer scan rely on it. Each
 * merge sets marks that change what later calls see, so the pieces depend on the scan order.
 */
#include "world/wall_merge.h"

#include <algorithm>

namespace world {

WallMerger::WallMerger(const levels::GridCells& cells)
    : cells_(cells), consumed_(static_cast<std::size_t>(cells.width) * cells.height, false) {}

// Row by row from 0: in a grid 20 wide, cell (2, 3) is at 22. The cell must lie in the grid.
std::size_t WallMerger::index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * cells_.width + (column - 1);
}

bool WallMerger::isFreeWall(int row, int column) const {
    // Runs end at the grid's border through this test.
    if (row < 1 || row > cells_.height || column < 1 || column > cells_.width) {
        return false;
    }
    return cells_.at(row, column) == WALL_CELL && !consumed_[index(row, column)];
}

int WallMerger::downRun(int row, int column) const {
    int count = 0;
    while (isFreeWall(row + count, column)) {
        ++count;
    }
    return count;
}

CellRect WallMerger::merge(int row, int column) {
    CellRect rect{row, column, 1, 1};
    if (isFreeWall(row, column + 1)) {
        int width = 0;
        int height = downRun(row, column);
        while (isFreeWall(row, column + width)) {
            // Columns with free runs of 3, 1 and 2 give a rectangle 3 wide and 1 high.
            height = std::min(height, downRun(row, column + width));
            ++width;
        }
        rect.width = width;
        rect.height = height;
    } else if (isFreeWall(row + 1, column)) {
        rect.height = downRun(row, column);
    }
    // Marked only after measuring, because marks set earlier would cut the runs short.
    for (int r = rect.row; r < rect.row + rect.height; ++r) {
        for (int c = rect.column; c < rect.column + rect.width; ++c) {
            consumed_[index(r, c)] = true;
        }
    }
    return rect;
}

std::vector<CellRect> mergeWalls(const levels::GridCells& cells) {
    WallMerger merger(cells);
    std::vector<CellRect> pieces;
    for (int r = 1; r <= cells.height; ++r) {
        for (int c = 1; c <= cells.width; ++c) {
            if (merger.isFreeWall(r, c)) {
                pieces.push_back(merger.merge(r, c));
            }
        }
    }
    return pieces;
}

}  // namespace world
