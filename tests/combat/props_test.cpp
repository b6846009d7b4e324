// Props: crates pushed, trees fixed, barrels with their 55 px blast, health kits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat_arena.h"
#include "world/door.h"

namespace {

using combat_testing::CombatArena;

std::shared_ptr<combat::Joystick> heldRight() {
    auto j = std::make_shared<combat::Joystick>();
    j->joyVector = 1;
    j->joyAngle = 90;
    j->joyX = 1;
    j->joyY = 0;
    return j;
}

engine::DisplayPtr only(const engine::Group& g, const std::string& name) {
    auto all = CombatArena::named(g, name);
    return all.size() == 1 ? all.front() : nullptr;
}

// A light shell fired from 100 px left of (x, y), flying right into whatever stands there.
std::shared_ptr<combat::Bullet> shellFromLeft(CombatArena& a, float x, float y,
                                              const std::string& firer = "tankAI") {
    combat::BulletSpec spec{"bulletR.png", 5, 13, true, 100, 1};
    return combat::newBullet(a.app, *a.enemyGroup, x - 100, y, 90, firer, std::nullopt, spec);
}

TEST(Props, TankPushesACrateButNotATree) {
    for (const bool crate : {true, false}) {
        SCOPED_TRACE(crate ? "crate" : "tree");
        CombatArena a;
        auto tank = a.player(200, 160);
        if (crate)
            combat::newCrate(a.app, {a.crateGroup.get(), 260, 160});
        else
            combat::newTree(a.app, {a.treeGroup.get(), 260, 160});
        auto prop = crate ? only(*a.crateGroup, "crate") : only(*a.treeGroup, "tree");
        ASSERT_TRUE(prop);
        EXPECT_EQ(prop->isVisible && prop->alpha > 0, crate);  // trees are in the floor art
        const auto joystick = heldRight();
        double closest = 1e9;
        for (int i = 0; i < 60; ++i) {
            combat::tankMove(a.app, *tank, *joystick);
            a.frames(1);
            closest = std::min<double>(closest, std::hypot(tank->x - prop->x, tank->y - prop->y));
        }
        if (crate) {
            EXPECT_GT(prop->x, 290);
        } else {
            EXPECT_FLOAT_EQ(prop->x, 260);
            EXPECT_FLOAT_EQ(prop->y, 160);
            // The round trunk (radius 11) stops the hull or turns it aside; it never drives through.
            EXPECT_GT(closest, 11 + 9);
        }
    }
}

TEST(Props, BarrelBlastReachesTanksWithin55px) {
    struct Case {
        const char* who;
        float distance;
        bool destroyed;
    } cases[] = {{"player", 55, true}, {"player", 56, false}, {"enemy", 55, true}, {"enemy", 56, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " at " + std::to_string(c.distance));
        CombatArena a;
        combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), 200, 160});
        auto barrel = only(*a.barrelGroup, "barrel");
        const bool player = std::string(c.who) == "player";
        std::shared_ptr<combat::TankObject> tank;
        if (player)
            tank = a.player(200 + c.distance, 160);
        else
            tank = a.enemy({{200 + c.distance, 160}});
        // The shell comes from the far side, so its push moves the barrel toward the tank, not away.
        auto shell = shellFromLeft(a, 200, 160);
        ASSERT_TRUE(a.framesUntil([&] { return barrel->isRemoved(); }, 40));
        EXPECT_TRUE(shell->isRemoved());
        EXPECT_EQ(a.sounds("playerExp.mp3") > 0, true);  // the barrel's bang (it shares the file)
        EXPECT_EQ(tank->destroyed, c.destroyed);
        EXPECT_EQ(tank->isRemoved(), c.destroyed);
        if (player) {
            EXPECT_EQ(a.app.level.lives, c.destroyed ? 0 : 3);
            EXPECT_EQ(a.app.game.ended, c.destroyed);
            EXPECT_EQ(a.livesShown, c.destroyed ? 0 : 3);
        } else {
            EXPECT_EQ(tank->lives, c.destroyed ? 0 : 1);
            EXPECT_EQ(a.app.level.numEnemiesAlive, c.destroyed ? 0 : 1);
        }
        int blasts = 0;
        for (const auto& o : a.barrelGroup->children()) blasts += o->kind() == engine::DisplayKind::Animation;
        EXPECT_EQ(blasts, c.destroyed ? 2 : 1);  // the barrel's, and the tank's own in the barrels' layer
    }
}

