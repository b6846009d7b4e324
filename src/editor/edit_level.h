#pragma once
// A level being edited, as plain data, and the edits a maker makes to it. No SDL: the editor scene,
// the tests and the command line share these.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "levels/grid_text.h"
#include "levels/level_desc.h"

namespace editor {

using levels::GridSpot;

/// What a level file holds, as the editor changes it: the level grid (walls, the player's start, the
/// door, sentries, props and the digits that declare route enemies), each route enemy's waypoints,
/// the enemy types and the target time.
struct EditLevel {
    levels::GridCells cells;
    /// Waypoints of each route enemy, by enemy id and then by waypoint number (1 is its start).
    std::map<int, std::map<int, GridSpot>> routes;
    /// Enemy type of route enemies, by id; an id without an entry is type 2.
    std::map<int, int> enemyType;
    /// Seconds.
    int targetTime = 0;

    bool operator==(const EditLevel&) const;
};

/// The content of a descriptor whose grids were read (`levels::readGrids`).
EditLevel fromDesc(const levels::LevelDesc& desc);
/// The same content as a descriptor with its grids read, as the level file it would be reads.
levels::LevelDesc toDesc(const EditLevel& level);
/// The level file text of the content (see `levels::levelFileText`).
std::string toLevelFileText(const EditLevel& level);

/// A new level of `width` × `height` cells: a walled arena with the door's five-cell opening in the
/// middle of the bottom edge and the player's start near the top-left corner.
EditLevel emptyArena(int width, int height, int targetTime);

/// The things a tool places.
enum class Thing {
    playerStart,     ///< "p", one a level
    door,            ///< "d" with its opening, one a level, on an edge
    sentry,          ///< "e", type 1
    heavySentry,     ///< "E", type 3
    patroller,       ///< a route enemy of type 2
    heavyPatroller,  ///< a route enemy of type 4
    barrel,          ///< "b"
    healthKit,       ///< "h"
};

/// Whether the tools that paint walls may change this cell: walls and floor, not the cells that hold
/// a thing (those change through placing, moving and removing).
bool isPaintable(char cell);

/// The cells of a straight line from `a` to `b`, both included, in order (Bresenham).
std::vector<GridSpot> lineCells(GridSpot a, GridSpot b);
/// The cells of the filled rectangle with corners `a` and `b`, row by row.
std::vector<GridSpot> rectCells(GridSpot a, GridSpot b);

/// Paints the paintable cells of `spots` (inside the grid) with `cell` ('x' wall or ' ' floor).
/// Returns whether anything changed.
bool paintCells(EditLevel& level, const std::vector<GridSpot>& spots, char cell);

/// The door's opening for a door placed near `spot`: the cell on the nearest edge, kept two cells
/// from the corners, and its two neighbours on each side along the edge, door cell first.
std::vector<GridSpot> doorOpening(const levels::GridCells& cells, GridSpot spot);

/// Places `thing` at `spot`: the player's start and the door move there (the old door's opening is
/// walled again); a new route enemy takes the next id, with its start there. Refused (nothing
/// changes, and `why` says why) on a cell that holds another thing, outside the grid, or where a
/// route enemy's digits would join a neighbour's. Returns whether the level changed.
bool placeThing(EditLevel& level, Thing thing, GridSpot spot, std::string* why = nullptr);

/// What stands at a cell, as the tools pick it.
struct Picked {
    enum class Kind { nothing, cell, routeEnemy, waypoint } kind = Kind::nothing;
    /// For cell: the cell holding the thing. For routeEnemy and waypoint: the enemy's id.
    GridSpot spot;
    int id = 0;
    /// For waypoint: its number (2 and up; waypoint 1 is the enemy itself).
    int waypoint = 0;
};

/// The thing at `spot`: a waypoint of a route, a route enemy (at its start or at its digits), or a
/// cell's own thing (start, door, sentry, prop); failing those, the tank (start, sentry, route
/// enemy) whose body covers the cell; nothing for walls and floor.
Picked pickAt(const EditLevel& level, GridSpot spot);

/// Removes what `pickAt(spot)` finds: a cell's thing becomes floor (the door is walled in with its
/// opening), a route enemy goes with its route and the enemies after it take the ids one lower, a
/// waypoint goes and the later ones move up one number. Returns whether the level changed.
bool removeAt(EditLevel& level, GridSpot spot);

/// Moves what `pickAt(from)` finds to `to` (a route enemy's start moves with its digits where they
/// fit there). Refused as placing is. Returns whether the level changed.
bool moveThing(EditLevel& level, GridSpot from, GridSpot to, std::string* why = nullptr);

/// Appends a waypoint at `spot` to route enemy `id` (at most 9). Returns whether the level changed.
bool addWaypoint(EditLevel& level, int id, GridSpot spot, std::string* why = nullptr);

/// Sets the target time, 1 to 999 seconds. Returns whether the level changed.
bool setTargetTime(EditLevel& level, int seconds);

/// The route enemies the grid declares, each with where its digits stand.
std::vector<levels::DeclaredRouteEnemy> routeEnemies(const EditLevel& level);

/// Type of route enemy `id`: its enemyType entry, or 2.
int routeEnemyType(const EditLevel& level, int id);

}  // namespace editor
