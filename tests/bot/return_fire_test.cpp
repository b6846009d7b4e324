// A sentry's return fire as the automatic player forecasts it: once a shot of it has been seen, its
// next shells at its own period, each aimed where the tank stood when the turret began its sweep;
// before that, one at every frame's moment.

#include "bot/return_fire.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double FRAME_MS = 1000.0 / 30.0;

bot::SeenEnemy sentry(int index, int tankType, bot::Vec pos) {
    bot::SeenEnemy e;
    e.index = index;
    e.tankType = tankType;
    e.heavy = tankType >= 3;
    e.patrols = tankType == 2 || tankType == 4;
    e.pos = pos;
    e.shellSpeed = e.heavy ? 140 : 100;
    return e;
}

// Frames 0 to `to` - 1: the tank at (100, 100) up to frame 61, at (100, 200) from frame 62; the light
// sentry 0 at (300, 100) is seen firing at frame 30 (1000 ms), its shell 20 px ahead of it.
bot::WorldView watchUpTo(bot::ReturnFire& fire, int to, const std::vector<bot::SeenEnemy>& enemies) {
    bot::WorldView view;
    for (int f = 0; f < to; ++f) {
        view = {};
        view.inLevel = true;
        view.clockMs = f * FRAME_MS;
        view.player = f < 62 ? bot::Vec{100, 100} : bot::Vec{100, 200};
        view.enemies = enemies;
        if (f == 30) {
            bot::SeenShell s;
            s.pos = {280, 100};
            s.velocity = {-100, 0};
            view.shells.push_back(s);
        }
        fire.watch(view);
    }
    return view;
}

TEST(ReturnFire, ASentrySeenFiringFiresAgainAtItsPeriodWhereTheTankStoodASweepBefore) {
    bot::ReturnFire fire;
    fire.reset();
    const std::vector<bot::SeenEnemy> enemies{sentry(0, 1, {300, 100})};
    const bot::WorldView now = watchUpTo(fire, 63, enemies);  // frame 62, 2067 ms
    // The next shell leaves at 3000 ms, aimed at 2010 ms, when the tank still stood at (100, 100); the
    // one after is aimed once the tank has had time to move on, and is not forecast.
    const auto shells = fire.aimedShells(enemies[0], now.clockMs, 3);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_NEAR(shells[0].fromS, (3000 - now.clockMs) / 1000, 1e-3);
    EXPECT_NEAR(shells[0].velocity.x, -100, 1e-3);
    EXPECT_NEAR(shells[0].velocity.y, 0, 1e-3);
    const bot::Vec leaves = shells[0].pos + shells[0].velocity * shells[0].fromS;
    EXPECT_NEAR(leaves.x, 280, 1e-2);
    EXPECT_NEAR(leaves.y, 100, 1e-2);
    // Within a shorter horizon nothing leaves.
    EXPECT_TRUE(fire.aimedShells(enemies[0], now.clockMs, 0.5).empty());
}

TEST(ReturnFire, ASentryNotSeenFiringMayFireAtAnyFrameAndAPatrollerIsNotForecast) {
    bot::ReturnFire fire;
    fire.reset();
    std::vector<bot::SeenEnemy> enemies{sentry(0, 1, {300, 100}), sentry(1, 3, {100, 400}),
                                        sentry(2, 2, {300, 300})};
    enemies[1].shellSpeed = 161;  // its shells made faster
    const bot::WorldView now = watchUpTo(fire, 63, enemies);
    // The heavy sentry sweeps for 1990 ms: a shell at every frame for as long, each aimed at where the
    // tank stood 1990 ms before it leaves, at the speed its shells fly at.
    const auto shells = fire.aimedShells(enemies[1], now.clockMs, 3);
    EXPECT_NEAR(static_cast<double>(shells.size()), 1990 / FRAME_MS, 1.5);
    for (const bot::SeenShell& s : shells) {
        EXPECT_TRUE(s.heavy);
        EXPECT_NEAR(bot::length(s.velocity), 161, 1e-2);
        EXPECT_NEAR(s.velocity.x, 0, 1e-2);  // up at the tank at (100, 100) or (100, 200)
    }
    EXPECT_TRUE(fire.aimedShells(enemies[2], now.clockMs, 3).empty());
}

}  // namespace
