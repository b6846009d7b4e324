#pragma once
// Reading the character grids of a level: the level grid, the route grids and the route enemy ids.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

/// Width and height of one grid cell in content pixels.
inline constexpr int CELL_SIZE = 10;

/// The cells of a level grid: exactly `height` rows of exactly `width` characters. Rows and columns are
/// counted from 1, row 1 at the top and column 1 at the left, as in the level files.
struct GridCells {
    int width = 0;
    int height = 0;
    /// Row r (1-based) is rows[r - 1]; every row holds exactly `width` characters.
    std::vector<std::string> rows;

    /// The character of cell (row, column), both 1-based; ' ' (floor) outside the grid.
    char at(int row, int column) const {
        return inside(row, column)
                   ? rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]
                   : ' ';
    }
    /// Overwrites cell (row, column), both 1-based; does nothing outside the grid.
    void set(int row, int column, char c) {
        if (inside(row, column))
            rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = c;
    }
    /// Whether cell (row, column), both 1-based, lies in the grid.
    bool inside(int row, int column) const {
        return row >= 1 && row <= height && column >= 1 && column <= width;
    }
};

/// Reads a level grid: rows end at line feeds, the first `width` characters of a row are its cells, anything
/// after them in the row is ignored (the backslash, blanks, a stray character), a short row leaves its
/// missing cells blank, and only rows 1 to `height` are read. Missing rows read as blank rows.
GridCells readLevelGrid(std::string_view text, int width, int height);

/// Number of rows a grid text holds: its line-feed-terminated rows, plus a final row without a line feed if
/// there is one. The empty remainder after the last line feed is no row.
int countGridRows(std::string_view text);

/// A cell position, both 1-based.
struct GridSpot {
    int row = 0;
    int column = 0;
};

/// Reads a route grid whole: every character of every row counts, also past the W-th column and past row H.
/// Each digit '1'..'9' is the waypoint with that number; a later occurrence of a digit (in reading order)
/// replaces an earlier one. '0' and every other character are ignored. Keyed by waypoint number.
std::map<int, GridSpot> readRouteGrid(std::string_view text);

/// Route enemy declared by the digit at (row, column) of `cells`: a digit '1'..'9' whose right-hand neighbour
/// within the grid is also a digit forms a two-digit id with it (left digit the tens), and that neighbour is
/// blanked so that a scan passes over it; a digit in column W is never joined. Returns 0 when the cell holds
/// no id (no digit, or a lone '0', which is floor).
int takeRouteEnemyId(GridCells& cells, int row, int column);

/// A route enemy declared in the level grid.
struct DeclaredRouteEnemy {
    int id = 0;
    /// The cell of the id's first (or only) digit.
    GridSpot spot;
};

/// Every route enemy the level grid declares, in reading order (scans a copy; `cells` is untouched).
std::vector<DeclaredRouteEnemy> declaredRouteEnemies(const GridCells& cells);

}  // namespace levels
