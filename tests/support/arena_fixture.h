#pragma once
// A level's world built without the level scene: the real start-up, the real builder and physics, with
// whatever factories a test passes for props and tanks. The world lives in a scene of its own, so
// leaving the level removes it the way the level scene's group goes.

#include <memory>
#include <sstream>
#include <string>

#include "combat/level_combat.h"
#include "levels/level_desc.h"
#include "play/level_phase.h"
#include "support/game_fixture.h"
#include "world/level_builder.h"

namespace testing_support {

/// The name of the scene that holds the fixture's world.
inline constexpr const char* ARENA_SCENE = "arenaFixture";

class ArenaRig {
  public:
    /// Runs the whole start-up (levels, sounds, store) with `flags`.
    explicit ArenaRig(app::DevFlags flags = {});

    GameRig& rig() { return rig_; }
    engine::Engine& engine() { return rig_.engine(); }
    app::App& app() { return rig_.app(); }

    /// Builds pack `pack`, level `level` of the shipped level files, as the level scene would:
    /// fresh level records (lives NUM_LIVES), the world's descriptor from the level's `load` and a
    /// started stopwatch, the world in its own scene. A level built before is left first (leaveLevel).
    /// Returns the world (the same object for every build, emptied before each).
    world::LevelWorld& buildLevel(int pack, int level, const world::ArenaFactories& factories = {});
    /// The same for a descriptor of the test's own (a tiny custom grid); floor tiles are named after
    /// `pack` and `level`.
    world::LevelWorld& buildDesc(levels::LevelDesc desc, const world::ArenaFactories& factories = {},
                                 int pack = 1, int level = 1);

    world::LevelWorld& world() { return world_; }
    /// The level's combat state over world(): the factories of combatFactories(app(), combat()) fill
    /// it; its hooks are the test's to set, and stay over builds.
    combat::LevelCombat& combat() { return combat_; }
    /// What the builder printed on the console.
    std::string console() const { return console_.str(); }

    /// The level's cleanup: removes every listener in game.levelListeners, cancels game.levelTimers,
    /// removes the explosion frame sets, the joystick and the touch marker, and leaves the scene, which
    /// removes the world group with every body in it. The tanks stay in combat() until the next build.
    void leaveLevel();

    /// Runs `n` frames without drawing.
    void frames(int n) { rig_.frames(n); }

  private:
    GameRig rig_;
    world::LevelWorld world_;
    combat::LevelCombat combat_{world_};
    play::LevelPhase phase_ = play::LevelPhase::Running;
    bool built_ = false;
    std::ostringstream console_;
};

/// A level descriptor from a grid text (rows ended by line feeds) of `width` × `height` cells, without
/// the level file's rule checks, so a test may build arenas the content rules would refuse.
levels::LevelDesc descFromGrid(const std::string& diagram, int width, int height, int targetTime = 10);

}  // namespace testing_support
