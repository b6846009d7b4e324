/*
 * Builds a level's arena in three steps that depend on each other: the layers are created, the
 * descriptor is planned and its floor laid, then the plan's build order is walked to make walls,
 * door, props and tanks. LevelWorld carries the results from step to step: later steps insert into
 * its groups and read its plan. Walls are made here directly, while props and tanks come from the
 * caller's factories, and the enemy totals end up in app.level.
 */
#include "world/level_builder.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "app/app.h"
#include "world/wall.h"

namespace world {

namespace {

/// The frame images the explosions play, kept hidden for the level's whole run.
constexpr int TANK_EXPLOSION_FRAMES = 9;
constexpr float TANK_EXPLOSION_SIZE = 64;
constexpr int BARREL_EXPLOSION_FRAMES = 10;
constexpr float BARREL_EXPLOSION_SIZE = 95;

// Layer a prop is drawn in; both tree kinds share one. The pointer is borrowed, as the world keeps
// the group, so addWorldGroups must have run.
engine::Group* propGroup(const LevelWorld& world, PropKind kind) {
    switch (kind) {
        case PropKind::crate:
            return world.crateGroup.get();
        case PropKind::tree:
        case PropKind::bigTree:
            return world.treeGroup.get();
        case PropKind::rock:
            return world.rockGroup.get();
        case PropKind::barrel:
            return world.barrelGroup.get();
        case PropKind::healthKit:
            return world.healthKitGroup.get();
    }
    // Reached only by a value outside the enumerators, which then goes to the crate layer.
    return world.crateGroup.get();
}

// Refills a table with images numbered from 1, so entry 0 holds "explode1.png". The old images are
// taken off first because they sit on the screen layer, not in the world group: clearing the table
// alone would leave them there.
void fillHiddenFrames(app::App& app, std::vector<engine::DisplayPtr>& table, const std::string& stem,
                      int count, float size) {
    for (const auto& old : table) {
        if (old) old->removeSelf();
    }
    table.clear();
    for (int i = 1; i <= count; ++i) {
        auto image = app.engine.newImage(&app.engine.screen(), stem + std::to_string(i) + ".png", size, size);
        image->isVisible = false;
        table.push_back(image);
    }
}

void buildDoor(app::App& app, LevelWorld& world, const ArenaFactories& factories, const DoorPlan& plan) {
    // Filled by position, so the order must match the fields of DoorOptions; orientation and side
    // are both strings, and swapping them would still compile.
    DoorOptions options{world.doorGroup.get(), plan.x,    plan.y,
                        plan.orientation,      plan.side, world.plan.levelWidth,
                        world.plan.levelHeight};
    world.door = factories.newDoor ? factories.newDoor(options) : newDoor(app, options);
}

/// A custom level has no floor art of its own: the plain background in every slot, and a wall face
/// on every wall cell (the merged bodies stay as they are; these are pictures only).
void layCustomFloor(app::App& app, LevelWorld& world) {
    for (const FloorTile& tile : world.plan.floorTiles) {
        auto image = app.engine.newImage(world.floorGroup.get(), "LevelCreate/GameBackground.png",
                                         FLOOR_TILE_WIDTH, FLOOR_TILE_HEIGHT);
        image->x = tile.x;
        image->y = tile.y;
        world.floorTiles.push_back(image);
    }
    // The faces go into the floor layer after the backgrounds, so they are drawn over them. They
    // are not added to world.floorTiles, which holds just the screen-sized tiles.
    const levels::GridCells& cells = world.desc.cells;
    const float cell = static_cast<float>(levels::CELL_SIZE);
    for (int r = 1; r <= cells.height; ++r) {
        for (int c = 1; c <= cells.width; ++c) {
            if (cells.at(r, c) != 'x') continue;
            // The faces repeat every five cells both ways: row 7, column 5 gives (6 % 5) + 1 = 2
            // and (4 % 5) + 1 = 5, so "Wall_2_5.png".
            const std::string face = "LevelCreate/Wall_" + std::to_string((r - 1) % 5 + 1) + "_" +
                                     std::to_string((c - 1) % 5 + 1) + ".png";
            auto image = app.engine.newImage(world.floorGroup.get(), face, cell, cell);
            // Rows and columns count from 1, so half a cell is subtracted to reach the centre:
            // with 10 pixel cells, column 3 is centred at 25.
            image->x = (static_cast<float>(c) - 0.5f) * cell;
            image->y = (static_cast<float>(r) - 0.5f) * cell;
        }
    }
}

/// The floor tiles, row by row; when drawing the level art, the pack's plain background in every slot.
void layFloorTiles(app::App& app, LevelWorld& world) {
    // Level-art drawing takes precedence: a custom level drawn in that mode goes through the plain
    // background path below.
    if (app.game.customLevel && !app.flags.FLAG_DRAW_LEVEL) {
        layCustomFloor(app, world);
        return;
    }
    const int pack = app.game.curlevelpack;
    // Pack 1's file carries no number; pack 3, for instance, uses "GameBackground3.png".
    const std::string background = pack == 1 ? "LevelCreate/GameBackground.png"
                                             : "LevelCreate/GameBackground" + std::to_string(pack) + ".png";
    // A level played from the editor has no floor art: its slots show the plain background.
    const bool plainFloor = app.flags.FLAG_DRAW_LEVEL || app.game.testPlay;
    for (const FloorTile& tile : world.plan.floorTiles) {
        auto image = app.engine.newImage(world.floorGroup.get(), plainFloor ? background : tile.fileName,
                                         FLOOR_TILE_WIDTH, FLOOR_TILE_HEIGHT);
        // A screen each, of which the view shows parts of up to four.
        image->drawnInPieces = !plainFloor;
        image->x = tile.x;
        image->y = tile.y;
        world.floorTiles.push_back(image);
    }
}

void addExplosionFrames(app::App& app, LevelWorld& world) {
    fillHiddenFrames(app, world.explosionTable, "explode", TANK_EXPLOSION_FRAMES, TANK_EXPLOSION_SIZE);
    fillHiddenFrames(app, world.barrelExplosionTable, "barrelExplode", BARREL_EXPLOSION_FRAMES,
                     BARREL_EXPLOSION_SIZE);
}

/// One wall piece, door, prop, player or enemy of the plan, through its factory.
void buildItem(app::App& app, LevelWorld& world, const ArenaFactories& factories, const PlanItem& item) {
    // item.index counts within the list of the item's own kind, so each case must index the list
    // that matches it.
    const LevelPlan& plan = world.plan;
    switch (item.kind) {
        case PlanItemKind::wall: {
            const WallPiecePlan& piece = plan.wallPieces[item.index];
            world.walls.push_back(newImageWall(app, *world.wallGroup, piece.left, piece.top, piece.width,
                                               piece.height, piece.imageColumn, piece.imageRow, piece.edges));
            break;
        }
        case PlanItemKind::door:
            buildDoor(app, world, factories, plan.doors[item.index]);
            break;
        case PlanItemKind::prop:
            // An empty std::function throws when called, so each optional factory is tested first
            // and its items are skipped when it is missing.
            if (factories.newProp) {
                const PropPlan& prop = plan.props[item.index];
                factories.newProp(prop.kind, {propGroup(world, prop.kind), prop.x, prop.y});
            }
            break;
        case PlanItemKind::player:
            if (factories.newPlayer) {
                const PlanPoint& at = plan.players[item.index];
                factories.newPlayer({world.playerGroup.get(), at.x, at.y});
            }
            break;
        case PlanItemKind::enemy:
            if (factories.newEnemy) {
                const EnemyPlan& enemy = plan.enemies[item.index];
                BuiltEnemy built =
                    factories.newEnemy({world.enemyGroup.get(), enemy.locs, enemy.tankNum, enemy.tankType});
                // Lives are recorded as the factory reports them, not from the plan's own figure,
                // and only for a tank that was really made.
                if (built.tank) world.builtLives.push_back(built.lives);
            }
            break;
    }
}

/// The level's enemy totals, and outside the level-art mode the hits they take.
void countEnemies(app::App& app, const LevelWorld& world) {
    // The total is added to what the counter already holds, while the alive count is set from the
    // result, so both start equal.
    app.level.numEnemiesTotal += world.plan.numEnemiesTotal;
    app.level.numEnemiesAlive = app.level.numEnemiesTotal;
    if (app.flags.FLAG_DRAW_LEVEL) return;
    // Hits are summed over no more enemies than the total: lives 1, 2, 2 with a total of 2 add 3.
    // A negative total is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number and let every entry count.
    const std::size_t counted =
        std::min(world.builtLives.size(), static_cast<std::size_t>(std::max(0, app.level.numEnemiesTotal)));
    for (std::size_t i = 0; i < counted; ++i) app.level.numHitsRequired += world.builtLives[i];
}

}  // namespace

void addWorldGroups(app::App& app, LevelWorld& world, engine::Group& parent) {
    engine::Engine& engine = app.engine;
    world.localGroup = engine.newGroup(&parent);
    // The array order is the stacking order, bottom first: the floor lies under everything and the
    // trees cover the tanks. Moving an entry changes what hides what. The array holds addresses of
    // the world's members so that one loop can fill them.
    engine::GroupPtr* layers[] = {
        &world.floorGroup, &world.wallGroup,   &world.doorGroup,  &world.healthKitGroup, &world.rockGroup,
        &world.crateGroup, &world.barrelGroup, &world.enemyGroup, &world.playerGroup,    &world.treeGroup};
    for (engine::GroupPtr* layer : layers) *layer = engine.newGroup(world.localGroup.get());
}

void layFloor(app::App& app, LevelWorld& world, std::ostream& console) {
    // The plan must be stored before the tiles are laid, since layFloorTiles reads its tile list;
    // buildArena and the camera's limits rely on it afterwards.
    world.plan =
        planLevel(world.desc, app.game.curlevelpack, app.game.curlevel, console, app.flags.FLAG_DRAW_LEVEL);
    layFloorTiles(app, world);
}

void buildArena(app::App& app, LevelWorld& world, const ArenaFactories& factories) {
    addExplosionFrames(app, world);
    // Items are built strictly in plan order, because bodies, listeners and timers come into being
    // in that order; grouping them by kind would change it.
    for (const PlanItem& item : world.plan.buildOrder) buildItem(app, world, factories, item);
    // Comes last because it sums the lives that the loop above collected in world.builtLives.
    countEnemies(app, world);
}

void buildLevelWorld(app::App& app, LevelWorld& world, engine::Group& parent, const ArenaFactories& factories,
                     std::ostream& console) {
    addWorldGroups(app, world, parent);
    layFloor(app, world, console);
    buildArena(app, world, factories);
}

}  // namespace world
