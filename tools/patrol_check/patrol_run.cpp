/*
 * Plays one level for a given number of engine steps and reports, for each patrolling enemy, how
 * often it reached each waypoint and whether it is still moving at the end. runPatrols resets the
 * game and level records, builds the world in its own scene, then compares each tank's target
 * index after every step to count visits. Once the steps are over it judges movement, and for a
 * tank that stands it looks up the nearest object as the likely obstacle.
 */
#include "patrol_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/app.h"
#include "combat/arena_factories.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "world/level_builder.h"

namespace patrol_check {

namespace {

constexpr const char* PATROL_SCENE = "patrolCheck";

// Shares ownership of the tank, so its state can still be read after the run even if the game has
// dropped it. lastTarget is the 1-based waypoint the tank was heading for at the previous step.
struct Watched {
    std::shared_ptr<combat::EnemyTank> tank;
    int lastTarget = 0;
    PatrollerRun run;
};

// A patroller drives at its type's speed; one braked by a contact slows to a standstill within a
// fraction of a second, so half that speed tells the two apart.
bool driving(app::App& app, const combat::EnemyTank& tank) {
    // A tank without a physics body has no velocity to read and counts as not driving.
    auto body = app.engine.physics().bodyOf(&tank);
    if (!body) return false;
    const engine::Point v = body->linearVelocity();
    return std::hypot(v.x, v.y) >= 0.5 * tank.settings.speed;
}

// Needs run.at to be set already. An empty name means nothing is noted yet, and on equal distances
// the first one noted stays.
void noteNearest(PatrollerRun& run, const std::string& what, const engine::DisplayObject& other) {
    const double d = std::hypot(other.x - run.at.x, other.y - run.at.y);
    if (run.nearest.empty() || d < run.nearestDistance) {
        run.nearest = what;
        run.nearestDistance = d;
    }
}

void findNearest(app::App& app, const world::LevelWorld& arena, const combat::EnemyTank& self,
                 PatrollerRun& run) {
    for (const auto& e : app.game.curlevelDesc->enemies) {
        auto enemy = std::dynamic_pointer_cast<combat::EnemyTank>(e);
        if (!enemy || enemy.get() == &self) continue;
        noteNearest(run, enemy->tankNum ? "enemy " + std::to_string(*enemy->tankNum) : "sentry", *enemy);
    }
    for (const auto* group : {arena.crateGroup.get(), arena.barrelGroup.get()})
        for (const auto& prop : group->children())
            if (prop->name == "crate" || prop->name == "barrel") noteNearest(run, prop->name, *prop);
    if (auto player = combat::playerTank(app)) noteNearest(run, "player", *player);
}

}  // namespace

// The least visited waypoint decides: visits of 3, 1 and 2 give 1. No waypoints give 0, as there
// is no minimum to dereference.
int PatrollerRun::leastVisits() const {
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
    app.game.ended = false;
    app.game.paused = false;
    app.game.x = 0;
    app.game.y = 0;
    app.level = app::LevelRecord{};
    app.level.lives = app::NUM_LIVES;
    app.level.timeKeeper = std::make_unique<app::TimeKeeper>(app.engine);
    app.level.timeKeeper->start();
    app.levelScore = app::LevelScoreRecord{};
    app.game.curlevelDesc = std::move(desc);
    if (!app.engine.physics().isRunning()) app.engine.physics().resume();

    // Shared with the scene's builder, which fills it on entry; findNearest reads its groups after
    // the run.
    auto arena = std::make_shared<world::LevelWorld>();
    const world::ArenaFactories factories = combat::combatFactories(app);
    app.engine.scenes().define(PATROL_SCENE, [&app, arena, factories, &console] {
        auto group = std::make_shared<engine::Group>();
        *arena = world::buildLevelWorld(app, *group, factories, console);
        return group;
    });
    app.engine.scenes().gotoScene(PATROL_SCENE, engine::SceneEffect::None);

    std::vector<Watched> watched;
    for (const auto& e : app.game.curlevelDesc->enemies) {
        auto enemy = std::dynamic_pointer_cast<combat::EnemyTank>(e);
        // A patrol needs at least two waypoints to move between; other enemies are left out of the
        // result.
        if (!enemy || !enemy->settings.patrols || enemy->locs.size() < 2) continue;
        // Starting from the tank's current target keeps its initial heading from counting as a
        // visit.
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
            // The visit belongs to the waypoint just left behind: when the target goes from 2 to
            // 3, visits[1] goes up.
            ++w.run.visits[static_cast<std::size_t>(w.lastTarget - 1)];
            w.lastTarget = w.tank->targetIndex;
        }
    }

    std::vector<PatrollerRun> runs;
    for (Watched& w : watched) {
        const combat::EnemyTank& tank = *w.tank;
        w.run.at = {tank.x, tank.y};
        // A turning tank may have no speed, so a running turn counts as moving; removal or
        // stopMoving overrules both.
        w.run.moving = !tank.isRemoved() && !tank.stopMoving && (tank.turnTween != 0 || driving(app, tank));
        if (!w.run.moving) findNearest(app, *arena, tank, w.run);
        runs.push_back(std::move(w.run));
    }
    return runs;
}

}  // namespace patrol_check
