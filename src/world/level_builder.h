#pragma once
// The level builder: turns the current level's descriptor (game.curlevelDesc) into an arena inside the
// world group: floor tiles, the hidden explosion frame sets, the wall pieces, and the door, props,
// player and enemies through the factories it is given (props and tanks belong to the combat layer).

#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/display_object.h"
#include "world/door.h"
#include "world/level_plan.h"

namespace app {
struct App;
}

namespace world {

/// Options of the prop factories: the prop's layer and the centre of its cell, arena content pixels.
struct PropOptions {
    engine::Group* dispGroup = nullptr;
    float x = 0;
    float y = 0;
};

/// Options of the player's tank factory: playerGroup and the "p" cell's top-left corner.
struct PlayerOptions {
    engine::Group* dispGroup = nullptr;
    float x = 0;
    float y = 0;
};

/// Options of the enemy tank factory.
struct EnemyOptions {
    /// enemyGroup.
    engine::Group* dispGroup = nullptr;
    /// The route at cell top-left corners: locs[0] is waypoint 1, where the tank starts.
    std::vector<PlanPoint> locs;
    /// The route enemy id; none for enemies placed by "e" and "E".
    std::optional<int> tankNum;
    /// 1 to 4.
    int tankType = 1;
};

/// What the enemy factory hands back: the tank, and its lives at creation (added into
/// level.numHitsRequired).
struct BuiltEnemy {
    engine::DisplayPtr tank;
    int lives = 0;
};

/// The factories the builder calls. An empty factory builds nothing of its kind, except `newDoor`,
/// for which the world's own newDoor is used.
struct ArenaFactories {
    std::function<DoorLeaves(const DoorOptions&)> newDoor;
    /// One call per prop cell: newCrate, newTree, newBigTree, newRock, newBarrel or newHealthKit by kind.
    std::function<void(PropKind, const PropOptions&)> newProp;
    /// The player's newTank; the result is appended to game.curlevelDesc.players.
    std::function<engine::DisplayPtr(const PlayerOptions&)> newPlayer;
    /// The enemies' newTank; the tank is appended to game.curlevelDesc.enemies.
    std::function<BuiltEnemy(const EnemyOptions&)> newEnemy;
};

/// The world of a running level, kept by the level scene: the world group `localGroup` with its ten
/// layers (bottom to top), what the builder laid into them and the plan it followed. The groups live
/// as long as the group that holds `localGroup` (the level scene's group).
struct LevelWorld {
    engine::GroupPtr localGroup;
    engine::GroupPtr floorGroup;
    engine::GroupPtr wallGroup;
    engine::GroupPtr doorGroup;
    engine::GroupPtr healthKitGroup;
    engine::GroupPtr rockGroup;
    engine::GroupPtr crateGroup;
    engine::GroupPtr barrelGroup;
    engine::GroupPtr enemyGroup;
    engine::GroupPtr playerGroup;
    engine::GroupPtr treeGroup;
    /// Floor tiles in laying order (the plain backgrounds when drawing the level art).
    std::vector<engine::DisplayPtr> floorTiles;
    /// The builder's reading of the level (set by layFloor).
    LevelPlan plan;
    /// Lives at creation of each enemy built, in the order of game.curlevelDesc.enemies.
    std::vector<int> builtLives;
};

/// Creates `localGroup` at (0, 0) inside `parent` with its ten empty layers, and records it as
/// game.localGroup for the camera.
LevelWorld newLevelWorld(app::App& app, engine::Group& parent);

/// Builder steps 1 and 2: plans game.curlevelDesc of pack game.curlevelpack, level game.curlevel into
/// `world.plan` (from the grids read with the level; the descriptor is left as it is) and lays the floor
/// tiles "pack_{P}_level_{L}_{i}_{j}.jpg" (480 × 320 each) into floorGroup; when drawing the level art
/// the slots show "LevelCreate/GameBackground.png" (pack 1) or "LevelCreate/GameBackground{P}.png".
/// A door cell on no edge prints "ERROR: Door must be on the edge of the level" on `console`.
/// game.curlevelDesc must be set.
void layFloor(app::App& app, LevelWorld& world, std::ostream& console);

/// Builder steps 3 to 6, after layFloor: the hidden explosion frame sets (level.explosionTable: 9 images
/// "explode{i}.png" 64 × 64; level.barrelExplosionTable: 10 images "barrelExplode{i}.png" 95 × 95; on the
/// screen layer, outside the world group, removed by the level's cleanup), then in the plan's build order
/// the wall pieces (game.curlevelDesc.walls), the door (level.topDoor, level.bottomDoor), the props, the
/// player (players) and the enemies (enemies); finally the level counters numEnemiesTotal,
/// numEnemiesAlive and, outside the level-art mode, numHitsRequired (added to the values the level
/// scene reset).
void buildArena(app::App& app, LevelWorld& world, const ArenaFactories& factories);

/// Everything at once, for callers without a HUD to put between the steps (tests, benchmarks):
/// newLevelWorld, layFloor and buildArena.
LevelWorld buildLevelWorld(app::App& app, engine::Group& parent, const ArenaFactories& factories,
                           std::ostream& console);

}  // namespace world
