// The human mode's limits, one small scene each: what it acts on lags the screen by the reaction time,
// enemies, patrol waypoints and the arena are known only once seen on the screen, a shell noticed too late
// before it would hit is not dodged, and the aim is off by a bounded, seeded error.

#include "bot/human_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr double FRAME_MS = 1000.0 / 30.0;

bot::SeenEnemy enemy(int index, bot::Vec pos) {
    bot::SeenEnemy e;
    e.index = index;
    e.pos = pos;
    return e;
}

// A level 960 x 640 with the screen on its top-left quarter (camera at 0) and the tank in it.
bot::WorldView frameAt(int frame) {
    bot::WorldView v;
    v.inLevel = true;
    v.levelWidth = 960;
    v.levelHeight = 640;
    v.player = {240, 160};
    v.clockMs = frame * FRAME_MS;
    return v;
}

using Scene = std::function<void(int frame, bot::WorldView&)>;

// Feeds frames `from` to `to` - 1 built by `scene`; what was acted on at the last one.
bot::WorldView play(bot::HumanSight& sight, int from, int to, const Scene& scene) {
    bot::WorldView acted;
    for (int f = from; f < to; ++f) {
        bot::WorldView v = frameAt(f);
        scene(f, v);
        acted = sight.see(v);
    }
    return acted;
}

TEST(HumanSight, ActsOnTheArenaAsItWasAReactionTimeAgoAndOnItsOwnTankAsItIsNow) {
    bot::HumanSight sight;
    const auto acted = play(sight, 0, 30, [](int f, bot::WorldView& v) {
        v.enemies.push_back(enemy(0, {100.0f + 2.0f * static_cast<float>(f), 100}));
        v.player = {240.0f + static_cast<float>(f), 160};
    });
    // Frame 29 is at 966.7 ms; the latest frame at least 250 ms before it is frame 21 (700 ms).
    ASSERT_EQ(acted.enemies.size(), 1u);
    EXPECT_FLOAT_EQ(acted.enemies[0].pos.x, 100 + 2 * 21);
    EXPECT_FLOAT_EQ(acted.player.x, 240 + 29);
    EXPECT_DOUBLE_EQ(acted.clockMs, 29 * FRAME_MS);

    // A new level starts with nothing remembered.
    sight.reset();
    const auto fresh = play(sight, 0, 1, [](int, bot::WorldView& v) {
        v.enemies.push_back(enemy(0, {50, 50}));
    });
    ASSERT_EQ(fresh.enemies.size(), 1u);
    EXPECT_FLOAT_EQ(fresh.enemies[0].pos.x, 50);
}

TEST(HumanSight, KnowsAnEnemyOnlyOnceItHasBeenOnTheScreen) {
    bot::HumanSight sight;
    // Enemy 0 stays off the screen; enemy 1 drives onto it at frame 10 and off it again at frame 20.
    const Scene scene = [](int f, bot::WorldView& v) {
        v.enemies.push_back(enemy(0, {700, 500}));
        v.enemies.push_back(enemy(1, {f < 10 || f >= 20 ? 600.0f : 400.0f, 100}));
    };
    EXPECT_TRUE(play(sight, 0, 15, scene).enemies.empty()) << "frame 10 is not yet a reaction time ago";
    const auto later = play(sight, 15, 60, scene);
    ASSERT_EQ(later.enemies.size(), 1u);
    EXPECT_EQ(later.enemies[0].index, 1);
    EXPECT_FLOAT_EQ(later.enemies[0].pos.x, 600) << "once seen, it is followed off the screen";
}

TEST(HumanSight, RemembersWhatOfTheArenaHasBeenOnTheScreen) {
    bot::HumanSight sight;
    EXPECT_FALSE(sight.hasSeen({100, 100}));
    // The camera on the top-left quarter, then moved right by 300 px.
    play(sight, 0, 20, [](int f, bot::WorldView& v) { v.camera = {f < 10 ? 0.0f : -300.0f, 0}; });
    EXPECT_TRUE(sight.hasSeen({100, 100}));
    EXPECT_TRUE(sight.hasSeen({700, 300})) << "the moved screen, a reaction time ago";
    EXPECT_FALSE(sight.hasSeen({900, 100}));
    EXPECT_FALSE(sight.hasSeen({100, 500}));
}

