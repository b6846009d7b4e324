#include "levels/grid_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace levels {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWaypointDigit(char c) {
    return c >= '1' && c <= '9';
}

// Where the row that begins at `start` ends: its line feed, or the end of the text.
std::size_t lineEnd(std::string_view text, std::size_t start) {
    const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
    return feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) : text.size();
}

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101ULL;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

// Whether any of eight characters is a digit '1'..'9'. Route grids are most of the bytes of the level
// files and hold only a few digits, so they are looked through eight characters at a time: adding
// 0x80 - '1' to a byte below 0x80 sets its high bit exactly when it is at least '1', and adding
// 0x80 - ':' exactly when it is past '9'; bytes of 0x80 and above are no digits.
bool holdsWaypointDigit(std::uint64_t eight) {
    const std::uint64_t low = eight & ~HIGH_BITS;
    const std::uint64_t atLeastOne = low + EACH_BYTE * (0x80 - '1');
    const std::uint64_t pastNine = low + EACH_BYTE * (0x80 - ('9' + 1));
    return (atLeastOne & ~pastNine & ~eight & HIGH_BITS) != 0;
}

// The index of the first digit '1'..'9' of `line` at or after `from`, or line.size() when there is none.
std::size_t nextWaypointDigit(std::string_view line, std::size_t from) {
    std::size_t at = from;
    for (; at + 8 <= line.size(); at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, line.data() + at, 8);
        if (holdsWaypointDigit(eight)) {
            break;
        }
    }
    for (; at < line.size(); ++at) {
        if (isWaypointDigit(line[at])) {
            return at;
        }
    }
    return line.size();
}

}  // namespace

GridCells readLevelGrid(std::string_view text, int width, int height) {
    GridCells cells;
    cells.width = width < 0 ? 0 : width;
    cells.height = height < 0 ? 0 : height;
    const auto rowWidth = static_cast<std::size_t>(cells.width);
    cells.rows.reserve(static_cast<std::size_t>(cells.height));
    std::size_t start = 0;
    for (int r = 0; r < cells.height; ++r) {
        std::string_view line;
        if (start < text.size()) {
            const std::size_t end = lineEnd(text, start);
            line = text.substr(start, std::min(end - start, rowWidth));
            start = end + 1;
        }
        std::string& row = cells.rows.emplace_back(line);
        row.resize(rowWidth, ' ');
    }
    return cells;
}

int countGridRows(std::string_view text) {
    int rows = 0;
    for (std::size_t start = 0; start < text.size(); start = lineEnd(text, start) + 1) {
        ++rows;
    }
    return rows;
}

std::map<int, GridSpot> readRouteGrid(std::string_view text) {
    std::map<int, GridSpot> waypoints;
    int row = 1;
    for (std::size_t start = 0; start < text.size(); ++row) {
        const std::size_t end = lineEnd(text, start);
        const std::string_view line = text.substr(start, end - start);
        for (std::size_t at = nextWaypointDigit(line, 0); at < line.size();
             at = nextWaypointDigit(line, at + 1)) {
            waypoints[line[at] - '0'] = GridSpot{row, static_cast<int>(at) + 1};
        }
        start = end + 1;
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
    // The scan `takeRouteEnemyId` makes over a copy, without the copy: a joined second digit is
    // stepped over instead of blanked.
    std::vector<DeclaredRouteEnemy> found;
    for (int r = 1; r <= cells.height; ++r) {
        const std::string_view row = cells.rows[static_cast<std::size_t>(r - 1)];
        for (std::size_t at = nextWaypointDigit(row, 0); at < row.size(); at = nextWaypointDigit(row, at)) {
            int id = row[at] - '0';
            const int column = static_cast<int>(at) + 1;
            if (at + 1 < row.size() && isDigit(row[at + 1])) {
                id = id * 10 + (row[at + 1] - '0');
                ++at;
            }
            ++at;
            found.push_back({id, {r, column}});
        }
    }
    return found;
}

}  // namespace levels
