// A barrel set off by the player's shell in a shipped pack 2 level, built by the real builder through the
// combat factories: the blast takes out the heavy enemy parked beside it.
//
// Pack 2, level 2: a barrel (cell centre 535, 45) stands 35 px left of the heavy sentry "E" (570, 40)
// that guards the door room; with two lives a single shell could never destroy it, only the blast can.
// The player is put down at (470, 85), 76 px below and left of the barrel, out of the blast's 55 px and
// with open floor between, and fires with a real tap on the barrel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/arena_factories.h"
#include "combat/props.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "support/arena_fixture.h"
#include "world/camera.h"

namespace {

constexpr float BARREL_X = 535, BARREL_Y = 45;
constexpr float HEAVY_X = 570, HEAVY_Y = 40;
constexpr float FIRING_X = 470, FIRING_Y = 85;

struct BarrelLevel : ::testing::Test {
    testing_support::ArenaRig arena;
    app::App& app = arena.app();
    int failed = 0;
    std::shared_ptr<combat::PlayerTank> tank;

    void SetUp() override {
        arena.combat().hooks.levelCompleted = [] {};
        arena.combat().hooks.levelFailed = [this] { ++failed; };
        arena.combat().hooks.flashRed = [] {};
        arena.buildLevel(2, 2, combat::combatFactories(app, arena.combat()));
        arena.frames(1);
        tank = arena.combat().player;
    }

    std::shared_ptr<combat::EnemyTank> enemyAt(float x, float y) {
        for (const auto& enemy : arena.combat().enemies) {
            if (enemy->x == x && enemy->y == y) return enemy;
        }
        return nullptr;
    }
    std::shared_ptr<combat::Barrel> barrelAt(float x, float y) {
        for (const auto& child : arena.world().barrelGroup->children()) {
            auto barrel = std::dynamic_pointer_cast<combat::Barrel>(child);
            if (barrel && std::hypot(barrel->x - x, barrel->y - y) < 1) return barrel;
        }
        return nullptr;
    }
    /// Taps at an arena point, through the camera's current offset.
    void tapArena(float x, float y) { arena.rig().tap(x + app.game.x, y + app.game.y); }
};

TEST_F(BarrelLevel, ShellOnTheBarrelDestroysTheHeavyEnemyBesideIt) {
    ASSERT_TRUE(tank);
    auto barrel = barrelAt(BARREL_X, BARREL_Y);
    auto heavy = enemyAt(HEAVY_X, HEAVY_Y);
    ASSERT_TRUE(barrel);
    ASSERT_TRUE(heavy);
    ASSERT_EQ(heavy->lives, 2);
    ASSERT_LE(std::hypot(heavy->x - barrel->x, heavy->y - barrel->y), combat::BARREL_BLAST_RADIUS);
    // Everyone else is well outside the blast and must come through it.
    std::vector<std::shared_ptr<combat::EnemyTank>> bystanders;
    for (const auto& enemy : arena.combat().enemies) {
        if (enemy != heavy) bystanders.push_back(enemy);
    }
    const int enemiesBefore = app.level.numEnemiesAlive;

    tank->x = FIRING_X;
    tank->y = FIRING_Y;
    arena.frames(3);  // the body follows
    // The barrel stands beyond the first screen: the camera goes to the tank as the level scene's follower
    // would, or the shell would leave the view, and be gone, at once.
    world::moveCamera(app, arena.world(), *tank);
    ASSERT_NEAR(tank->x, FIRING_X, 1);
    ASSERT_NEAR(tank->y, FIRING_Y, 1);

    tapArena(barrel->x, barrel->y);
    ASSERT_EQ(app.levelScore.bulletsShot, 1);

    // At 100 px/s the shell needs well under a second for the 76 px.
    int framesToBlast = 0;
    while (!barrel->isRemoved() && framesToBlast < 60) {
        ASSERT_FALSE(heavy->destroyed) << "destroyed before the barrel went off";
        arena.frames(1);
        ++framesToBlast;
    }
    ASSERT_TRUE(barrel->isRemoved()) << "the shell never set the barrel off";
    EXPECT_TRUE(barrel->exploded);
    // Destroyed in the frame the barrel went off, by the blast: all its lives gone at once.
    EXPECT_TRUE(heavy->destroyed);
    EXPECT_EQ(heavy->lives, 0);
    EXPECT_EQ(app.level.numEnemiesAlive, enemiesBefore - 1);
    EXPECT_EQ(app.levelScore.bulletsShot, 1);

    arena.frames(30);
    EXPECT_TRUE(heavy->isRemoved());
    for (const auto& enemy : bystanders) EXPECT_FALSE(enemy->destroyed) << enemy->x << ", " << enemy->y;
    EXPECT_FALSE(tank->destroyed);
    EXPECT_EQ(failed, 0);
}

}  // namespace
