#pragma once
// Merging the wall cells of a level grid into rectangles, so an arena needs a few dozen wall bodies instead
// of one per cell.

#include <vector>

#include "levels/grid_text.h"

namespace world {

/// Grid character of a wall cell.
inline constexpr char WALL_CELL = 'x';

/// A rectangle of cells: top-left cell (row, column), both 1-based, and its size in cells.
struct CellRect {
    int row = 0;
    int column = 0;
    int width = 0;
    int height = 0;
};

/// The wall cells of a grid with the "consumed" mark of the wall scan. Refers to `cells`, which must outlive
/// it and stay unchanged while it is used.
class WallMerger {
  public:
    explicit WallMerger(const levels::GridCells& cells);

    /// Whether (row, column) is a wall cell not yet taken by a rectangle; false outside the grid.
    bool isFreeWall(int row, int column) const;

    /// Merges the rectangle whose top-left corner is the free wall cell (row, column) and marks its cells
    /// consumed. A run to the right wins: when the right-hand neighbour is a free wall cell, the rectangle
    /// takes the free wall cells of the row from here rightwards and, as its height, the shortest of their
    /// free runs downwards. Otherwise, when the cell below is a free wall cell, it is one column wide and as
    /// deep as the free run downwards. Otherwise it is the single cell.
    CellRect merge(int row, int column);

  private:
    int downRun(int row, int column) const;
    std::size_t index(int row, int column) const;

    const levels::GridCells& cells_;
    std::vector<bool> consumed_;
};

/// Every wall piece of a grid in build order: the cells scanned row by row, left to right, each free wall
/// cell starting a merged rectangle.
std::vector<CellRect> mergeWalls(const levels::GridCells& cells);

}  // namespace world
