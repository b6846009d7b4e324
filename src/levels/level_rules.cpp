/*
 * Judges a parsed level file in two passes, each stopping at the first broken rule and returning
 * it with a line number; an empty result means the pass found nothing wrong. checkGridSize needs
 * only the size entries and the row count kept from parsing, so it can run before the grids become
 * cells. checkLevelRules works on those cells, route enemies and routes, so it must come after a
 * successful first pass and the reading of the grids. No state is kept between calls.
 */
#include "levels/level_rules.h"

#include <set>
#include <string>

#include "levels/grid_text.h"

namespace levels {

namespace {

std::string quoted(char c) {
    return std::string("\"") + c + "\"";
}

/// Exactly one cell holds `marker`; reports its absence on the diagram line and a second one on its row.
std::optional<LevelFileError> exactlyOne(const GridCells& cells, const LevelFileLines& lines, char marker,
                                         const char* what) {
    std::optional<GridSpot> first;
    // Needs at least cells.height entries in cells.rows, since the index is not checked. Rows and
    // columns count from 1 here, strings from 0.
    for (int r = 1; r <= cells.height; ++r) {
        const std::string& row = cells.rows[static_cast<std::size_t>(r - 1)];
        // Searching on from at + 1 also finds a second marker in the same row: with markers at
        // indexes 2 and 5, the error names column 6.
        for (std::size_t at = row.find(marker); at != std::string::npos; at = row.find(marker, at + 1)) {
            const int c = static_cast<int>(at) + 1;
            if (first) {
                return LevelFileError{lines.diagram + r, "a second " + quoted(marker) + " at column " +
                                                             std::to_string(c) +
                                                             " (a level has exactly one " + what + ")"};
            }
            first = GridSpot{r, c};
        }
    }
    if (!first) {
        // No row can be blamed for a missing marker, so the error points at the grid's opening
        // line.
        return LevelFileError{lines.diagram,
                              std::string("the level grid has no ") + quoted(marker) + " (" + what + ")"};
    }
    return std::nullopt;
}

// The at() lookups throw for an unknown id, so the caller first makes sure that the enemy has a
// route grid.
std::optional<LevelFileError> checkRoute(const ParsedLevelFile& file, int id, int levelRows) {
    const LevelDesc& desc = file.desc;
    int line = file.lines.enemyDesc.at(id);
    std::string who = "route grid of enemy " + std::to_string(id);
    int rows = file.lines.enemyDescRows.at(id);
    // Compared with the level grid's real row count, not diagramHeight: if the level grid has 34
    // rows for a height of 32, each route grid needs 34 too.
    if (rows != levelRows) {
        return LevelFileError{line, who + " has " + std::to_string(rows) + " rows, the level grid " +
                                        std::to_string(levelRows) + " (all grids of a level have one size)"};
    }
    const std::map<int, GridSpot>& waypoints = desc.routes.at(id);
    if (!waypoints.contains(1)) {
        return LevelFileError{line, who + " has no waypoint 1 (the enemy starts there)"};
    }
    // The map yields waypoint numbers in ascending order, so one counter finds the first gap: with
    // 1, 2 and 4, number 4 meets expected 3 and waypoint 3 is reported.
    int expected = 1;
    for (const auto& [number, spot] : waypoints) {
        if (number != expected) {
            return LevelFileError{line, who + " skips waypoint " + std::to_string(expected) +
                                            " (waypoints run 1 to n without gaps)"};
        }
        ++expected;
        if (spot.row > desc.diagramHeight || spot.column > desc.diagramWidth) {
            return LevelFileError{line + spot.row, who + ": waypoint " + std::to_string(number) +
                                                       " at column " + std::to_string(spot.column) +
                                                       " lies outside the " +
                                                       std::to_string(desc.diagramWidth) + " x " +
                                                       std::to_string(desc.diagramHeight) + " cells"};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LevelFileError> checkGridSize(const ParsedLevelFile& file) {
    // After a syntax error the descriptor is incomplete, so its sizes must not be judged.
    if (file.error) {
        return file.error;
    }
    const LevelDesc& desc = file.desc;
    const LevelFileLines& lines = file.lines;
    // The messages spell the limits out as text, so they must change together with the constants.
    if (desc.diagramWidth < MIN_DIAGRAM_WIDTH) {
        return LevelFileError{lines.diagramWidth, "diagramWidth is " + std::to_string(desc.diagramWidth) +
                                                      "; a level is at least 48 cells wide"};
    }
    if (desc.diagramHeight < MIN_DIAGRAM_HEIGHT) {
        return LevelFileError{lines.diagramHeight, "diagramHeight is " + std::to_string(desc.diagramHeight) +
                                                       "; a level is at least 32 cells high"};
    }
    if (desc.diagramWidth > MAX_DIAGRAM_WIDTH) {
        return LevelFileError{lines.diagramWidth, "diagramWidth is " + std::to_string(desc.diagramWidth) +
                                                      "; a level is at most 1000 cells wide"};
    }
    if (desc.diagramHeight > MAX_DIAGRAM_HEIGHT) {
        return LevelFileError{lines.diagramHeight, "diagramHeight is " + std::to_string(desc.diagramHeight) +
                                                       "; a level is at most 1000 cells high"};
    }
    int levelRows = lines.diagramRows;
    // Only too few rows are refused; surplus rows pass.
    if (levelRows < desc.diagramHeight) {
        return LevelFileError{lines.diagram, "the level grid has " + std::to_string(levelRows) +
                                                 " rows; diagramHeight is " +
                                                 std::to_string(desc.diagramHeight)};
    }
    return std::nullopt;
}

std::optional<LevelFileError> checkLevelRules(const ParsedLevelFile& file) {
    const LevelDesc& desc = file.desc;
    const LevelFileLines& lines = file.lines;
    const GridCells& cells = desc.cells;
    if (auto e = exactlyOne(cells, lines, 'p', "player start")) {
        return e;
    }
    if (auto e = exactlyOne(cells, lines, 'd', "exit door")) {
        return e;
    }
    // Serves twice: a failed insert reveals a duplicate id, and the sorted order lets the gap
    // check below walk the ids upwards.
    std::set<int> ids;
    for (const DeclaredRouteEnemy& enemy : desc.routeEnemies) {
        int line = lines.diagram + enemy.spot.row;
        std::string who = "route enemy " + std::to_string(enemy.id);
        if (!ids.insert(enemy.id).second) {
            return LevelFileError{line, who + " is declared twice"};
        }
        if (!desc.enemyDesc.contains(enemy.id)) {
            return LevelFileError{line,
                                  who + " has no route grid (enemyDesc " + std::to_string(enemy.id) + ")"};
        }
    }
    // Ids 1 and 3 stop at 3 with expected still 2, so 2 is reported missing. With no route enemies
    // both loops are skipped and the level passes.
    int expected = 1;
    for (int id : ids) {
        if (id != expected) {
            return LevelFileError{lines.diagram, "route enemy ids run 1 to N without gaps, but " +
                                                     std::to_string(expected) + " is missing"};
        }
        ++expected;
    }
    const int levelRows = lines.diagramRows;
    for (int id : ids) {
        if (auto e = checkRoute(file, id, levelRows)) {
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace levels
