// Giving up a plan that gets nowhere: the time it has at its spot without a hit, the spots given up
// for the enemy it was for, and the enemy set aside after two such plans in a row.

#include "bot/plan_watch.h"

#include <gtest/gtest.h>

namespace {

constexpr double FRAME_MS = 1000.0 / 30.0;

struct Arena {
    bot::WorldView view;
    Arena() {
        view.inLevel = true;
        view.player = {100, 100};
        for (int i = 0; i < 2; ++i) {
            bot::SeenEnemy e;
            e.index = i;
            e.pos = {300.0f + 100 * i, 100};
            e.lives = 2;
            view.enemies.push_back(e);
        }
    }
    // Runs `frames` frames on the plan for `target` at `spot`; the frames at which the plan stalled.
    std::vector<int> run(bot::PlanWatch& watch, int frames, bool onPlan, int target, bot::Vec spot) {
        std::vector<int> stalls;
        for (int f = 0; f < frames; ++f) {
            view.clockMs += FRAME_MS;
            if (watch.update(view, FRAME_MS, onPlan, target, spot)) stalls.push_back(f);
        }
        return stalls;
    }
};

TEST(PlanWatch, APlanStallsAfterItsTimeAtTheSpotWithoutAHitAndItsSpotIsGivenUpForItsEnemyOnly) {
    Arena arena;
    bot::PlanWatch watch;
    watch.reset();
    const bot::Vec spot{200, 100};  // 100 px from where the tank stands
    // Driving there does not count; time at the spot does, up to the limit.
    EXPECT_TRUE(arena.run(watch, 900, false, 0, spot).empty());
    const int limit = static_cast<int>(bot::PlanWatch::STALL_MS / FRAME_MS);
    EXPECT_TRUE(arena.run(watch, limit - 2, true, 0, spot).empty());
    EXPECT_EQ(arena.run(watch, 4, true, 0, spot).size(), 1u);

    const double now = arena.view.clockMs;
    EXPECT_TRUE(watch.spotGivenUp(0, spot, now));
    EXPECT_TRUE(watch.spotGivenUp(0, {spot.x + 30, spot.y}, now));
    EXPECT_FALSE(watch.spotGivenUp(0, {spot.x + 60, spot.y}, now));
    EXPECT_FALSE(watch.spotGivenUp(1, spot, now));
    // The tank stood short of the spot it drove to: where it stood is given up too.
    EXPECT_TRUE(watch.spotGivenUp(0, arena.view.player, now));
    EXPECT_FALSE(watch.spotGivenUp(0, spot, now + bot::PlanWatch::SPOT_BAN_MS + 100));
    EXPECT_FALSE(watch.targetSetAside(0, now));
}

TEST(PlanWatch, AHitStartsThePlansAfreshAndTwoStallsInARowSetTheEnemyAside) {
    Arena arena;
    bot::PlanWatch watch;
    watch.reset();
    const int limit = static_cast<int>(bot::PlanWatch::STALL_MS / FRAME_MS);
    arena.run(watch, limit - 30, true, 0, {120, 100});
    arena.view.enemies[1].lives = 1;  // a hit on either enemy counts
    EXPECT_TRUE(arena.run(watch, limit - 30, true, 0, {120, 100}).empty());
    EXPECT_EQ(arena.run(watch, 60, true, 0, {120, 100}).size(), 1u);
    EXPECT_FALSE(watch.targetSetAside(0, arena.view.clockMs));
    EXPECT_EQ(arena.run(watch, limit + 5, true, 0, {200, 200}).size(), 1u);
    EXPECT_TRUE(watch.targetSetAside(0, arena.view.clockMs));
    EXPECT_FALSE(watch.targetSetAside(1, arena.view.clockMs));
    EXPECT_FALSE(watch.targetSetAside(0, arena.view.clockMs + bot::PlanWatch::TARGET_BAN_MS + 100));

    // The last enemy left is never set aside: there would be nothing else to fight.
    bot::PlanWatch alone;
    alone.reset();
    arena.view.enemies.pop_back();
    arena.run(alone, 2 * limit + 10, true, 0, {120, 100});
    EXPECT_FALSE(alone.targetSetAside(0, arena.view.clockMs));
}

}  // namespace
