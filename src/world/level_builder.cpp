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
    return world.crateGroup.get();
}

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
    DoorOptions options{world.doorGroup.get(), plan.x,    plan.y,
                        plan.orientation,      plan.side, world.plan.levelWidth,
                        world.plan.levelHeight};
    world.door = factories.newDoor ? factories.newDoor(options) : newDoor(app, options);
}

}  // namespace

void addWorldGroups(app::App& app, LevelWorld& world, engine::Group& parent) {
    engine::Engine& engine = app.engine;
    world.localGroup = engine.newGroup(&parent);
    engine::GroupPtr* layers[] = {
        &world.floorGroup, &world.wallGroup,   &world.doorGroup,  &world.healthKitGroup, &world.rockGroup,
        &world.crateGroup, &world.barrelGroup, &world.enemyGroup, &world.playerGroup,    &world.treeGroup};
    for (engine::GroupPtr* layer : layers) *layer = engine.newGroup(world.localGroup.get());
}

void layFloor(app::App& app, LevelWorld& world, std::ostream& console) {
    const levels::LevelDesc& desc = world.desc;
    const int pack = app.game.curlevelpack;
    const bool drawingArt = app.flags.FLAG_DRAW_LEVEL;
    world.plan = planLevel(desc, pack, app.game.curlevel, console, drawingArt);

    // 2. Floor tiles, row by row.
    const std::string background = pack == 1 ? "LevelCreate/GameBackground.png"
                                             : "LevelCreate/GameBackground" + std::to_string(pack) + ".png";
    for (const FloorTile& tile : world.plan.floorTiles) {
        auto image = app.engine.newImage(world.floorGroup.get(), drawingArt ? background : tile.fileName,
                                         FLOOR_TILE_WIDTH, FLOOR_TILE_HEIGHT);
        image->x = tile.x;
        image->y = tile.y;
        world.floorTiles.push_back(image);
    }
}

void buildArena(app::App& app, LevelWorld& world, const ArenaFactories& factories) {
    const LevelPlan& plan = world.plan;

    // 3. The hidden explosion frame sets.
    fillHiddenFrames(app, world.explosionTable, "explode", TANK_EXPLOSION_FRAMES, TANK_EXPLOSION_SIZE);
    fillHiddenFrames(app, world.barrelExplosionTable, "barrelExplode", BARREL_EXPLOSION_FRAMES,
                     BARREL_EXPLOSION_SIZE);

    // 4. and 5. The scan, in grid reading order.
    for (const PlanItem& item : plan.buildOrder) {
        switch (item.kind) {
            case PlanItemKind::wall: {
                const WallPiecePlan& piece = plan.wallPieces[item.index];
                world.walls.push_back(newImageWall(app, *world.wallGroup, piece.left, piece.top, piece.width,
                                                   piece.height, piece.imageColumn, piece.imageRow,
                                                   piece.edges));
                break;
            }
            case PlanItemKind::door:
                buildDoor(app, world, factories, plan.doors[item.index]);
                break;
            case PlanItemKind::prop:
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
                    BuiltEnemy built = factories.newEnemy(
                        {world.enemyGroup.get(), enemy.locs, enemy.tankNum, enemy.tankType});
                    if (built.tank) world.builtLives.push_back(built.lives);
                }
                break;
        }
    }

    // 6. Enemy totals.
    app.level.numEnemiesTotal += plan.numEnemiesTotal;
    app.level.numEnemiesAlive = app.level.numEnemiesTotal;
    if (!app.flags.FLAG_DRAW_LEVEL) {
        const std::size_t counted = std::min(
            world.builtLives.size(), static_cast<std::size_t>(std::max(0, app.level.numEnemiesTotal)));
        for (std::size_t i = 0; i < counted; ++i) app.level.numHitsRequired += world.builtLives[i];
    }
}

void buildLevelWorld(app::App& app, LevelWorld& world, engine::Group& parent, const ArenaFactories& factories,
                     std::ostream& console) {
    addWorldGroups(app, world, parent);
    layFloor(app, world, console);
    buildArena(app, world, factories);
}

}  // namespace world
