/*
 * Changes a level held as a grid of characters, counted from row 1 and column 1, with maps of
 * routes and enemy types keyed by enemy id. A patroller is spread over all three: digits in the
 * grid declare it, waypoint 1 of its route is its start, and its type may have an entry, so
 * placing, moving and removing must keep these in step. pickAt decides what a cell stands for, and
 * removeAt and moveThing act on its answer. An edit that is refused returns false with a reason in
 * `why`; one with nothing to do returns false without a reason.
 */
#include "editor/edit_level.h"

#include <algorithm>
#include <cstdlib>

#include "levels/level_file.h"
#include "levels/level_file_writer.h"

namespace editor {

namespace {

bool sameSpot(GridSpot a, GridSpot b) {
    return a.row == b.row && a.column == b.column;
}

bool isDigitCell(char c) {
    return c >= '0' && c <= '9';
}

// `why` is optional: emptyArena passes null.
void refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
}

/// The cells a route enemy's id takes when written from `spot`: one, or two for ids from 10.
std::vector<GridSpot> digitCells(int id, GridSpot spot) {
    if (id < 10) return {spot};
    return {spot, {spot.row, spot.column + 1}};
}

std::string idDigits(int id) {
    return std::to_string(id);
}

/// Whether the digits of `id` fit at `spot`: inside the grid, on paintable cells, and with no digit
/// beside them in the row that would join them into another id.
bool digitsFit(const levels::GridCells& cells, int id, GridSpot spot) {
    // Digits next to each other in a row read as one number: a 1 written left of a 2 would turn
    // both into 12. The checks look one column past each end, so at() has to accept spots outside
    // the grid.
    const std::vector<GridSpot> spots = digitCells(id, spot);
    for (const GridSpot& s : spots) {
        if (!cells.inside(s.row, s.column) || !isPaintable(cells.at(s.row, s.column))) return false;
    }
    const GridSpot last = spots.back();
    return !isDigitCell(cells.at(spot.row, spot.column - 1)) &&
           !isDigitCell(cells.at(last.row, last.column + 1));
}

// Writes without checking; callers make sure first that the digits fit or that the cells were
// already this enemy's.
void writeDigits(levels::GridCells& cells, int id, GridSpot spot) {
    const std::string digits = idDigits(id);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        cells.set(spot.row, spot.column + static_cast<int>(i), digits[i]);
    }
}

// The id must be the one now written there, since it decides whether one or two cells become
// floor.
void clearDigits(levels::GridCells& cells, int id, GridSpot spot) {
    for (const GridSpot& s : digitCells(id, spot)) cells.set(s.row, s.column, ' ');
}

// Looks at the grid only. A route whose id has no digits there yields nullopt, and pickAt and
// pickTankBody then ignore its start.
std::optional<GridSpot> declarationOf(const EditLevel& level, int id) {
    for (const levels::DeclaredRouteEnemy& e : routeEnemies(level)) {
        if (e.id == id) return e.spot;
    }
    return std::nullopt;
}

bool onRing(const levels::GridCells& cells, GridSpot s) {
    return s.row == 1 || s.row == cells.height || s.column == 1 || s.column == cells.width;
}

/// Walls the door at `door` in: its cell and the floor cells of its opening along its edge.
void wallDoorIn(levels::GridCells& cells, GridSpot door) {
    // A door away from the outer ring has no wall to mend, so it just becomes floor.
    if (!onRing(cells, door)) {
        cells.set(door.row, door.column, ' ');
        return;
    }
    const bool horizontal = door.row == 1 || door.row == cells.height;
    // For a door at row 1, column 10 this covers columns 8 to 12. Only floor is turned to wall, so
    // things standing in the opening stay; the door's own cell is replaced in any case.
    for (int d = -2; d <= 2; ++d) {
        const GridSpot s =
            horizontal ? GridSpot{door.row, door.column + d} : GridSpot{door.row + d, door.column};
        if (cells.inside(s.row, s.column) && (d == 0 || cells.at(s.row, s.column) == ' ')) {
            cells.set(s.row, s.column, 'x');
        }
    }
}

