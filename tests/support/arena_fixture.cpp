/*
 * Builds a level's world inside a scene of its own. buildLevel loads a descriptor and hands it to
 * buildDesc, which leaves the previous level, resets the level state, empties the world and enters
 * a scene whose function runs the real builder. The world, combat state and phase are members
 * reused by every build.
 */
#include "support/arena_fixture.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/config.h"
#include "app/time_keeper.h"
#include "combat/tank.h"
#include "levels/level_file.h"
#include "play/level_cleanup.h"
#include "play/level_scene.h"

namespace testing_support {

ArenaRig::ArenaRig(app::DevFlags flags) : rig_(flags) {
    rig_.start();
}

world::LevelWorld& ArenaRig::buildLevel(int pack, int level, const world::ArenaFactories& factories) {
    std::optional<levels::LevelDesc> desc = app().game.levels[pack][level].load();
    if (!desc) {
        ADD_FAILURE() << "pack " << pack << " level " << level << " cannot be loaded";
        // ADD_FAILURE does not stop the test, so an empty grid stands in and a world can still be
        // returned.
        desc = descFromGrid("", 48, 32);
    }
    return buildDesc(std::move(*desc), factories, pack, level);
}

world::LevelWorld& ArenaRig::buildDesc(levels::LevelDesc desc, const world::ArenaFactories& factories,
                                       int pack, int level) {
    app::App& a = app();
    // The cleanup needs the old world and player, so it comes before they are replaced. built_
    // stays true after leaveLevel, so the cleanup may run twice in a row.
    if (built_) leaveLevel();
    a.game.curlevelpack = pack;
    a.game.curlevel = level;
    play::resetLevelState(a, phase_);

    // Assigned in place, because combat_ was constructed on this object and callers hold
    // references to it.
    world_ = world::LevelWorld{};
    play::connectPhase(a, world_, combat_, phase_);
    world_.desc = std::move(desc);
    world_.timeKeeper = std::make_unique<app::TimeKeeper>(engine());
    world_.timeKeeper->start();
    combat_.player.reset();
    combat_.enemies.clear();
    // `factories` is captured by copy, since the scene's function can outlive a caller's
    // temporary.
    engine().scenes().define(ARENA_SCENE, [this, factories] {
        auto group = std::make_shared<engine::Group>();
        world::buildLevelWorld(app(), world_, *group, factories, console_);
        return group;
    });
    engine().scenes().gotoScene(ARENA_SCENE, engine::SceneEffect::None);
    built_ = true;
    return world_;
}

void ArenaRig::leaveLevel() {
    play::removeLevelListeners(app());
    play::removeExplosionFrames(world_);
    play::removeTouchControls(combat_.player.get());
    engine().scenes().gotoScene("menu", engine::SceneEffect::None);
}

levels::LevelDesc descFromGrid(const std::string& diagram, int width, int height, int targetTime) {
    levels::LevelDesc desc;
    desc.diagram = diagram;
    desc.diagramWidth = width;
    desc.diagramHeight = height;
    desc.targetTime = targetTime;
    levels::readGrids(desc);
    return desc;
}

}  // namespace testing_support