TEST(HumanSight, KnowsOfAPatrolOnlyTheWaypointsSeenOnTheScreen) {
    struct Case {
        const char* what;
        int target;  // the waypoint the patroller heads for
        std::vector<bot::Vec> known;
        int knownTarget;
    };
    // Waypoints 0 and 2 on the screen, 1 off it.
    const std::vector<bot::Vec> route{{100, 100}, {800, 100}, {300, 250}};
    for (const Case& c : {Case{"heading for one seen", 2, {{100, 100}, {300, 250}}, 1},
                          Case{"heading for the one not seen", 1, {}, 0}}) {
        bot::HumanSight sight;
        const auto acted = play(sight, 0, 20, [&](int, bot::WorldView& v) {
            bot::SeenEnemy e = enemy(0, {200, 100});
            e.patrols = true;
            e.route = route;
            e.routeTarget = c.target;
            v.enemies.push_back(e);
        });
        ASSERT_EQ(acted.enemies.size(), 1u) << c.what;
        ASSERT_EQ(acted.enemies[0].route.size(), c.known.size()) << c.what;
        for (std::size_t i = 0; i < c.known.size(); ++i)
            EXPECT_FLOAT_EQ(acted.enemies[0].route[i].x, c.known[i].x);
        EXPECT_EQ(acted.enemies[0].routeTarget, c.knownTarget) << c.what;
    }
}

TEST(HumanSight, DoesNotDodgeAShellFirstSeenTooShortlyBeforeItWouldHit) {
    struct Case {
        const char* what;
        float startDistance;  // from the tank's centre when the shell is first on the screen, 100 px/s
        bool mine;
        bool dodged;
    };
    for (const Case& c : {Case{"seen 0.6 s before it would hit", 60, false, true},
                          Case{"seen 0.25 s before it would hit", 25, false, false},
                          // The tank's own shell on its way out never turns on it.
                          Case{"the tank's own, leaving it", -20, true, true}}) {
        bot::HumanSight sight;
        // Flying right along the tank's row at 100 px/s, first seen at frame 0 (none the frame
        // before), toward the tank at (240, 160) (away from it for the tank's own).
        const auto acted = play(sight, 0, 9, [&](int f, bot::WorldView& v) {
            bot::SeenShell s;
            s.mine = c.mine;
            s.velocity = {100, 0};
            const float start = c.mine ? 240 + 20 : 240 - c.startDistance;
            s.pos = {start + 100.0f * static_cast<float>(f * FRAME_MS / 1000), 160};
            v.shells.push_back(s);
        });
        EXPECT_EQ(acted.shells.size(), c.dodged ? 1u : 0u) << c.what;
    }
}

TEST(HumanSight, AimsOffByABoundedSeededError) {
    std::mt19937 rng(7), again(7);
    const bot::Vec aim = bot::headingVector(30);
    double widest = 0, left = 0, right = 0;
    for (int i = 0; i < 500; ++i) {
        const bot::Vec off = bot::aimWithError(aim, rng);
        const bot::Vec same = bot::aimWithError(aim, again);
        EXPECT_FLOAT_EQ(off.x, same.x);
        EXPECT_NEAR(bot::length(off), 1, 1e-5);
        const double error = std::remainder(bot::headingOf(off) - 30, 360.0);
        EXPECT_LE(std::fabs(error), bot::HUMAN_AIM_ERROR_DEG + 1e-4);
        widest = std::max(widest, std::fabs(error));
        left = std::min(left, error);
        right = std::max(right, error);
    }
    EXPECT_GT(widest, 0.9 * bot::HUMAN_AIM_ERROR_DEG);
    EXPECT_LT(left, 0);
    EXPECT_GT(right, 0);
}

}  // namespace