// Returns the spots as a list of their own, so callers can change the grid while going through
// them.
std::vector<GridSpot> cellsHolding(const levels::GridCells& cells, char c) {
    std::vector<GridSpot> found;
    for (int r = 1; r <= cells.height; ++r) {
        for (int col = 1; col <= cells.width; ++col) {
            if (cells.at(r, col) == c) found.push_back({r, col});
        }
    }
    return found;
}

// Patrollers have no letter of their own, as the grid shows them by number; placeThing handles
// them before it gets here.
char cellOf(Thing thing) {
    switch (thing) {
        case Thing::playerStart:
            return 'p';
        case Thing::door:
            return 'd';
        case Thing::sentry:
            return 'e';
        case Thing::heavySentry:
            return 'E';
        case Thing::barrel:
            return 'b';
        case Thing::healthKit:
            return 'h';
        case Thing::patroller:
        case Thing::heavyPatroller:
            break;
    }
    return ' ';
}

// Goes by the ids declared in the grid. As these run from 1 without gaps, the highest plus one is
// the next free one.
int nextRouteEnemyId(const EditLevel& level) {
    int top = 0;
    for (const levels::DeclaredRouteEnemy& e : routeEnemies(level)) top = std::max(top, e.id);
    return top + 1;
}

bool placeDoor(EditLevel& level, GridSpot spot, std::string* why) {
    levels::GridCells& cells = level.cells;
    const std::vector<GridSpot> opening = doorOpening(cells, spot);
    // The whole opening is checked before the first change, so a refusal leaves the level as it
    // was. An old door's cell may be covered, because that door is about to go.
    for (const GridSpot& s : opening) {
        const char c = cells.at(s.row, s.column);
        if (!isPaintable(c) && c != 'd') {
            refuse(why, "the door's opening would cover another thing");
            return false;
        }
    }
    // Placing the door where it already stands walls it in and opens it again; comparing the rows
    // reports that as no change.
    const levels::GridCells before = cells;
    // Old doors go first, since the two openings may overlap. Moving along row 1 from column 10 to
    // 12 walls in 8 to 12, then opens 10 to 14; the other way round, part of the new opening would
    // be closed again.
    for (const GridSpot& old : cellsHolding(cells, 'd')) wallDoorIn(cells, old);
    // Starts at 1 because entry 0 is the door's own cell, written last.
    for (std::size_t i = 1; i < opening.size(); ++i) cells.set(opening[i].row, opening[i].column, ' ');
    cells.set(opening[0].row, opening[0].column, 'd');
    return cells.rows != before.rows;
}

bool placeRouteEnemy(EditLevel& level, int type, GridSpot spot, std::string* why) {
    const int id = nextRouteEnemyId(level);
    // The grid writes an id in one or two digits.
    if (id > 99) {
        refuse(why, "a level has at most 99 patrollers");
        return false;
    }
    if (!digitsFit(level.cells, id, spot)) {
        refuse(why, "a patroller needs free cells for its number " + idDigits(id) +
                        ", with no other number beside them");
        return false;
    }
    writeDigits(level.cells, id, spot);
    // A new patroller has a single waypoint, its start.
    level.routes[id] = {{1, spot}};
    // Type 2 is what routeEnemyType returns for a missing entry, so it is stored as no entry. This
    // also clears any entry left under the id.
    if (type == 2) {
        level.enemyType.erase(id);
    } else {
        level.enemyType[id] = type;
    }
    return true;
}