// The contact events come after the frame's sub-steps, when the shell's push has already moved the
// barrel on a little; the blast still counts from where the barrel stood when the shell struck it. A
// tank exactly 55 px away at right angles to the shot, which that push carries a hair out of reach,
// goes with it whichever frame the shell was fired on. On every frame from 1 to 121 a new barrel with
// an enemy 55 px below it is shot at, from a start a fifth of a pixel further off from frame to frame
// so that the strikes fall in every sub-step; the pairs take turns in ten places on the screen (shells
// leave off screen), and the player stands in for the last enemy.
TEST(Props, BarrelBlastCountsFromWhereTheShellStruckAtEveryStartFrame) {
    constexpr long LAST_FRAME = 121;
    app::DevFlags quiet;
    quiet.FLAG_ENEMIES_DONT_SHOOT = true;  // only the test's shells fly
    CombatArena a(480, 320, quiet);
    const combat::BulletSpec spec{"bulletR.png", 5, 13, true, 100, 1};
    std::vector<std::shared_ptr<combat::TankObject>> tanks;
    for (long frame = 1; frame <= LAST_FRAME; ++frame) {
        ASSERT_EQ(a.rig.engine().frame(), frame - 1);
        const int place = static_cast<int>(frame % 10);
        const float x = 50.0f + 90 * (place % 5), y = 40.0f + 130 * (place / 5);
        combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), x, y});
        if (frame == LAST_FRAME)
            tanks.push_back(a.player(x, y + 55));
        else
            tanks.push_back(a.enemy({{x, y + 55}}));
        const float from = 20 + 0.2f * static_cast<float>(frame % 5);
        combat::newBullet(a.app, *a.enemyGroup, x - from, y, 90, "tankAI", std::nullopt, spec);
        a.frames(1);
    }
    a.frames(10);
    EXPECT_TRUE(CombatArena::named(*a.barrelGroup, "barrel").empty());
    for (std::size_t i = 0; i < tanks.size(); ++i)
        EXPECT_TRUE(tanks[i]->destroyed) << "shot on frame " << i + 1;
}

TEST(Props, OnlyAShellSetsABarrelOffAndNeverTheBarrelNextToIt) {
    CombatArena a;
    auto tank = a.player(120, 100);
    auto enemy = a.enemy({{380, 200}});
    combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), 180, 100});  // in the tank's way
    combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), 300, 200});  // probed, then shot
    combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), 326, 200});  // right beside it
    combat::newCrate(a.app, {a.crateGroup.get(), 300, 240});
    const auto joystick = heldRight();
    for (int i = 0; i < 30; ++i) {  // pushed about by the tank
        combat::tankMove(a.app, *tank, *joystick);
        a.frames(1);
    }
    auto probe =
        combat::newTestBullet(a.app, *a.enemyGroup, enemy, 290, 145, 180);  // down onto the 2nd barrel
    a.frames(10);
    EXPECT_TRUE(probe->isRemoved());
    EXPECT_EQ(CombatArena::named(*a.barrelGroup, "barrel").size(), 3u);

    shellFromLeft(a, 300, 200);
    a.frames(40);
    const auto left = CombatArena::named(*a.barrelGroup, "barrel");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(
        std::any_of(left.begin(), left.end(), [](const auto& b) { return std::abs(b->x - 326) < 2; }));
}

TEST(Props, BlastTakingPlayerAndLastEnemyLeavesTheDoorShut) {
    CombatArena a;
    auto leaves = world::newDoor(a.app, {a.doorGroup.get(), 245, 5, "horizontal", "top"});
    a.level.door = leaves;
    const float leafX = leaves.top->x;
    a.player(250, 160);
    auto enemy = a.enemy({{200, 210}});
    combat::newBarrel(a.app, a.combat, {a.barrelGroup.get(), 200, 160});
    shellFromLeft(a, 200, 160);
    ASSERT_TRUE(a.framesUntil([&] { return enemy->destroyed; }, 40));
    EXPECT_TRUE(a.app.level.allEnemiesKilled);
    a.frames(90);
    EXPECT_FLOAT_EQ(leaves.top->x, leafX);
    EXPECT_EQ(a.levelFailed, 1);
}

TEST(Props, HealthKitGivesALifeBackOnlyBelowFullLives) {
    struct Case {
        int lives;
        int after;
        bool taken;
    } cases[] = {{3, 3, false}, {1, 2, true}, {2, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        CombatArena a;
        combat::newHealthKit(a.app, a.combat, {a.healthKitGroup.get(), 300, 160});
        auto kit = only(*a.healthKitGroup, "healthKit");
        auto tank = a.player(200, 160);
        a.app.level.lives = c.lives;
        a.frames(1);
        tank->x = 300;  // drives onto it
        a.frames(3);
        EXPECT_EQ(a.app.level.lives, c.after);
        EXPECT_EQ(kit->isRemoved(), c.taken);
    }
}

TEST(Props, KitTouchedAtFullLivesIsTakenAsTheContactEndsAfterAHit) {
    CombatArena a;
    combat::newHealthKit(a.app, a.combat, {a.healthKitGroup.get(), 300, 160});
    auto kit = only(*a.healthKitGroup, "healthKit");
    a.app.level.lives = 2;
    auto enemy = a.enemy({{300, 160}});  // enemies pass over kits without taking them
    a.frames(3);
    enemy->y = 260;
    a.frames(3);
    EXPECT_FALSE(kit->isRemoved());

    a.app.level.lives = 3;
    auto tank = a.player(300, 160);
    a.frames(3);
    EXPECT_FALSE(kit->isRemoved());
    a.app.level.lives = 2;  // hit while standing on it
    a.frames(3);
    EXPECT_FALSE(kit->isRemoved());
    tank->y = 100;  // drives off
    a.frames(3);
    EXPECT_TRUE(kit->isRemoved());
    EXPECT_EQ(a.app.level.lives, 3);
}

}  // namespace
