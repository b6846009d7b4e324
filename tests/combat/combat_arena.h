#pragma once
// A small hand-built arena for the combat tests: the real engine, physics and combat modules, a world
// group with its ten layers and the level's combat state over it, walls where a test puts them, the
// level's sounds loaded, and the level scene's hooks counted.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/startup.h"
#include "combat/level_combat.h"
#include "combat/props.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "play/level_phase.h"
#include "support/game_fixture.h"

namespace combat_testing {

struct CombatArena {
    testing_support::GameRig rig;
    app::App& app;
    /// The arena's world: its plan has only the arena's size; its groups are the ones below.
    world::LevelWorld level;
    combat::LevelCombat combat{level};
    /// The level's phase, as the level scene keeps it: the door and the player's destruction change it.
    play::LevelPhase phase = play::LevelPhase::Running;
    engine::GroupPtr world;
    engine::GroupPtr floorGroup, wallGroup, doorGroup, healthKitGroup, rockGroup, crateGroup, barrelGroup,
        enemyGroup, playerGroup, treeGroup;
    int levelFailed = 0;
    int levelCompleted = 0;
    int flashes = 0;
    /// The lives the HUD was last told to show.
    int livesShown = app::NUM_LIVES;
    double levelFailedAtMs = -1;

    explicit CombatArena(float width = 480, float height = 320, app::DevFlags flags = {})
        : rig(flags), app(rig.app()) {
        level.plan.levelWidth = width;
        level.plan.levelHeight = height;
        app.level.lives = app::NUM_LIVES;
        world::addWorldGroups(app, level, rig.engine().sceneView());
        world = level.localGroup;
        floorGroup = level.floorGroup;
        wallGroup = level.wallGroup;
        doorGroup = level.doorGroup;
        healthKitGroup = level.healthKitGroup;
        rockGroup = level.rockGroup;
        crateGroup = level.crateGroup;
        barrelGroup = level.barrelGroup;
        enemyGroup = level.enemyGroup;
        playerGroup = level.playerGroup;
        treeGroup = level.treeGroup;
        app::loadSounds(app);
        combat.hooks.levelFailed = [this] {
            ++levelFailed;
            levelFailedAtMs = rig.engine().now();
        };
        combat.hooks.levelCompleted = [this] { ++levelCompleted; };
        play::connectPhase(app, level, combat, phase);
        combat.hooks.flashRed = [this] { ++flashes; };
        combat.hooks.livesChanged = [this] { livesShown = app.level.lives; };
        rig.engine().physics().start();
    }

    /// A static wall piece over the rectangle (left, top, w, h), arena pixels.
    engine::DisplayPtr wall(float left, float top, float w, float h) {
        auto piece = rig.engine().newRect(wallGroup.get(), w, h);
        piece->x = left + w / 2;
        piece->y = top + h / 2;
        piece->alpha = 0;
        piece->name = "wall";
        engine::ShapeDef box;
        box.kind = engine::ShapeDef::Kind::Box;
        box.width = w;
        box.height = h;
        box.friction = 0.3f;
        box.bounce = 0.2f;
        engine::BodyDef def;
        def.type = engine::BodyType::Static;
        def.shapes = {box};
        rig.engine().physics().addBody(piece, def);
        return piece;
    }

    /// A 10 px wall all round the arena.
    void border() {
        const float w = level.plan.levelWidth, h = level.plan.levelHeight;
        wall(0, 0, w, 10);
        wall(0, h - 10, w, 10);
        wall(0, 10, 10, h - 20);
        wall(w - 10, 10, 10, h - 20);
    }

    std::shared_ptr<combat::PlayerTank> player(float x, float y) {
        return combat::newTank(app, combat, combat::PlayerTankOptions{playerGroup.get(), x, y});
    }

    std::shared_ptr<combat::EnemyTank> enemy(std::vector<engine::Point> locs, int type = 1,
                                             std::optional<int> num = std::nullopt) {
        combat::EnemyTankOptions o;
        o.dispGroup = enemyGroup.get();
        o.locs = std::move(locs);
        o.tankNum = num;
        o.tankType = type;
        auto tank = combat::newTank(app, combat, o);
        ++app.level.numEnemiesTotal;
        ++app.level.numEnemiesAlive;
        app.level.numHitsRequired += tank->lives;
        return tank;
    }

    void frames(int n) { rig.frames(n); }
    /// Frames until `done` holds, at most `limit`; returns whether it did.
    template <typename F>
    bool framesUntil(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            rig.frames(1);
        }
        return done();
    }

    engine::BodyPtr body(const engine::DisplayObject& o) { return rig.engine().physics().bodyOf(&o); }

    /// How many times the effect loaded from `file` was asked to play.
    int sounds(const std::string& file) const {
        const auto& played = const_cast<testing_support::GameRig&>(rig).engine().audio().played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const engine::PlayRecord& r) { return r.file == file; }));
    }

    /// Children of `group` with the given name.
    static std::vector<engine::DisplayPtr> named(const engine::Group& group, const std::string& name) {
        std::vector<engine::DisplayPtr> out;
        for (const auto& c : group.children())
            if (c->name == name && !c->isRemoved()) out.push_back(c);
        return out;
    }
};

}  // namespace combat_testing