void removeRouteEnemy(EditLevel& level, int id) {
    // The list is taken before any digits change and sorted by id, because the renumbering below
    // must run upwards.
    std::vector<levels::DeclaredRouteEnemy> declared = routeEnemies(level);
    std::sort(
        declared.begin(), declared.end(),
        [](const levels::DeclaredRouteEnemy& a, const levels::DeclaredRouteEnemy& b) { return a.id < b.id; });
    if (const std::optional<GridSpot> at = declarationOf(level, id)) clearDigits(level.cells, id, *at);
    level.routes.erase(id);
    level.enemyType.erase(id);
    // Ids run 1 to N without gaps: every later enemy takes the id one lower.
    for (const levels::DeclaredRouteEnemy& e : declared) {
        // After removing 2 of 4, 3 becomes 2 and then 4 becomes 3. Going downwards, 4 would meet a
        // route still stored under 3; the insert would fail and the route would be lost.
        if (e.id <= id) continue;
        // The old number is cleared in full before the new one is written: when 10 becomes 9, the
        // second cell has to turn back into floor.
        clearDigits(level.cells, e.id, e.spot);
        writeDigits(level.cells, e.id - 1, e.spot);
        // An enemy without a route gives an empty node, which leaves the map alone; the same goes
        // for the type below.
        if (auto route = level.routes.extract(e.id)) {
            route.key() = e.id - 1;
            level.routes.insert(std::move(route));
        }
        if (auto type = level.enemyType.extract(e.id)) {
            type.key() = e.id - 1;
            level.enemyType.insert(std::move(type));
        }
    }
}

// Later waypoints move down by one to keep the numbers without gaps: removing 2 from 1, 2, 3
// leaves 1 and the old 3 as 2. Removing number 1 makes the next waypoint the start.
void removeWaypoint(EditLevel& level, int id, int number) {
    std::map<int, GridSpot>& route = level.routes[id];
    std::map<int, GridSpot> kept;
    for (const auto& [n, spot] : route) {
        if (n < number) kept[n] = spot;
        if (n > number) kept[n - 1] = spot;
    }
    route = std::move(kept);
}

}  // namespace

// EditHistory::apply uses this to drop edits that changed nothing, so a field added to the level
// must be compared here too. The four-iterator form of std::equal also tells maps of different
// length apart.
bool EditLevel::operator==(const EditLevel& other) const {
    auto sameRoutes = [](const std::map<int, GridSpot>& a, const std::map<int, GridSpot>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.first == y.first && sameSpot(x.second, y.second);
        });
    };
    return cells.width == other.cells.width && cells.height == other.cells.height &&
           cells.rows == other.cells.rows && targetTime == other.targetTime && enemyType == other.enemyType &&
           std::equal(routes.begin(), routes.end(), other.routes.begin(), other.routes.end(),
                      [&](const auto& x, const auto& y) {
                          return x.first == y.first && sameRoutes(x.second, y.second);
                      });
}

EditLevel fromDesc(const levels::LevelDesc& desc) {
    // The values are matched by position, so their order must follow the order of EditLevel's
    // fields.
    return EditLevel{desc.cells, desc.routes, desc.enemyType, desc.targetTime};
}

std::string toLevelFileText(const EditLevel& level) {
    levels::LevelDesc desc;
    desc.cells = level.cells;
    desc.routes = level.routes;
    desc.enemyType = level.enemyType;
    desc.targetTime = level.targetTime;
    return levels::levelFileText(desc, "Made with the Dunebolt level editor.");
}

levels::LevelDesc toDesc(const EditLevel& level) {
    // Goes through the file text and the parser, so the result is what a saved file would give
    // rather than a direct copy of the fields.
    levels::ParsedLevelFile file = levels::parseLevelFile(toLevelFileText(level));
    levels::readGrids(file.desc);
    return std::move(file.desc);
}

EditLevel emptyArena(int width, int height, int targetTime) {
    EditLevel level;
    level.cells.width = width;
    level.cells.height = height;
    level.cells.rows.assign(static_cast<std::size_t>(height),
                            std::string(static_cast<std::size_t>(width), ' '));
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            if (onRing(level.cells, {r, c})) level.cells.set(r, c, 'x');
        }
    }
    level.targetTime = targetTime;
    // Comes after the walls, because the door cuts its opening into the ring. For a 30 by 20 arena
    // the door is at row 20, column 16, with columns 14 to 18 open.
    placeDoor(level, {height, width / 2 + 1}, nullptr);
    // A fixed spot, so both sides must be at least 6 for the start to lie inside the ring.
    level.cells.set(5, 5, 'p');
    return level;
}

