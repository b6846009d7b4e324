#pragma once
// The level builder's reading of a level: everything it will make, as plain data. A later step turns the
// plan into display objects and bodies through the factories of walls, door, props and tanks.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "levels/level_desc.h"
#include "world/floor_tiles.h"

namespace world {

/// A point in arena content pixels (x right, y down, origin at the arena's top-left corner).
struct PlanPoint {
    float x = 0;
    float y = 0;
};

/// The props a grid cell can hold, one factory each.
enum class PropKind { crate, tree, bigTree, rock, barrel, healthKit };

/// Name of a prop kind as the dump shows it: "crate", "tree", "bigTree", "rock", "barrel", "healthKit".
const char* propKindName(PropKind kind);

/// One prop, centred on its cell's centre.
struct PropPlan {
    PropKind kind = PropKind::crate;
    float x = 0;
    float y = 0;
};

/// Edge shading flags of a wall cell, used only when drawing the level art.
struct WallEdges {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    bool topLeft = false;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomRight = false;
};

/// One wall piece: the rectangle its body covers and its wall face.
struct WallPiecePlan {
    /// Rectangle in content pixels.
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    /// Wall face image column and row, 1 to 5 (level art only).
    int imageColumn = 1;
    int imageRow = 1;
    /// Edge shading (level art only; all false for merged pieces).
    WallEdges edges;
};

/// The exit door, at its cell's centre.
struct DoorPlan {
    /// "top", "bottom", "left" or "right".
    std::string side;
    /// "horizontal" or "vertical".
    std::string orientation;
    float x = 0;
    float y = 0;
};

/// One enemy tank.
struct EnemyPlan {
    /// Type 1 to 4 as the level gives it (the tank factory builds any other value as type 1).
    int tankType = 1;
    /// Lives at creation: 2 for the heavy types 3 and 4, else 1.
    int lives = 1;
    /// The route enemy id; none for enemies placed by "e" and "E".
    std::optional<int> tankNum;
    /// The route, waypoint 1 first, at cell top-left corners; one point for sentries placed by "e"/"E".
    std::vector<PlanPoint> locs;
};

/// The kinds of thing the builder makes, one list of the plan each.
enum class PlanItemKind { wall, door, prop, player, enemy };

/// One thing to build: its kind and its place in the plan's list of that kind.
struct PlanItem {
    PlanItemKind kind = PlanItemKind::wall;
    std::size_t index = 0;
};

/// Everything the builder makes of one level, in build order.
struct LevelPlan {
    int pack = 0;
    int level = 0;
    int diagramWidth = 0;
    int diagramHeight = 0;
    /// Arena size in content pixels: 10 × W by 10 × H.
    float levelWidth = 0;
    float levelHeight = 0;
    /// Seconds.
    int targetTime = 0;
    /// The level grid text as stored.
    std::string diagram;
    /// Number of wall cells in the grid.
    int wallCells = 0;
    /// Wall pieces in build order.
    std::vector<WallPiecePlan> wallPieces;
    /// Floor tiles in laying order (the plain background slots when drawing the level art).
    std::vector<FloorTile> floorTiles;
    /// The door of every "d" cell in scan order; a sound level has exactly one.
    std::vector<DoorPlan> doors;
    /// The player's start of every "p" cell in scan order, at the cell's top-left corner; a sound level has
    /// one.
    std::vector<PlanPoint> players;
    /// Enemy tanks in grid reading order.
    std::vector<EnemyPlan> enemies;
    /// Props in grid reading order.
    std::vector<PropPlan> props;
    /// Every wall piece, door, prop, player and enemy above, in the order the scan meets them (cell by
    /// cell, row by row; a route enemy at the digit that declares it): bodies, listeners and timers are
    /// created in this order.
    std::vector<PlanItem> buildOrder;
    /// Enemies declared in the grid ("e", "E" and route enemy ids).
    int numEnemiesTotal = 0;
    /// Sum of the enemies' lives: the player hits that destroy every enemy (0 when drawing the level art).
    int numHitsRequired = 0;
};

/// Lives of an enemy tank of `tankType`: 2 for types 3 and 4, 1 for anything else.
int enemyLives(int tankType);

/// Plans the arena of `desc` (pack `pack`, level `level`) from its grids as read (`levels::readGrids`; the
/// grid text is not read again): sizes it, lists the floor tiles, merges the wall
/// cells, finds the door's side and places the props, the player and the enemies in scan order. A door cell
/// on no edge prints "ERROR: Door must be on the edge of the level" on `console` and becomes a top door.
/// With `drawingLevelArt` the plan is the one of the level-art capture mode: one piece per wall cell with its
/// edge flags, only trees and rocks among the props, no door or tanks, enemies counted but no hits required.
LevelPlan planLevel(const levels::LevelDesc& desc, int pack, int level, std::ostream& console,
                    bool drawingLevelArt = false);

}  // namespace world
