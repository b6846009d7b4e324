// Patrolling enemies: turns, driving, waypoint sensors and braking on contact.

#include <gtest/gtest.h>

#include <cmath>

#include "combat_arena.h"

namespace {

using combat_testing::CombatArena;

float speedOf(CombatArena& a, const engine::DisplayObject& o) {
    const auto v = a.body(o)->linearVelocity();
    return std::hypot(v.x, v.y);
}

TEST(EnemyPatrol, QuarterTurnTakes450msThenDrivesAtItsSpeed) {
    struct Case {
        int type;
        float speed;
    } cases[] = {{2, 50}, {4, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CombatArena a;
        auto e = a.enemy({{100, 100}, {300, 100}}, c.type, 1);
        a.frames(12);  // 400 ms: still turning on the spot
        EXPECT_NEAR(e->rotation, 400.0 / 5, 4);
        EXPECT_LT(speedOf(a, *e), 1);
        a.frames(3);  // 500 ms
        EXPECT_NEAR(e->rotation, 90, 1e-3);
        EXPECT_NEAR(speedOf(a, *e), c.speed, 0.5);
        EXPECT_FLOAT_EQ(a.body(*e)->linearDamping(), 0);
    }
}

TEST(EnemyPatrol, DrivesTheLoopInIndexOrderCuttingTheCorners) {
    CombatArena a;
    const std::vector<engine::Point> route = {{100, 100}, {300, 100}, {300, 250}};
    auto e = a.enemy(route, 2, 1);
    std::vector<int> targets = {e->targetIndex};
    std::vector<double> brakeDistance;  // from the centre to the waypoint just reached
    for (int i = 0; i < 1500 && targets.size() < 6; ++i) {
        a.frames(1);
        if (e->targetIndex != targets.back()) {
            const auto& reached = route[static_cast<std::size_t>(targets.back() - 1)];
            brakeDistance.push_back(std::hypot(e->x - reached.x, e->y - reached.y));
            targets.push_back(e->targetIndex);
        }
    }
    EXPECT_EQ(targets, (std::vector<int>{2, 3, 1, 2, 3, 1}));
    // A light tank's front edge meets the 10 × 10 square 17 px before its centre would reach the
    // waypoint; it brakes and turns from there.
    ASSERT_GE(brakeDistance.size(), 2u);
    EXPECT_NEAR(brakeDistance[0], 17, 2);
    EXPECT_NEAR(brakeDistance[1], 17, 2);
}

TEST(EnemyPatrol, BrakesOnTanksCratesAndBarrelsButNotOnWallsTreesOrKits) {
    struct Case {
        const char* obstacle;
        bool brakes;
    } cases[] = {{"tank", true},  {"crate", true}, {"tankAI", true},     {"barrel", true},
                 {"wall", false}, {"tree", false}, {"healthKit", false}, {"rock", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obstacle);
        CombatArena a;
        const std::string what = c.obstacle;
        const float ox = 180, oy = 160;
        if (what == "tank") a.player(ox + 10, oy);
        if (what == "crate") combat::newCrate(a.app, {a.crateGroup.get(), ox, oy});
        if (what == "tankAI") a.enemy({{ox + 10, oy}});
        if (what == "barrel") combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), ox, oy});
        if (what == "wall") a.wall(ox, 0, 10, 320);
        if (what == "tree") combat::newTree(a.app, {a.treeGroup.get(), ox, oy});
        if (what == "rock") combat::newRock(a.app, {a.rockGroup.get(), ox, oy});
        if (what == "healthKit") combat::newHealthKit(a.app, a.combat, {a.healthKitGroup.get(), ox, oy});
        auto e = a.enemy({{100, 160}, {440, 160}}, 2, 1);
        a.frames(75);  // turn, then 2 s of driving: it has met the obstacle
        EXPECT_FLOAT_EQ(a.body(*e)->linearDamping(), c.brakes ? combat::ENEMY_BRAKE_DAMPING : 0);
        EXPECT_FALSE(e->stopMoving);
        EXPECT_EQ(e->lives, 1);
    }
}

TEST(EnemyPatrol, StandingEnemyDrivesOnOnlyWhenPushedOntoItsWaypoint) {
    CombatArena a;
    auto e = a.enemy({{100, 160}, {300, 160}}, 2, 1);
    combat::newCrate(a.app, {a.crateGroup.get(), 200, 160});
    a.frames(90);
    ASSERT_FLOAT_EQ(a.body(*e)->linearDamping(), combat::ENEMY_BRAKE_DAMPING);
    EXPECT_LT(speedOf(a, *e), 1);
    EXPECT_EQ(e->targetIndex, 2);
    // Moved onto its target waypoint, it turns toward the next one and drives again.
    e->x = 300 - 17;
    a.frames(2);
    EXPECT_EQ(e->targetIndex, 1);
    a.frames(40);
    EXPECT_NEAR(e->rotation, 270, 0.5);
    EXPECT_NEAR(speedOf(a, *e), 50, 1);
}

}  // namespace