// Floor and walls may be painted over, the listed characters not. The list also holds letters that
// no Thing here stands for, so those in a loaded level are kept from the brush as well.
bool isPaintable(char cell) {
    static constexpr std::string_view THINGS = "pdeEctTrbh123456789";
    return THINGS.find(cell) == std::string_view::npos;
}

// Bresenham's line with both ends included; equal ends give one cell. From row 1, column 1 to row
// 2, column 3 it yields (1,1), (2,2), (2,3).
std::vector<GridSpot> lineCells(GridSpot a, GridSpot b) {
    std::vector<GridSpot> out;
    const int dc = std::abs(b.column - a.column);
    const int dr = -std::abs(b.row - a.row);
    const int sc = a.column < b.column ? 1 : -1;
    const int sr = a.row < b.row ? 1 : -1;
    int err = dc + dr;
    GridSpot at = a;
    while (true) {
        out.push_back(at);
        if (sameSpot(at, b)) break;
        // Taken once per step, so that both tests see the same error and a step can go diagonally.
        const int e2 = 2 * err;
        if (e2 >= dr) {
            err += dr;
            at.column += sc;
        }
        if (e2 <= dc) {
            err += dc;
            at.row += sr;
        }
    }
    return out;
}

// The corners may come in any order, and both belong to the rectangle.
std::vector<GridSpot> rectCells(GridSpot a, GridSpot b) {
    std::vector<GridSpot> out;
    for (int r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r) {
        for (int c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c)
            out.push_back({r, c});
    }
    return out;
}

// Cells outside the grid or holding a thing are skipped without a refusal, so a stroke can run
// across them. The result is true as soon as one cell has changed.
bool paintCells(EditLevel& level, const std::vector<GridSpot>& spots, char cell) {
    bool changed = false;
    for (const GridSpot& s : spots) {
        const char now = level.cells.at(s.row, s.column);
        if (level.cells.inside(s.row, s.column) && isPaintable(now) && now != cell) {
            level.cells.set(s.row, s.column, cell);
            changed = true;
        }
    }
    return changed;
}

// Snaps the spot to the nearest edge and returns five cells with the door's own first, an order
// placeDoor depends on. In a 30 by 20 level, row 3, column 2 is nearest to the left edge; the row
// is raised to 4, so the door is at row 4 and the opening spans rows 2 to 6 of column 1.
std::vector<GridSpot> doorOpening(const levels::GridCells& cells, GridSpot spot) {
    const int w = cells.width;
    const int h = cells.height;
    const int row = std::clamp(spot.row, 1, h);
    const int column = std::clamp(spot.column, 1, w);
    const int toTop = row - 1;
    const int toBottom = h - row;
    const int toLeft = column - 1;
    const int toRight = w - column;
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    std::vector<GridSpot> out;
    // Ties go to the top or bottom edge, which also settles the corners.
    if (nearest == toTop || nearest == toBottom) {
        const int r = nearest == toTop ? 1 : h;
        // Keeps all five cells off the corners: column 4 reaches back to 2, and w - 3 reaches on
        // to w - 1. The range is only valid from a width of 7.
        const int c = std::clamp(column, 4, w - 3);
        out = {{r, c}, {r, c - 2}, {r, c - 1}, {r, c + 1}, {r, c + 2}};
    } else {
        const int c = nearest == toLeft ? 1 : w;
        const int r = std::clamp(row, 4, h - 3);
        out = {{r, c}, {r - 2, c}, {r - 1, c}, {r + 1, c}, {r + 2, c}};
    }
    return out;
}

bool placeThing(EditLevel& level, Thing thing, GridSpot spot, std::string* why) {
    levels::GridCells& cells = level.cells;
    if (!cells.inside(spot.row, spot.column)) {
        refuse(why, "outside the level");
        return false;
    }
    switch (thing) {
        case Thing::door:
            return placeDoor(level, spot, why);
        case Thing::patroller:
            return placeRouteEnemy(level, 2, spot, why);
        case Thing::heavyPatroller:
            return placeRouteEnemy(level, 4, spot, why);
        default:
            break;
    }
    const char c = cellOf(thing);
    const char now = cells.at(spot.row, spot.column);
    // The same thing is already there, so nothing changes and no reason is given.
    if (now == c) return false;
    if (!isPaintable(now)) {
        refuse(why, "that cell holds another thing");
        return false;
    }
    // A level keeps one start. The old one is cleared only after the new cell has passed the
    // checks, so a refusal does not lose it.
    if (thing == Thing::playerStart) {
        for (const GridSpot& old : cellsHolding(cells, 'p')) cells.set(old.row, old.column, ' ');
    }
    cells.set(spot.row, spot.column, c);
    return true;
}

