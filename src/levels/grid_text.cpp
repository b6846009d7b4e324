/*
 * Turns level text into fixed-size cells and route waypoints, and finds the route enemies written
 * as digits among the cells. `readLevelGrid` pads or cuts the text to the declared size;
 * `declaredRouteEnemies` then scans a copy of such cells through `takeRouteEnemyId`, which blanks
 * a second digit once it has used it. `readRouteGrid` and `countGridRows` work on the raw text
 * instead, without a size limit.
 */
#include "levels/grid_text.h"

#include <atomic>

namespace levels {

namespace {

// Counts readings only; nothing in the game reads it.
std::atomic<long> gridReads{0};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

char GridCells::at(int row, int column) const {
    if (row < 1 || row > height || column < 1 || column > width) {
        return ' ';
    }
    return rows[row - 1][column - 1];
}

void GridCells::set(int row, int column, char c) {
    if (row < 1 || row > height || column < 1 || column > width) {
        return;
    }
    rows[row - 1][column - 1] = c;
}

GridCells readLevelGrid(std::string_view text, int width, int height) {
    gridReads.fetch_add(1, std::memory_order_relaxed);
    GridCells cells;
    // Negative sizes become 0 here; converted to an unsigned count, they would ask for a huge
    // allocation below.
    cells.width = width < 0 ? 0 : width;
    cells.height = height < 0 ? 0 : height;
    cells.rows.assign(cells.height, std::string(cells.width, ' '));
    std::size_t start = 0;
    for (int r = 0; r < cells.height && start < text.size(); ++r) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // With width 48, a 49-character row ending in a backslash copies 48 characters, and a
        // 10-character row leaves columns 11 to 48 as the blanks assigned above.
        std::size_t n = line.size() < static_cast<std::size_t>(cells.width) ? line.size() : cells.width;
        cells.rows[r].replace(0, n, line.substr(0, n));
        start = end + 1;
    }
    return cells;
}

long levelGridReads() {
    return gridReads.load(std::memory_order_relaxed);
}

int countGridRows(std::string_view text) {
    int rows = 0;
    for (char c : text) {
        if (c == '\n') {
            ++rows;
        }
    }
    // "ab\ncd" holds one line feed but two rows, and "ab\ncd\n" holds two of each.
    if (!text.empty() && text.back() != '\n') {
        ++rows;
    }
    return rows;
}

std::map<int, GridSpot> readRouteGrid(std::string_view text) {
    std::map<int, GridSpot> waypoints;
    int row = 1;
    int column = 1;
    for (char c : text) {
        if (c == '\n') {
            ++row;
            column = 1;
            continue;
        }
        if (c >= '1' && c <= '9') {
            waypoints[c - '0'] = GridSpot{row, column};
        }
        ++column;
    }
    return waypoints;
}

int takeRouteEnemyId(GridCells& cells, int row, int column) {
    char c = cells.at(row, column);
    // An id starts with 1..9; a lone '0' is floor.
    if (row < 1 || row > cells.height || column < 1 || column > cells.width || c < '1' || c > '9') {
        return 0;
    }
    int id = c - '0';
    // In "123" the scan takes 12 and blanks the 2, so the 3 becomes an id of its own. "10" gives
    // 10, but "01" gives floor and then id 1.
    if (column < cells.width && isDigit(cells.at(row, column + 1))) {
        id = id * 10 + (cells.at(row, column + 1) - '0');
        cells.set(row, column + 1, ' ');
    }
    return id;
}

std::vector<DeclaredRouteEnemy> declaredRouteEnemies(const GridCells& cells) {
    GridCells scan = cells;
    std::vector<DeclaredRouteEnemy> found;
    for (int r = 1; r <= scan.height; ++r) {
        for (int c = 1; c <= scan.width; ++c) {
            int id = takeRouteEnemyId(scan, r, c);
            if (id != 0) {
                found.push_back({id, {r, c}});
            }
        }
    }
    return found;
}

}  // namespace levels
