/*
 * Reads a level's character grid once, row by row and left to right, and sorts what it meets into
 * plain lists. Each cell is tested for wall, door, prop, player and sentry in turn, and last for a
 * route enemy, whose lookup moves a cursor. Wall cells go through one WallMerger, whose marks last
 * for the whole scan, so a cell covered by an earlier rectangle starts no piece of its own. Items
 * are stored through one lambda, which keeps the build order in step with the lists. Drawing the
 * level art uses the same scan but leaves out doors, tanks and merging.
 */
#include "world/level_plan.h"

#include <map>
#include <ostream>

#include "levels/grid_text.h"
#include "world/door_side.h"
#include "world/wall_merge.h"

namespace world {

namespace {

using levels::CELL_SIZE;
using levels::GridCells;

/// Image counters of the wall faces: both run 1 to 5 and start again at 1.
int nextImageIndex(int index) {
    return index == 5 ? 1 : index + 1;
}

// Rows and columns count from 1, so cell (1, 1) starts at (0, 0). The column gives x and the row
// gives y: with 10-pixel cells, row 3, column 5 starts at (40, 20).
PlanPoint cellCorner(int row, int column) {
    return {static_cast<float>((column - 1) * CELL_SIZE), static_cast<float>((row - 1) * CELL_SIZE)};
}

PlanPoint cellCentre(int row, int column) {
    PlanPoint p = cellCorner(row, column);
    return {p.x + CELL_SIZE / 2.0f, p.y + CELL_SIZE / 2.0f};
}

// An empty result means "not a prop" and lets the scan try its later tests. Case matters: 't' and
// 'T' are different kinds.
std::optional<PropKind> propOf(char c) {
    switch (c) {
        case 'c':
            return PropKind::crate;
        case 't':
            return PropKind::tree;
        case 'T':
            return PropKind::bigTree;
        case 'r':
            return PropKind::rock;
        case 'b':
            return PropKind::barrel;
        case 'h':
            return PropKind::healthKit;
        default:
            return std::nullopt;
    }
}

WallEdges edgesOf(const GridCells& cells, int r, int c) {
    auto wallAt = [&](int row, int column) { return cells.at(row, column) == WALL_CELL; };
    WallEdges e;
    // The border tests come first so that no cell outside the grid is read. They also leave the
    // arena's outer rim unshaded: a wall in row 1 has no top edge, and so no top corners.
    e.top = r > 1 && !wallAt(r - 1, c);
    e.bottom = r < cells.height && !wallAt(r + 1, c);
    e.left = c > 1 && !wallAt(r, c - 1);
    e.right = c < cells.width && !wallAt(r, c + 1);
    // A corner needs both of its sides open; the diagonal neighbour is not looked at. A lone wall
    // cell away from the border gets all eight flags.
    e.topLeft = e.top && e.left;
    e.topRight = e.top && e.right;
    e.bottomLeft = e.bottom && e.left;
    e.bottomRight = e.bottom && e.right;
    return e;
}

EnemyPlan routeEnemy(const levels::LevelDesc& desc, int id) {
    EnemyPlan enemy;
    enemy.tankNum = id;
    auto type = desc.enemyType.find(id);
    // An id without a declared type becomes type 2, which has one life.
    enemy.tankType = type == desc.enemyType.end() ? 2 : type->second;
    enemy.lives = enemyLives(enemy.tankType);
    auto route = desc.routes.find(id);
    // An id without a route is still planned, with an empty `locs`.
    if (route != desc.routes.end()) {
        for (const auto& [number, spot] : route->second) {
            enemy.locs.push_back(cellCorner(spot.row, spot.column));
        }
    }
    return enemy;
}

}  // namespace

const char* propKindName(PropKind kind) {
    switch (kind) {
        case PropKind::crate:
            return "crate";
        case PropKind::tree:
            return "tree";
        case PropKind::bigTree:
            return "bigTree";
        case PropKind::rock:
            return "rock";
        case PropKind::barrel:
            return "barrel";
        case PropKind::healthKit:
            return "healthKit";
    }
    // Reached only by a value outside the enumerators; it keeps a return on every path.
    return "crate";
}

int enemyLives(int tankType) {
    return tankType == 3 || tankType == 4 ? 2 : 1;
}

LevelPlan planLevel(const levels::LevelDesc& desc, int pack, int level, std::ostream& console,
                    bool drawingLevelArt) {
    LevelPlan plan;
    plan.pack = pack;
    plan.level = level;
    plan.diagramWidth = desc.diagramWidth;
    plan.diagramHeight = desc.diagramHeight;
    plan.levelWidth = desc.levelWidth;
    plan.levelHeight = desc.levelHeight;
    plan.targetTime = desc.targetTime;
    plan.diagram = desc.diagram;
    plan.floorTiles = floorTiles(pack, level, plan.levelWidth, plan.levelHeight);

    const GridCells& cells = desc.cells;
    // Holds a reference to `desc.cells`, which stays unchanged during the scan.
    WallMerger merger(cells);
    // Appends `item` to its list and notes it in the build order.
    auto add = [&plan](PlanItemKind kind, auto& list, auto item) {
        // The size is read before the item is stored, so it is the index the item is about to
        // take: the third prop is noted as index 2.
        plan.buildOrder.push_back({kind, list.size()});
        list.push_back(std::move(item));
    };
    // Route enemies come in reading order, so the next one to meet is always the one at the front.
    std::size_t nextRouteEnemy = 0;
    auto routeEnemyAt = [&desc, &nextRouteEnemy](int r, int c) {
        // 0 stands for "no route enemy here", so real ids must differ from 0. The cursor moves
        // only on a match, which is why the list has to be in scan order.
        if (nextRouteEnemy == desc.routeEnemies.size()) return 0;
        const levels::DeclaredRouteEnemy& next = desc.routeEnemies[nextRouteEnemy];
        if (next.spot.row != r || next.spot.column != c) return 0;
        ++nextRouteEnemy;
        return next.id;
    };
    int imageRow = 1;
    for (int r = 1; r <= cells.height; ++r) {
        // The face column starts again with each grid row and moves on per piece, not per cell.
        // Seven wall cells drawn in one row get columns 1, 2, 3, 4, 5, 1, 2, whatever gaps lie
        // between them.
        int imageColumn = 1;
        for (int c = 1; c <= cells.width; ++c) {
            char ch = cells.at(r, c);
            if (ch == WALL_CELL) {
                // Counted before the test for a free cell, so cells inside an earlier rectangle
                // count too.
                ++plan.wallCells;
                if (drawingLevelArt || merger.isFreeWall(r, c)) {
                    CellRect rect = drawingLevelArt ? CellRect{r, c, 1, 1} : merger.merge(r, c);
                    PlanPoint corner = cellCorner(rect.row, rect.column);
                    WallPiecePlan piece{corner.x,
                                        corner.y,
                                        static_cast<float>(rect.width * CELL_SIZE),
                                        static_cast<float>(rect.height * CELL_SIZE),
                                        imageColumn,
                                        imageRow,
                                        drawingLevelArt ? edgesOf(cells, r, c) : WallEdges{}};
                    add(PlanItemKind::wall, plan.wallPieces, piece);
                    imageColumn = nextImageIndex(imageColumn);
                }
            } else if (ch == 'd') {
                DoorSide side = doorSide(r, c, cells.width, cells.height);
                // The message is printed in both modes, though the door itself is listed only for
                // play.
                if (!side.onEdge) {
                    console << DOOR_OFF_EDGE_ERROR << std::endl;
                }
                if (!drawingLevelArt) {
                    PlanPoint centre = cellCentre(r, c);
                    add(PlanItemKind::door, plan.doors,
                        DoorPlan{side.side, side.orientation, centre.x, centre.y});
                }
            } else if (std::optional<PropKind> kind = propOf(ch)) {
                bool drawn = *kind == PropKind::tree || *kind == PropKind::bigTree || *kind == PropKind::rock;
                if (!drawingLevelArt || drawn) {
                    PlanPoint centre = cellCentre(r, c);
                    add(PlanItemKind::prop, plan.props, PropPlan{*kind, centre.x, centre.y});
                }
            } else if (ch == 'p') {
                if (!drawingLevelArt) {
                    // Players and tanks are placed by the cell's corner, props and doors by its
                    // centre.
                    add(PlanItemKind::player, plan.players, cellCorner(r, c));
                }
            } else if (ch == 'e' || ch == 'E') {
                // Counted ahead of the mode test, so the total also holds when the level art is
                // drawn and `enemies` stays empty.
                ++plan.numEnemiesTotal;
                if (!drawingLevelArt) {
                    // 'e' gives type 1 with one life, 'E' type 3 with two.
                    int type = ch == 'e' ? 1 : 3;
                    add(PlanItemKind::enemy, plan.enemies,
                        EnemyPlan{type, enemyLives(type), std::nullopt, {cellCorner(r, c)}});
                }
            } else if (int id = routeEnemyAt(r, c); id != 0) {
                ++plan.numEnemiesTotal;
                if (!drawingLevelArt) {
                    add(PlanItemKind::enemy, plan.enemies, routeEnemy(desc, id));
                }
            }
        }
        imageRow = nextImageIndex(imageRow);
    }
    if (!drawingLevelArt) {
        for (const EnemyPlan& enemy : plan.enemies) {
            // One 'e' and one 'E' together need 1 + 2 = 3 hits.
            plan.numHitsRequired += enemy.lives;
        }
    }
    return plan;
}

}  // namespace world