namespace {

/// A tank stands on its cell's top-left corner and its body reaches about a cell and a half around
/// it: a cell of that body picks the tank whose corner is nearest.
Picked pickTankBody(const EditLevel& level, GridSpot spot) {
    Picked best;
    int bestDistance = 1 << 30;
    auto consider = [&](GridSpot corner, Picked picked) {
        const int dr = spot.row - corner.row;
        const int dc = spot.column - corner.column;
        // Offsets -2 to 1 both ways make a block of four by four cells around the corner.
        if (dr < -2 || dr > 1 || dc < -2 || dc > 1) return;
        // Cells' centres against the corner, in half cells.
        const int distance = (2 * dr + 1) * (2 * dr + 1) + (2 * dc + 1) * (2 * dc + 1);
        // The four cells touching a corner all score 1 + 1 = 2, an outermost diagonal one 9 + 9 =
        // 18. On a tie the first one considered stays, so tanks in the grid win over patrollers.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = picked;
        }
    };
    // The offset range seen from the other side: a corner can lie from one cell before the spot to
    // two after it.
    for (int r = spot.row - 1; r <= spot.row + 2; ++r) {
        for (int c = spot.column - 1; c <= spot.column + 2; ++c) {
            const char cell = level.cells.at(r, c);
            if (cell == 'p' || cell == 'e' || cell == 'E')
                consider({r, c}, {Picked::Kind::cell, {r, c}, 0, 0});
        }
    }
    // Patrollers are measured from their start, which may lie apart from their digits.
    for (const auto& [id, route] : level.routes) {
        auto start = route.find(1);
        if (start != route.end() && declarationOf(level, id)) {
            consider(start->second, {Picked::Kind::routeEnemy, start->second, id, 0});
        }
    }
    return best;
}

}  // namespace

// The first match wins: a patroller's start, a later waypoint, a thing in the cell, a patroller's
// digits, and last the body of a nearby tank.
Picked pickAt(const EditLevel& level, GridSpot spot) {
    for (const auto& [id, route] : level.routes) {
        auto start = route.find(1);
        if (start != route.end() && sameSpot(start->second, spot) && declarationOf(level, id)) {
            return {Picked::Kind::routeEnemy, spot, id, 0};
        }
    }
    // Comes before the grid, so a waypoint lying on top of a thing is the one picked. Number 1 is
    // left out because it is the start.
    for (const auto& [id, route] : level.routes) {
        for (const auto& [number, at] : route) {
            if (number > 1 && sameSpot(at, spot)) return {Picked::Kind::waypoint, spot, id, number};
        }
    }
    const char c = level.cells.at(spot.row, spot.column);
    // Digits are passed on to the next step, which finds the enemy they belong to.
    if (!isPaintable(c) && !isDigitCell(c)) return {Picked::Kind::cell, spot, 0, 0};
    for (const levels::DeclaredRouteEnemy& e : routeEnemies(level)) {
        for (const GridSpot& s : digitCells(e.id, e.spot)) {
            if (sameSpot(s, spot)) return {Picked::Kind::routeEnemy, spot, e.id, 0};
        }
    }
    return pickTankBody(level, spot);
}

