// Shells hitting the player's tank, and its destruction.

#include <gtest/gtest.h>

#include "combat_arena.h"

namespace {

using combat_testing::CombatArena;

// Puts one player tank at (240, 160) and sends shells at it, then reads the results from the app's
// lives and the counters of the base arena. The base class is built before the member initialiser
// runs, so player() can already be called there. Each test makes its own arena and steps frames by
// hand. Nothing moves or hits between those steps, so a shell must be followed by enough frames to
// reach the hull.
struct HitArena : CombatArena {
    std::shared_ptr<combat::PlayerTank> tank = player(240, 160);
    /// A shell fired from (240, 60) straight down at the tank.
    std::shared_ptr<combat::Bullet> shellFromAbove(const std::string& firer, std::optional<int> num,
                                                   int damage) {
        combat::BulletSpec spec{"bulletR.png", 5, 13, true, 100, damage};
        return combat::newBullet(app, *enemyGroup, 240, 60, 180, firer, num, spec);
    }
};

TEST(PlayerHit, ShellsCostLivesByWhoFiredThemAndTheirDamage) {
    struct Case {
        const char* what;
        const char* firer;
        std::optional<int> num;
        int damage;
        int livesLeft;
        int flashes;
    } cases[] = {
        {"enemy light shell", "tankAI", std::nullopt, 1, 2, 1},
        {"numbered enemy shell", "tankAI", 3, 1, 2, 1},
        {"own shell before its bounce", "tank", std::nullopt, 1, 3, 0},
        {"heavy shell takes all three lives", "tankAI", 4, 3, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HitArena a;
        // The pointer is kept so that the shell can still be asked whether it was removed after
        // the hit.
        auto shell = a.shellFromAbove(c.firer, c.num, c.damage);
        a.frames(25);  // it meets the hull after about 19 frames
        EXPECT_EQ(a.app.level.lives, c.livesLeft);
        EXPECT_EQ(a.livesShown, c.livesLeft);
        EXPECT_EQ(a.flashes, c.flashes);
        const bool hurt = c.livesLeft < 3;
        EXPECT_EQ(shell->isRemoved(), hurt);
        // The non-fatal sound belongs to a hit the tank survives: 3 lives to 2 plays it once,
        // while 3 to 0 does not.
        EXPECT_EQ(a.sounds("nonFatalExplosion.mp3"), hurt && c.livesLeft > 0 ? 1 : 0);
        EXPECT_EQ(a.tank->destroyed, c.livesLeft == 0);
        if (hurt) {  // the hit flash at scale 2 where the shell struck
            bool bigFlash = false;
            // The flash is searched for in the group that was handed to newBullet, and must still
            // be there when the 25 frames end.
            for (const auto& o : a.enemyGroup->children())
                if (auto img = std::dynamic_pointer_cast<engine::Image>(o))
                    bigFlash |= img->file == "bulletFire.png" && img->xScale == 2;
            EXPECT_TRUE(bigFlash);
        }
    }
}

TEST(PlayerHit, OwnShellHurtsAfterItsRicochet) {
    HitArena a;
    a.wall(0, 0, 480, 10);
    a.tank->x = 240;
    a.tank->y = 100;
    a.frames(1);
    a.rig.tap(240, 20);  // straight up at the wall; it comes back down onto the tank
    ASSERT_EQ(a.app.levelScore.bulletsShot, 1);
    // Waiting stops at the first life lost, so the checks below see exactly one hit.
    ASSERT_TRUE(a.framesUntil([&] { return a.app.level.lives < 3; }, 90));
    EXPECT_EQ(a.app.level.lives, 2);
    EXPECT_EQ(a.flashes, 1);
}

TEST(PlayerHit, LastLifeLostExplodesAndFailsTheLevelOnlyAfterTheExplosion) {
    HitArena a;
    auto shell = a.shellFromAbove("tankAI", 1, 3);
    ASSERT_TRUE(a.framesUntil([&] { return a.tank->destroyed; }, 40));
    // The wait ends in the frame that destroys the tank, so this clock reading marks the hit.
    const double hitAt = a.rig.engine().now();
    EXPECT_TRUE(a.app.game.ended);
    EXPECT_TRUE(a.app.game.paused);
    EXPECT_TRUE(a.app.game.delayingLevelFailed);
    EXPECT_TRUE(a.tank->isRemoved());
    EXPECT_EQ(a.body(*a.tank), nullptr);
    EXPECT_EQ(a.livesShown, 0);
    EXPECT_EQ(a.sounds("playerExp.mp3"), 1);
    EXPECT_EQ(a.sounds("nonFatalExplosion.mp3"), 0);
    EXPECT_EQ(a.levelFailed, 0);

    int explosions = 0;
    for (const auto& o : a.playerGroup->children()) explosions += o->kind() == engine::DisplayKind::Animation;
    EXPECT_EQ(explosions, 1);

    ASSERT_TRUE(a.framesUntil([&] { return a.levelFailed > 0; }, 60));
    // Nine frames at the normal pace: the failure comes with the last one, not with the hit.
    EXPECT_GE(a.levelFailedAtMs - hitAt, 7 * engine::FRAME_MS);
    a.frames(30);
    EXPECT_EQ(a.levelFailed, 1);

    // Destroying the wreck again (a barrel going off next to it) changes nothing.
    combat::destroyTank(a.app, a.combat, *a.tank, *a.barrelGroup);
    // Thirty frames outlast the nine-frame explosion, so a second failure would have been counted
    // by now.
    a.frames(30);
    EXPECT_EQ(a.levelFailed, 1);
    EXPECT_EQ(a.sounds("playerExp.mp3"), 1);
}

TEST(PlayerHit, DestructionStopsTheJoystickAndTheExitTest) {
    HitArena a;
    auto& joystick = *a.tank->joystick;
    a.rig.engine().input().queueTouch(1, engine::TouchPhase::Began, 100, 200);
    // Four frames are about 133 ms, past the 100 ms limit, so the next move starts a drag instead
    // of staying a tap.
    a.frames(4);
    a.rig.engine().input().queueTouch(1, engine::TouchPhase::Moved, 100, 200);
    a.frames(1);
    ASSERT_TRUE(joystick.enabled);

    // Finger 1 is still down here, so it is the destruction that stops the joystick, not the end
    // of the touch.
    combat::destroyTank(a.app, a.combat, *a.tank, *a.playerGroup);
    EXPECT_FALSE(joystick.enabled);
    EXPECT_EQ(a.tank->exitTest, 0u);
    a.app.level.allEnemiesKilled = true;
    a.app.game.paused = false;
    a.frames(3);
    EXPECT_EQ(a.levelCompleted, 0);
}

}  // namespace
