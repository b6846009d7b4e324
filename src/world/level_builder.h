#pragma once
// The level builder: turns the current level's descriptor into an arena inside the world group: floor
// tiles, the hidden explosion frame sets, the wall pieces, and the door, props, player and enemies
// through the factories it is given (props and tanks belong to the combat layer, which keeps them).

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/time_keeper.h"
#include "engine/display_object.h"
#include "levels/level_desc.h"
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

/// What the enemy factory hands back: the tank (null when it built none), and its lives at creation
/// (added into level.numHitsRequired).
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
    /// The player's newTank; whoever makes the tank keeps it.
    std::function<void(const PlayerOptions&)> newPlayer;
    /// The enemies' newTank; whoever makes the tank keeps it.
    std::function<BuiltEnemy(const EnemyOptions&)> newEnemy;
};

/// The world of a running level, kept by the level's session: the descriptor it is built from, the
/// world group `localGroup` with its ten layers (bottom to top), what the builder laid into them and
/// the plan it followed, and the level's stopwatch. The display objects live as long as the group
/// that holds `localGroup` (the level scene's group).
struct LevelWorld;

/// The door's sequence halts play and lets it run again; the level's phase, kept above the world,
/// decides what that means for the shared flags.
struct PhaseRequests {
    std::function<void(app::App&, LevelWorld&)> doorSequenceBegins;
    std::function<void(app::App&, LevelWorld&)> doorSequenceEnds;
};

struct LevelWorld {
    /// The level as its file describes it; set before layFloor.
    levels::LevelDesc desc;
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
    /// The builder's reading of the level (set by layFloor); its levelWidth and levelHeight are the
    /// arena's size, which the camera and the door keep to.
    LevelPlan plan;
    /// Wall bodies in build order.
    std::vector<engine::DisplayPtr> walls;
    /// The exit door's leaves `topDoor` and `bottomDoor`; null without a door.
    DoorLeaves door;
    /// The hidden explosion frame sets `explosionTable` and `barrelExplosionTable`, on the screen
    /// layer outside the world group (so the level's cleanup removes them).
    std::vector<engine::DisplayPtr> explosionTable;
    std::vector<engine::DisplayPtr> barrelExplosionTable;
    /// Lives at creation of each enemy built, in build order.
    std::vector<int> builtLives;
    /// The level's stopwatch `timeKeeper`, started when the level is built; null once the level's
    /// cleanup forgot it.
    std::unique_ptr<app::TimeKeeper> timeKeeper;
    /// The level's phase changes the door asks for; the play layer fills them in, and an empty one
    /// does nothing.
    PhaseRequests phaseRequests;
};

/// Creates `localGroup` at (0, 0) inside `parent` with its ten empty layers, in `world`.
void addWorldGroups(app::App& app, LevelWorld& world, engine::Group& parent);

/// Plans `world.desc` of pack game.curlevelpack, level game.curlevel into `world.plan` (from the grids
/// read with the level; the descriptor is left as it is) and lays the floor tiles
/// "pack_{P}_level_{L}_{i}_{j}.jpg" (480 × 320 each) into floorGroup; when drawing the level art the
/// slots show "LevelCreate/GameBackground.png" (pack 1) or "LevelCreate/GameBackground{P}.png". A door
/// cell on no edge prints "ERROR: Door must be on the edge of the level" on `console`.
void layFloor(app::App& app, LevelWorld& world, std::ostream& console);

/// After layFloor: the hidden explosion frame sets (explosionTable: 9 images "explode{i}.png" 64 × 64;
/// barrelExplosionTable: 10 images "barrelExplode{i}.png" 95 × 95), then in the plan's build order the
/// wall pieces, the door, the props, the player and the enemies; finally the level counters
/// numEnemiesTotal, numEnemiesAlive and, outside the level-art mode, numHitsRequired (added to the
/// values the level's reset left).
void buildArena(app::App& app, LevelWorld& world, const ArenaFactories& factories);

/// Everything at once, for callers without a HUD to put between the steps (tests, benchmarks, tools):
/// addWorldGroups, layFloor and buildArena, into `world` whose desc is set.
void buildLevelWorld(app::App& app, LevelWorld& world, engine::Group& parent, const ArenaFactories& factories,
                     std::ostream& console);

}  // namespace world
