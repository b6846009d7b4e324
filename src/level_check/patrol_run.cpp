/*
 * Builds a level into a running App, steps the engine frame by frame and reports how its
 * patrollers fared. Arrivals are not measured by position: runPatrols compares a tank's
 * targetIndex with the one seen a frame earlier. After the last frame it decides who is still
 * moving, and for those standing it looks up the nearest tank or prop.
 */
#include "level_check/patrol_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/app.h"
#include "app/time_keeper.h"
#include "combat/arena_factories.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "play/level_scene.h"
#include "world/level_builder.h"

namespace patrol_check {

namespace {

constexpr const char* PATROL_SCENE = "patrolCheck";

/// The level of a patrol run, kept by its scene for as long as the arena may act.
struct PatrolLevel {
    // Declared before combat, which is constructed from it.
    world::LevelWorld world;
    combat::LevelCombat combat{world};
    play::LevelPhase phase = play::LevelPhase::Running;
};

// Shares ownership of the tank, so one removed during the run can still be asked about at the end.
struct Watched {
    std::shared_ptr<combat::EnemyTank> tank;
    int lastTarget = 0;
    PatrollerRun run;
};

// A patroller drives at its type's speed; one braked by a contact slows to a standstill within a
// fraction of a second, so half that speed tells the two apart.
bool driving(app::App& app, const combat::EnemyTank& tank) {
    // A tank without a physics body counts as standing. With a type speed of 3, anything from 1.5
    // up counts as driving, whatever its direction.
    auto body = app.engine.physics().bodyOf(&tank);
    if (!body) return false;
    const engine::Point v = body->linearVelocity();
    return std::hypot(v.x, v.y) >= 0.5 * tank.settings.speed;
}

// Needs run.at to be set already. An empty name means nothing is noted yet, so the initial
// distance of 0 is not mistaken for a very near neighbour.
void noteNearest(PatrollerRun& run, const std::string& what, const engine::DisplayObject& other) {
    const double d = std::hypot(other.x - run.at.x, other.y - run.at.y);
    if (run.nearest.empty() || d < run.nearestDistance) {
        run.nearest = what;
        run.nearestDistance = d;
    }
}

void findNearest(const PatrolLevel& level, const combat::EnemyTank& self, PatrollerRun& run) {
    const world::LevelWorld& arena = level.world;
    for (const auto& enemy : level.combat.enemies) {
        // Without leaving the tank itself out, it would be its own nearest neighbour at distance
        // 0.
        if (!enemy || enemy.get() == &self) continue;
        noteNearest(run, enemy->tankNum ? "enemy " + std::to_string(*enemy->tankNum) : "sentry", *enemy);
    }
    for (const auto* group : {arena.crateGroup.get(), arena.barrelGroup.get()})
        for (const auto& prop : group->children())
            if (prop->name == "crate" || prop->name == "barrel") noteNearest(run, prop->name, *prop);
    if (const auto& player = level.combat.player) noteNearest(run, "player", *player);
}

}  // namespace

int PatrollerRun::leastVisits() const {
    // A run without waypoints gives 0, which also makes keepsPatrolling false; min_element on an
    // empty list would have nothing to point at.
    return visits.empty() ? 0 : *std::min_element(visits.begin(), visits.end());
}

bool PatrollerRun::keepsPatrolling() const {
    return moving && leastVisits() >= MIN_WAYPOINT_VISITS;
}

std::vector<PatrollerRun> runPatrols(app::App& app, levels::LevelDesc desc, int pack, int level, int frames,
                                     std::ostream& console) {
    // The level scene's reset of the records, then the world in a scene of its own.
    app.game.curlevelpack = pack;
    app.game.curlevel = level;
    auto built = std::make_shared<PatrolLevel>();
    play::resetLevelState(app, built->phase);
    play::connectPhase(app, built->world, built->combat, built->phase);
    built->world.desc = std::move(desc);
    built->world.timeKeeper = std::make_unique<app::TimeKeeper>(app.engine);
    built->world.timeKeeper->start();

    const world::ArenaFactories factories = combat::combatFactories(app, built->combat);
    // The scene keeps this function after runPatrols returns. It shares ownership of the level
    // through built, but holds app and console by reference, so both must outlive any later build
    // of the scene.
    app.engine.scenes().define(PATROL_SCENE, [&app, built, factories, &console] {
        auto group = std::make_shared<engine::Group>();
        world::buildLevelWorld(app, built->world, *group, factories, console);
        return group;
    });
    app.engine.scenes().gotoScene(PATROL_SCENE, engine::SceneEffect::None);

    std::vector<Watched> watched;
    for (const auto& enemy : built->combat.enemies) {
        // With fewer than two waypoints the target has nowhere to move on to, so such enemies are
        // left out of the result altogether.
        if (!enemy || !enemy->settings.patrols || enemy->locs.size() < 2) continue;
        Watched w{enemy, enemy->targetIndex, {}};
        w.run.tankNum = enemy->tankNum.value_or(0);
        w.run.tankType = enemy->settings.type;
        w.run.visits.assign(enemy->locs.size(), 0);
        watched.push_back(std::move(w));
    }
    for (int f = 0; f < frames; ++f) {
        app.engine.step(false);
        for (Watched& w : watched) {
            // The target moves on exactly when the tank reaches it.
            if (w.tank->targetIndex == w.lastTarget) continue;
            // Targets count from 1 and visits from 0: when the target changes from 2 to 3,
            // visits[1] goes up. The target a tank starts with counts only once it is reached.
            ++w.run.visits[static_cast<std::size_t>(w.lastTarget - 1)];
            w.lastTarget = w.tank->targetIndex;
        }
    }

    std::vector<PatrollerRun> runs;
    for (Watched& w : watched) {
        const combat::EnemyTank& tank = *w.tank;
        w.run.at = {tank.x, tank.y};
        // A tank turning on a waypoint has no driving speed, so a turn in progress counts as
        // moving too.
        w.run.moving = !tank.isRemoved() && !tank.stopMoving && (tank.turnTween != 0 || driving(app, tank));
        if (!w.run.moving) findNearest(*built, tank, w.run);
        runs.push_back(std::move(w.run));
    }
    return runs;
}

}  // namespace patrol_check
