// The player's drive rule and the exit test.

#include <gtest/gtest.h>

#include <cmath>

#include "combat_arena.h"

namespace {

using combat_testing::CombatArena;

// A joystick object holding the values a finger would give; tankMove only reads them.
std::shared_ptr<combat::Joystick> heldAt(double vector, double angle) {
    auto j = std::make_shared<combat::Joystick>();
    const double rad = angle * 3.14159265358979323846 / 180;
    j->joyVector = vector;
    j->joyAngle = angle;
    j->joyX = std::sin(rad) * vector;
    j->joyY = -std::cos(rad) * vector;
    return j;
}

TEST(PlayerDrive, HullTurnsTenDegreesAFrameAtHalfSpeedUntilAligned) {
    CombatArena arena;
    auto tank = arena.player(240, 160);
    const auto right = heldAt(0.5, 90);
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        combat::tankMove(arena.app, *tank, *right);
        const auto v = arena.body(*tank)->linearVelocity();
        EXPECT_NEAR(tank->rotation, std::min(90, frame * 10), 1e-4);
        // Still turning for 9 frames (the 9th closes the last 10 degrees); aligned from the 10th.
        EXPECT_NEAR(v.x, frame <= 9 ? 20 : 40, 1e-3);
        EXPECT_NEAR(v.y, 0, 1e-3);
        EXPECT_FLOAT_EQ(arena.body(*tank)->linearDamping(), 0);
    }
}

TEST(PlayerDrive, TurnsTheShorterWayAndSnapsBelowTenDegrees) {
    struct Case {
        float heading;
        double joyAngle;
        float expected;
    } cases[] = {
        {0, 350, -10},      // shorter through 0, not up through 180
        {350, 5, 360},      // 15 degrees across 0: one step of +10
        {90, 95.5, 95.5f},  // below the threshold: exactly onto the joystick's angle
        {180, 0, 170},      // exactly opposite: −180 is the difference
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joyAngle);
        CombatArena arena;
        auto tank = arena.player(240, 160);
        tank->rotation = c.heading;
        combat::tankMove(arena.app, *tank, *heldAt(1, c.joyAngle));
        EXPECT_NEAR(tank->rotation, c.expected, 1e-4);
    }
}

TEST(PlayerDrive, IdleJoystickLetsTheTankGlideAndPauseHoldsItStill) {
    CombatArena arena;
    auto tank = arena.player(240, 160);
    combat::tankMove(arena.app, *tank, *heldAt(1, 0));
    arena.frames(1);
    EXPECT_NEAR(arena.body(*tank)->linearVelocity().y, -80, 1);

    combat::tankMove(arena.app, *tank, *std::make_shared<combat::Joystick>());  // released: all values false
    EXPECT_FLOAT_EQ(arena.body(*tank)->linearDamping(), combat::PLAYER_REST_DAMPING);
    arena.frames(3);
    const float coasting = -arena.body(*tank)->linearVelocity().y;
    EXPECT_GT(coasting, 0);
    EXPECT_LT(coasting, 80);
    arena.frames(30);
    EXPECT_LT(-arena.body(*tank)->linearVelocity().y, 1);

    combat::tankMove(arena.app, *tank, *heldAt(1, 0));
    arena.app.game.paused = true;
    combat::tankMove(arena.app, *tank, *heldAt(1, 0));
    const auto v = arena.body(*tank)->linearVelocity();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
}

TEST(PlayerDrive, HeldAgainstAWallTheTankStops) {
    CombatArena arena;
    arena.border();
    auto tank = arena.player(240, 40);
    for (int i = 0; i < 30; ++i) {
        combat::tankMove(arena.app, *tank, *heldAt(1, 0));
        arena.frames(1);
    }
    // The hull's front edge is 15 px ahead of the centre; the wall's face is at y 10.
    EXPECT_NEAR(tank->y, 25, 1.5);
}

TEST(PlayerExit, CompletesOnceWhenTheCentreIsStrictlyOutsideAfterTheLastKill) {
    CombatArena arena;
    auto tank = arena.player(240, 160);
    tank->x = 490;  // outside, but enemies remain
    arena.frames(2);
    EXPECT_EQ(arena.levelCompleted, 0);

    arena.app.level.allEnemiesKilled = true;
    arena.app.game.paused = true;  // the door's camera visit
    arena.frames(2);
    EXPECT_EQ(arena.levelCompleted, 0);
    arena.app.game.paused = false;

    arena.app.engine.physics().pause();  // keep the centre where the test puts it
    tank->x = 480;                       // exactly on the view's edge counts as inside
    arena.frames(2);
    EXPECT_EQ(arena.levelCompleted, 0);
    tank->x = 480.5f;
    arena.frames(1);
    EXPECT_EQ(arena.levelCompleted, 1);
    arena.frames(5);
    EXPECT_EQ(arena.levelCompleted, 1);
}

}  // namespace
