/*
 * Turns what the level checks say about a level into messages that carry the cell to point at. The
 * level is written out as file text and parsed again, so the checks judge what a saved file would
 * hold, and then size, rules and design are checked in that order, each stage only when the one
 * before passed. The checks report in words, so the cell is recovered by searching their text for
 * coordinates, enemy ids and a few phrases: a change of wording there can lose a cell here, though
 * the message itself still appears.
 */
#include "editor/level_messages.h"

#include <regex>
#include <sstream>

#include "level_check/design_check.h"
#include "level_check/level_problems.h"
#include "levels/level_file.h"
#include "levels/level_rules.h"
#include "world/level_plan.h"

namespace editor {

namespace {

// Rows are searched from the top and each from its left, and the 0-based position becomes a
// 1-based spot: a match at index 4 of `rows[2]` gives row 3, column 5.
std::optional<GridSpot> firstCellHolding(const levels::GridCells& cells, char c) {
    for (int r = 1; r <= cells.height; ++r) {
        const std::size_t at = cells.rows[static_cast<std::size_t>(r - 1)].find(c);
        if (at != std::string::npos) return GridSpot{r, static_cast<int>(at) + 1};
    }
    return std::nullopt;
}

std::optional<GridSpot> waypointOf(const EditLevel& level, int id, int number) {
    auto route = level.routes.find(id);
    if (route == level.routes.end()) return std::nullopt;
    auto at = route->second.find(number);
    if (at == route->second.end()) return std::nullopt;
    return at->second;
}

// `pattern` needs a first group that captures digits only, since that group goes straight to
// `std::stoi`.
std::optional<int> numberAfter(const std::string& text, const std::regex& pattern) {
    std::smatch m;
    if (std::regex_search(text, m, pattern)) return std::stoi(m[1].str());
    return std::nullopt;
}

/// The cell a rule broken on `line` of the level's file text concerns.
std::optional<GridSpot> ruleCell(const EditLevel& level, const levels::ParsedLevelFile& file,
                                 const levels::LevelFileError& error) {
    const int row = error.line - file.lines.diagram;
    static const std::regex COLUMN(R"(at column (\d+))");
    static const std::regex ROUTE_ENEMY(R"(route enemy (\d+))");
    static const std::regex ROUTE_GRID(R"(route grid of enemy (\d+))");
    if (file.lines.diagram > 0 && row >= 1 && row <= level.cells.height) {
        // A column named in the rule is the most exact place, so it is tried before the enemy's
        // id.
        if (const std::optional<int> column = numberAfter(error.rule, COLUMN)) return GridSpot{row, *column};
        if (const std::optional<int> id = numberAfter(error.rule, ROUTE_ENEMY)) {
            // The last declaration of the id on that row: the one the rule stops at.
            std::optional<GridSpot> found;
            for (const levels::DeclaredRouteEnemy& e : routeEnemies(level)) {
                if (e.id == *id && e.spot.row == row) found = e.spot;
            }
            if (found) return found;
        }
        // The row is all that is known here, so its first cell stands for it.
        return GridSpot{row, 1};
    }
    // An error in a route grid lies outside the diagram's rows, so it is shown at the first
    // waypoint of that enemy's route.
    if (const std::optional<int> id = numberAfter(error.rule, ROUTE_GRID)) return waypointOf(level, *id, 1);
    return std::nullopt;
}

}  // namespace

// The most precise clue wins: a point, then a route enemy, then the door or the start. A text that
// names a route enemy ends the search even when the waypoint is not found, and the message then
// has no cell.
std::optional<GridSpot> designMessageCell(const EditLevel& level, const std::string& text) {
    static const std::regex POINT(R"(\((-?\d+), (-?\d+)\))");
    static const std::regex ROUTE_ENEMY(R"(route enemy (\d+))");
    static const std::regex LEG(R"(leg (\d+) to)");
    static const std::regex WAYPOINT(R"(waypoint (\d+))");
    std::smatch m;
    if (std::regex_search(text, m, POINT)) {
        const int x = std::stoi(m[1].str());
        const int y = std::stoi(m[2].str());
        // The text gives x before y, while a spot takes its row first. Pixels 0 to CELL_SIZE - 1
        // fall in cell 1, and pixel CELL_SIZE begins cell 2.
        return GridSpot{y / levels::CELL_SIZE + 1, x / levels::CELL_SIZE + 1};
    }
    if (const std::optional<int> id = numberAfter(text, ROUTE_ENEMY)) {
        // A leg is shown at the waypoint it leaves from: "leg 2 to waypoint 3" gives 2. With
        // neither a leg nor a waypoint in the text, the route's first waypoint is used.
        const int number = numberAfter(text, LEG).value_or(numberAfter(text, WAYPOINT).value_or(1));
        return waypointOf(level, *id, number);
    }
    // `rfind` with position 0 matches only at the very start of the text. Outer ring problems are
    // shown at the door.
    if (text.find("door") != std::string::npos || text.rfind("outer ring", 0) == 0) {
        return firstCellHolding(level.cells, 'd');
    }
    if (text.find("player's start") != std::string::npos) return firstCellHolding(level.cells, 'p');
    return std::nullopt;
}

std::vector<LevelMessage> checkLevel(const EditLevel& level) {
    levels::ParsedLevelFile file = levels::parseLevelFile(toLevelFileText(level));
    // The size is checked before `readGrids` goes through the grids; a size error concerns no
    // single cell.
    if (const std::optional<levels::LevelFileError> e = levels::checkGridSize(file))
        return {{e->rule, std::nullopt}};
    levels::readGrids(file.desc);
    // A broken rule ends the check with this one message, so the design checks below only see
    // levels whose rules hold.
    if (const std::optional<levels::LevelFileError> e = levels::checkLevelRules(file)) {
        return {{e->rule, ruleCell(level, file, *e)}};
    }
    // The design checks map the arena pixel by pixel: beyond a size far above any real arena they
    // would take hundreds of megabytes on every change.
    if (static_cast<long>(level.cells.width) * level.cells.height > MAX_DESIGN_CHECKED_CELLS) {
        return {{"the design checks skip a level of more than " + std::to_string(MAX_DESIGN_CHECKED_CELLS) +
                     " cells",
                 std::nullopt}};
    }
    // As the game judges a player's level: the builder's own lines, the wall pieces and enemy types,
    // then the design checks.
    std::ostringstream planLines;
    // `planLines` collects what the planning prints, and `designProblems` reads it below, so the
    // plan has to be made first.
    const world::LevelPlan plan = world::planLevel(file.desc, 1, 1, planLines);
    const level_checker::DesignReport design = level_checker::checkDesign(file.desc, plan);
    std::vector<LevelMessage> out;
    for (const std::string& problem : level_check::designProblems(file.desc, plan, planLines.str(), design)) {
        out.push_back({problem, designMessageCell(level, problem)});
    }
    return out;
}

std::vector<LevelMessage> patrolMessages(const EditLevel& level, const std::vector<std::string>& failures) {
    static const std::regex POINT(R"(\((-?\d+), (-?\d+)\))");
    static const std::regex ENEMY(R"(^enemy (\d+))");
    std::vector<LevelMessage> out;
    for (const std::string& text : failures) {
        std::optional<GridSpot> cell;
        std::smatch m;
        if (std::regex_search(text, m, POINT)) {
            // A tank stands on a cell's top-left corner: the nearest corner's cell.
            const int half = levels::CELL_SIZE / 2;
            cell = GridSpot{(std::stoi(m[2].str()) + half) / levels::CELL_SIZE + 1,
                            (std::stoi(m[1].str()) + half) / levels::CELL_SIZE + 1};
        } else if (const std::optional<int> id = numberAfter(text, ENEMY)) {
            // Without a point in the text, the enemy's first waypoint serves as its start.
            cell = waypointOf(level, *id, 1);
        }
        // Every failure keeps its message, in the order given, even when no cell was found for it.
        out.push_back({text, cell});
    }
    return out;
}

bool hasPatrollers(const EditLevel& level) {
    for (const levels::DeclaredRouteEnemy& e : routeEnemies(level)) {
        const int type = routeEnemyType(level, e.id);
        if (type == 2 || type == 4) return true;
    }
    return false;
}

bool isPlayable(const EditLevel& level) {
    // The same steps in the same order as the start of `checkLevel`, so both agree on which levels
    // break a rule. The size limit of the design checks plays no part here.
    levels::ParsedLevelFile file = levels::parseLevelFile(toLevelFileText(level));
    if (levels::checkGridSize(file)) return false;
    levels::readGrids(file.desc);
    return !levels::checkLevelRules(file);
}

}  // namespace editor
