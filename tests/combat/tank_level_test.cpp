// The combat pieces in a shipped level, built by the real builder through the combat factories and
// played with scripted touches only.

#include <gtest/gtest.h>

#include <cmath>

#include "combat/arena_factories.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "support/arena_fixture.h"

namespace {

using engine::TouchPhase;

struct LevelPlay {
    testing_support::ArenaRig arena;
    app::App& app = arena.app();
    int completed = 0;
    int failed = 0;
    std::shared_ptr<combat::PlayerTank> tank;

    LevelPlay(int pack, int level) {
        arena.combat().hooks.levelCompleted = [this] { ++completed; };
        arena.combat().hooks.levelFailed = [this] { ++failed; };
        arena.combat().hooks.flashRed = [] {};
        arena.buildLevel(pack, level, combat::combatFactories(app, arena.combat()));
        arena.frames(1);
        tank = arena.combat().player;
    }
    combat::Joystick& joystick() { return *tank->joystick; }
    void touch(TouchPhase phase, float x, float y, int id = 1) {
        arena.engine().input().queueTouch(id, phase, x, y);
    }

    /// Drags (finger 1) until the tank's centre is within 3 px of the arena point, steering the
    /// finger toward it every frame, then lifts the finger. False if it never gets there.
    bool driveTo(float x, float y, int limit = 400) {
        touch(TouchPhase::Began, 240, 200);
        arena.frames(4);
        touch(TouchPhase::Moved, 240, 200);
        arena.frames(1);
        if (!joystick().enabled) return false;
        bool arrived = false;
        for (int i = 0; i < limit && !arrived; ++i) {
            const float dx = x - tank->x, dy = y - tank->y;
            const float d = std::hypot(dx, dy);
            arrived = d < 3;
            const float reach = std::min(32.0f, d * 2);  // ease off near the goal
            if (!app.game.paused)
                touch(TouchPhase::Moved, joystick().x + dx / d * reach, joystick().y + dy / d * reach);
            arena.frames(1);
        }
        touch(TouchPhase::Ended, joystick().x, joystick().y);
        arena.frames(1);
        return arrived;
    }
};

TEST(LevelCombat, FirstLevelIsFoughtThroughWithTouchesAlone) {
    LevelPlay play(1, 1);
    ASSERT_TRUE(play.tank);
    ASSERT_EQ(play.arena.combat().enemies.size(), 1u);
    auto enemy = play.arena.combat().enemies.front();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(play.app.level.numEnemiesAlive, 1);
    EXPECT_EQ(play.app.level.numHitsRequired, 1);

    // Round the lower end of the inner wall, then stand in the enemy's sight.
    ASSERT_TRUE(play.driveTo(80, 285));
    ASSERT_TRUE(play.driveTo(300, 285));
    for (int i = 0; i < 20 && !enemy->destroyed; ++i) {
        play.arena.rig().tap(enemy->x, enemy->y);  // the arena fits the screen: no camera offset
        play.arena.frames(14);
    }
    ASSERT_TRUE(enemy->destroyed);
    EXPECT_TRUE(play.app.level.allEnemiesKilled);
    EXPECT_GE(play.app.level.lives, 1);
    ASSERT_TRUE(play.app.game.paused);  // the door's sequence
    for (int i = 0; i < 300 && play.app.game.paused; ++i) play.arena.frames(1);
    ASSERT_FALSE(play.app.game.paused);

    // Out through the opened door on the right edge, level with the door cell's centre (y 155).
    ASSERT_TRUE(play.driveTo(440, 155));
    EXPECT_EQ(play.completed, 0);
    play.driveTo(500, 155, 120);
    EXPECT_EQ(play.completed, 1);
    play.arena.frames(30);
    EXPECT_EQ(play.completed, 1);
    EXPECT_EQ(play.failed, 0);
    EXPECT_EQ(play.app.levelScore.bulletsShot >= 1, true);
}

TEST(LevelCombat, LeavingTheLevelLeavesNothingActing) {
    LevelPlay play(1, 23);  // the busiest level: 32 enemies
    EXPECT_EQ(play.arena.combat().enemies.size(), 32u);
    const std::size_t listenersBefore = play.arena.engine().enterFrameCount();
    play.arena.frames(90);
    play.arena.leaveLevel();
    play.arena.frames(2);
    EXPECT_LT(play.arena.engine().enterFrameCount(), listenersBefore);
    EXPECT_EQ(play.arena.engine().input().screenTouchListenerCount(), 0u);
    // No enemy timer survives the level.
    for (const auto& enemy : play.arena.combat().enemies) {
        EXPECT_FALSE(play.arena.engine().timers().isActive(enemy->fireTimerId));
        EXPECT_FALSE(play.arena.engine().timers().isActive(enemy->sightTimerId));
    }
    play.arena.frames(60);
    EXPECT_EQ(play.completed + play.failed, 0);
}

}  // namespace
