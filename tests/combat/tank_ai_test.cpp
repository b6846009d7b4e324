// Enemy tanks: types, sight tests, aiming and firing, hits and the last kill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat_arena.h"
#include "world/door.h"

namespace {

using combat_testing::CombatArena;

// Gives the time in ms of the first entry in the audio log that matches the file, or -1 when there
// is none, so callers can wait for a result of at least 0.
double firstSoundAt(CombatArena& a, const std::string& file) {
    for (const auto& r : a.rig.engine().audio().played())
        if (r.file == file) return r.timeMs;
    return -1;
}

// The cast to int lets the checks compare the count with plain signed literals.
int countNamed(const engine::Group& g, const std::string& name) {
    return static_cast<int>(CombatArena::named(g, name).size());
}

// Each case gets a new arena and the same three-point route, so the differences come from the type
// alone. Types 2 and 4 turn the route into three sensors; the others stand on its first point and
// have none.
TEST(EnemyTank, FourTypes) {
    struct Case {
        int type;
        const char* hull;
        const char* turret;
        int lives;
        const char* shell;
        bool patrols;
        std::size_t sensors;
    } cases[] = {
        {1, "tankE1.png", "turretE1.png", 1, "bulletR.png", false, 0},
        {2, "tankE1.png", "turretE1.png", 1, "bulletR.png", true, 3},
        {3, "tankE2.png", "turretE2.png", 2, "bulletB.png", false, 0},
        {4, "tankE2.png", "turretE2.png", 2, "bulletB.png", true, 3},
        {7, "tankE1.png", "turretE1.png", 1, "bulletR.png", false, 0},  // unknown types build type 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CombatArena a;
        auto e = a.enemy({{100, 100}, {200, 100}, {200, 200}}, c.type, 5);
        EXPECT_EQ(e->name, "tankAI");
        EXPECT_EQ(e->hull->file, c.hull);
        EXPECT_EQ(e->turret->file, c.turret);
        EXPECT_EQ(e->lives, c.lives);
        EXPECT_EQ(e->bullet.location, c.shell);
        // Lives tell the two shells apart: types with two lives fire a shell of damage 3 that does
        // not bounce, those with one life a bouncing shell of damage 1.
        EXPECT_EQ(e->bullet.damage, c.lives == 2 ? 3 : 1);
        EXPECT_EQ(e->bullet.bounces, c.lives == 1);
        EXPECT_EQ(e->settings.patrols, c.patrols);
        EXPECT_EQ(e->sensors.size(), c.sensors);
        EXPECT_FLOAT_EQ(e->x, 100);
        EXPECT_FLOAT_EQ(e->y, 100);
        EXPECT_EQ(e->tankNum, 5);
        // Only types 2, 3 and 4 must start with the turret at 0. Types 1 and 7 are held just to
        // the range below, which leaves out -180 because 180 is the same direction.
        if (c.type != 1 && c.type != 7) {
            EXPECT_FLOAT_EQ(e->turret->rotation, 0);
        }
        EXPECT_GE(e->turret->rotation, -179);
        EXPECT_LE(e->turret->rotation, 180);
        // Both repeating timers belong to the level.
        const auto& timers = a.app.game.levelTimers;
        EXPECT_NE(std::find(timers.begin(), timers.end(), e->fireTimerId), timers.end());
        EXPECT_NE(std::find(timers.begin(), timers.end(), e->sightTimerId), timers.end());
        if (c.patrols) {
            // Target indices count from 1 and the tank already stands on point 1, so it heads for
            // point 2 first. The sensors vector counts from 0, hence sensors[2] is the one named
            // locSensor_3.
            EXPECT_EQ(e->targetIndex, 2);
            EXPECT_EQ(e->sensors[2]->name, "locSensor_3");
            EXPECT_FLOAT_EQ(a.body(*e)->linearDamping(), combat::ENEMY_BRAKE_DAMPING);
        }
    }
}

// Sight comes before fire: the probe's result must set targetVisible, and the first shot then
// waits for the type's own time. Patrolling types fire their first shot in about half the time of
// the standing ones with the same hull.
TEST(EnemyTank, FirstShotTimedByTypeOnceAProbeHasSeenThePlayer) {
    struct Case {
        int type;
        double firstShotMs;
    } cases[] = {{1, 1990}, {2, 1000}, {3, 3990}, {4, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CombatArena a;
        a.player(260, 160);
        auto e = a.enemy({{140, 160}, {140, 100}}, c.type, 1);
        e->stopMoving = true;  // keep a patroller where it stands
        // 20 frames are 666.7 ms, so the probe is under way but has not yet crossed the 120 px to
        // the player. Five more frames, 833.3 ms in all, are enough for it to arrive.
        a.frames(20);          // the first probe flies at 600 ms
        EXPECT_FALSE(e->targetVisible);
        a.frames(5);
        EXPECT_TRUE(e->targetVisible);
        // With the 25 frames already run, the limit of 150 reaches about 5833 ms, well past the
        // latest first shot at 3990 ms. The wait ends on the frame of the sound, so just one shell
        // exists at the count below.
        a.framesUntil([&] { return firstSoundAt(a, "enemyFire.mp3") >= 0; }, 150);
        const double at = firstSoundAt(a, "enemyFire.mp3");
        // The window is one frame wide because game time moves in steps of 33.3 ms: a shot due at
        // 1990 ms may be seen only at frame 60, at 2000 ms.
        EXPECT_GE(at, c.firstShotMs - 1e-6);
        EXPECT_LT(at, c.firstShotMs + engine::FRAME_MS);
        EXPECT_EQ(countNamed(*a.enemyGroup, "bullet"), 1);
        // Aimed straight at the player, 90 degrees to the right of the hull.
        EXPECT_NEAR(e->turret->rotation, 90, 0.5);
    }
}

TEST(EnemyTank, SightIsBlockedByWallsAndCratesNotByHealthKits) {
    struct Case {
        const char* obstacle;
        bool visible;
    } cases[] = {{"none", true}, {"wall", false}, {"crate", false}, {"healthKit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obstacle);
        CombatArena a;
        a.player(380, 160);
        const std::string what = c.obstacle;
        if (what == "wall") a.wall(240, 0, 10, 320);
        if (what == "crate") combat::newCrate(a.app, {a.crateGroup.get(), 245, 158});
        if (what == "healthKit") combat::newHealthKit(a.app, a.combat, {a.healthKitGroup.get(), 245, 158});
        auto e = a.enemy({{100, 160}});
        e->targetVisible = !c.visible;  // the probe must change it
        // 30 frames are 1000 ms, which leaves the probe of 600 ms about 400 ms to cross the 280 px
        // to the player or meet the obstacle.
        a.frames(30);
        EXPECT_EQ(e->targetVisible, c.visible);
    }
}

TEST(EnemyTank, OffScreenEnemyNeitherProbesNorFiresButStillTurnsItsTurret) {
    CombatArena a(1000, 320);
    a.player(400, 160);
    auto e = a.enemy({{520, 160}, {520, 100}}, 2, 1);  // 40 px beyond the view's right edge
    e->stopMoving = true;
    e->targetVisible = true;  // stale from when it was in view
    // 40 frames are 1333 ms, beyond both the first probe at 600 ms and type 2's first shot at 1000
    // ms. The probe count is taken on every frame because a probe could come and go before a
    // single check at the end.
    for (int i = 0; i < 40; ++i) {
        a.frames(1);
        ASSERT_EQ(countNamed(*a.enemyGroup, "testBullet"), 0);
    }
    EXPECT_NEAR(e->turret->rotation, -90, 1e-3);
    EXPECT_EQ(a.sounds("enemyFire.mp3"), 0);
    EXPECT_EQ(countNamed(*a.enemyGroup, "bullet"), 0);
}

TEST(EnemyTank, WithTheNoShootingSwitchTurretsAimButNothingFires) {
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    CombatArena a(480, 320, flags);
    a.player(240, 260);
    auto sentry = a.enemy({{240, 100}});
    // 75 frames are 2500 ms, past the 1990 ms at which a type 1 would first fire. The switch
    // leaves the probes running, which is how targetVisible still becomes true.
    a.frames(75);
    EXPECT_TRUE(sentry->targetVisible);
    EXPECT_NEAR(sentry->turret->rotation, 180, 0.5);  // swept down onto the player
    EXPECT_EQ(a.sounds("enemyFire.mp3"), 0);
    EXPECT_EQ(countNamed(*a.enemyGroup, "bullet"), 0);
    EXPECT_EQ(a.app.level.lives, 3);
}

TEST(EnemyTank, SentrySweepsTheLongWayBetweenTheNumbers) {
    CombatArena a;
    // With physics paused no probe can fly into anything, so the targetVisible set by hand below
    // stays as the test needs it.
    a.app.engine.physics().pause();
    a.player(100, 170);
    auto e = a.enemy({{300, 160}}, 1);
    e->turret->rotation = 170;
    e->targetVisible = true;
    a.framesUntil([&] { return e->turretTween != 0; }, 40);                       // the tick at 1000 ms
    a.frames(15);                                                                 // 500 of the sweep's 990 ms
    const double aim = std::atan2(-200.0, -10.0) * 180 / 3.14159265358979323846;  // about −92.9
    // Straight from 170 down through 0 toward −92.9, not the short way through 180.
    EXPECT_NEAR(e->turret->rotation, 170 + (aim - 170) * 500 / 990, 1);
}

struct ShellCase {
    const char* what;
    const char* firer;
    std::optional<int> firerNum;
    int collided;
    std::optional<int> targetNum;
    bool harmed;
};

// A tankAI shell spares its target only while collided is 0 and both numbers match, and two absent
// numbers count as a match. One ricochet ends that protection, and the player's shell never has
// it.
TEST(EnemyTank, WhoseShellsHarmWhom) {
    const ShellCase cases[] = {
        {"player's shell", "tank", std::nullopt, 0, std::nullopt, true},
        {"unnumbered enemies: fresh shell counts as its own", "tankAI", std::nullopt, 0, std::nullopt, false},
        {"unnumbered enemies: ricocheted shell harms", "tankAI", std::nullopt, 1, std::nullopt, true},
        {"route enemies harm each other", "tankAI", 1, 0, 2, true},
        {"own fresh shell", "tankAI", 2, 0, 2, false},
        {"own ricocheted shell", "tankAI", 2, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CombatArena a;
        auto target = a.enemy({{240, 100}}, 1, c.targetNum);
        combat::BulletSpec spec{"bulletR.png", 5, 13, true, 100, 1};
        auto shell = combat::newBullet(a.app, *a.enemyGroup, 240, 200, 0, c.firer, c.firerNum, spec);
        // Set before any frame runs, so the shell reaches the target 100 px above as if it had
        // already bounced, with no wall needed.
        shell->collided = c.collided;
        a.frames(30);
        EXPECT_EQ(target->destroyed, c.harmed);
        EXPECT_EQ(target->lives, c.harmed ? 0 : 1);
        if (!c.harmed) {  // it rebounded: flying down again
            // The shell must still exist before its body is read. It was fired upward, which is
            // negative y, so a positive y velocity proves the rebound.
            ASSERT_FALSE(shell->isRemoved());
            EXPECT_GT(a.body(*shell)->linearVelocity().y, 0);
        }
    }
}

TEST(EnemyTank, HeavyEnemySurvivesOneHitStopsAndKeepsFiring) {
    CombatArena a;
    a.player(240, 270);
    auto e = a.enemy({{100, 100}, {400, 100}}, 4, 1);
    a.frames(30);  // turned (450 ms) and driving right at 70 px/s
    EXPECT_NEAR(a.body(*e)->linearVelocity().x, 70, 1);
    combat::BulletSpec playerShell{"bulletG.png", 5, 13, true, 100, 1};
    // Reads the tank's position at the time of the call, so both shells start 130 px to its right
    // and fly left into it, wherever it has driven or stopped.
    auto fireAt = [&] {
        combat::newBullet(a.app, *a.playerGroup, e->x + 130, e->y, 270, "tank", std::nullopt, playerShell);
    };
    fireAt();
    ASSERT_TRUE(a.framesUntil([&] { return e->lives < 2; }, 60));
    EXPECT_EQ(e->lives, 1);
    EXPECT_TRUE(e->stopMoving);
    EXPECT_FALSE(e->destroyed);
    EXPECT_FLOAT_EQ(a.body(*e)->linearDamping(), combat::ENEMY_BRAKE_DAMPING);
    EXPECT_FLOAT_EQ(a.body(*e)->angularDamping(), combat::ENEMY_BRAKE_DAMPING);
    EXPECT_EQ(a.sounds("nonFatalExplosion.mp3"), 1);

    const int shotsBefore = a.sounds("enemyFire.mp3");
    // The braking needs a few frames to bring the tank to rest; a position taken at once would
    // include the last of its roll.
    a.frames(10);
    const float stoppedX = e->x;
    // At 70 px/s these 2 seconds would carry it 140 px, so staying within 0.5 px shows that
    // stopMoving holds. They also give the fire timer time for another shot.
    a.frames(60);  // its route would take it on; it stands and goes on firing
    EXPECT_NEAR(e->x, stoppedX, 0.5);
    EXPECT_GT(a.sounds("enemyFire.mp3"), shotsBefore);

    fireAt();
    ASSERT_TRUE(a.framesUntil([&] { return e->destroyed; }, 60));
    EXPECT_EQ(e->lives, 0);
    EXPECT_EQ(a.sounds("enemyExp.mp3"), 1);
    EXPECT_EQ(a.app.level.numEnemiesAlive, 0);
}

// Calls destroyTank directly, so the counters and flags can be checked right after each kill,
// without shells or frames in between.
TEST(EnemyTank, LastKillOpensTheDoorOnce) {
    CombatArena a;
    auto leaves = world::newDoor(a.app, {a.doorGroup.get(), 245, 5, "horizontal", "top"});
    a.level.door = leaves;
    const float leafX = leaves.top->x;
    a.player(240, 200);
    auto first = a.enemy({{100, 100}});
    auto second = a.enemy({{380, 100}});

    combat::destroyTank(a.app, a.combat, *first, *a.enemyGroup);
    EXPECT_EQ(a.app.level.numEnemiesAlive, 1);
    EXPECT_FALSE(a.app.level.allEnemiesKilled);
    EXPECT_FALSE(a.app.game.paused);
    EXPECT_TRUE(first->isRemoved());
    // The fire timer must end with its tank, or it would go on ticking for an enemy that has left
    // the display.
    EXPECT_FALSE(a.rig.engine().timers().isActive(first->fireTimerId));

    combat::destroyTank(a.app, a.combat, *first, *a.enemyGroup);  // already gone: counts nothing
    EXPECT_EQ(a.app.level.numEnemiesAlive, 1);

    combat::destroyTank(a.app, a.combat, *second, *a.enemyGroup);
    EXPECT_EQ(a.app.level.numEnemiesAlive, 0);
    EXPECT_TRUE(a.app.level.allEnemiesKilled);
    EXPECT_TRUE(a.app.game.paused);  // the door's sequence holds play
    ASSERT_TRUE(a.framesUntil([&] { return !a.app.game.paused; }, 200));
    EXPECT_FLOAT_EQ(leaves.top->x, leafX + world::DOOR_SLIDE_DISTANCE);
    // Repeating the kill once the door is open must neither take the count below 0 nor pause play
    // again, as a second door sequence would.
    combat::destroyTank(a.app, a.combat, *second, *a.enemyGroup);
    EXPECT_EQ(a.app.level.numEnemiesAlive, 0);
    EXPECT_FALSE(a.app.game.paused);
}

}  // namespace