bool removeAt(EditLevel& level, GridSpot spot) {
    const Picked picked = pickAt(level, spot);
    switch (picked.kind) {
        case Picked::Kind::nothing:
            return false;
        case Picked::Kind::routeEnemy:
            removeRouteEnemy(level, picked.id);
            return true;
        case Picked::Kind::waypoint:
            removeWaypoint(level, picked.id, picked.waypoint);
            return true;
        case Picked::Kind::cell:
            // A door leaves wall behind, since plain floor would leave a hole in the outer ring.
            // The picked spot is used rather than `spot`, because a tank can be picked by a
            // neighbouring cell.
            if (level.cells.at(picked.spot.row, picked.spot.column) == 'd') {
                wallDoorIn(level.cells, picked.spot);
            } else {
                level.cells.set(picked.spot.row, picked.spot.column, ' ');
            }
            return true;
    }
    return false;
}

bool moveThing(EditLevel& level, GridSpot from, GridSpot to, std::string* why) {
    if (sameSpot(from, to)) return false;
    if (!level.cells.inside(to.row, to.column)) {
        refuse(why, "outside the level");
        return false;
    }
    const Picked picked = pickAt(level, from);
    switch (picked.kind) {
        case Picked::Kind::nothing:
            return false;
        case Picked::Kind::waypoint:
            // A waypoint is not part of the grid, so it may go to any cell inside the level, even
            // an occupied one.
            level.routes[picked.id][picked.waypoint] = to;
            return true;
        case Picked::Kind::routeEnemy: {
            const char target = level.cells.at(to.row, to.column);
            // The patroller's own digits do not block it: a start that was moved away can return
            // onto them.
            if (!isPaintable(target) && pickAt(level, to).id != picked.id) {
                refuse(why, "that cell holds another thing");
                return false;
            }
            // The digits follow the start where they fit; elsewhere they stay (they only declare).
            if (const std::optional<GridSpot> at = declarationOf(level, picked.id)) {
                // Cleared before the test, or the enemy's own old digits could make the new place
                // look taken.
                clearDigits(level.cells, picked.id, *at);
                writeDigits(level.cells, picked.id, digitsFit(level.cells, picked.id, to) ? to : *at);
            }
            // The start moves even when the digits had to stay behind.
            level.routes[picked.id][1] = to;
            return true;
        }
        case Picked::Kind::cell:
            break;
    }
    // May differ from `from` when the tank was picked by its body; its corner then goes to `to`
    // itself, without keeping the offset.
    const GridSpot at = picked.spot;
    if (sameSpot(at, to)) return false;
    const char c = level.cells.at(at.row, at.column);
    // Handled before the test of the target cell, because placeDoor snaps to an edge and checks
    // the whole opening itself.
    if (c == 'd') return placeDoor(level, to, why);
    if (!isPaintable(level.cells.at(to.row, to.column))) {
        refuse(why, "that cell holds another thing");
        return false;
    }
    level.cells.set(at.row, at.column, ' ');
    level.cells.set(to.row, to.column, c);
    return true;
}

bool addWaypoint(EditLevel& level, int id, GridSpot spot, std::string* why) {
    auto route = level.routes.find(id);
    if (route == level.routes.end()) {
        refuse(why, "pick a patroller first");
        return false;
    }
    if (!level.cells.inside(spot.row, spot.column)) {
        refuse(why, "outside the level");
        return false;
    }
    // Follows the highest number in use: after 1, 2, 3 comes 4. An empty route starts at 1.
    const int next = route->second.empty() ? 1 : route->second.rbegin()->first + 1;
    if (next > 9) {
        refuse(why, "a route has at most 9 waypoints");
        return false;
    }
    route->second[next] = spot;
    return true;
}

bool setTargetTime(EditLevel& level, int seconds) {
    // Out of range values are pulled in rather than refused: 0 becomes 1 and 1500 becomes 999.
    const int clamped = std::clamp(seconds, 1, 999);
    if (clamped == level.targetTime) return false;
    level.targetTime = clamped;
    return true;
}

std::vector<levels::DeclaredRouteEnemy> routeEnemies(const EditLevel& level) {
    return levels::declaredRouteEnemies(level.cells);
}

int routeEnemyType(const EditLevel& level, int id) {
    auto it = level.enemyType.find(id);
    // A missing entry means type 2, matching how placeRouteEnemy stores it.
    return it == level.enemyType.end() ? 2 : it->second;
}

}  // namespace editor
