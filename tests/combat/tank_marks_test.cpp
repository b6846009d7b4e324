// What tells the enemies apart by shape: each type's track mark and its plates over the hull, under
// the turret; a plate for each life left; and the player's shell that looks spent after its ricochet.

#include "combat/tank_marks.h"

#include <gtest/gtest.h>

#include "combat/enemy_marks.h"
#include "combat_arena.h"

namespace {

using combat_testing::CombatArena;

/// The files of the images the tank shows, bottom to top.
std::vector<std::string> shownImages(const combat::EnemyTank& tank) {
    std::vector<std::string> out;
    for (const auto& child : tank.children())
        if (auto image = std::dynamic_pointer_cast<engine::Image>(child); image && image->isVisible)
            out.push_back(image->file);
    return out;
}

TEST(EnemyMarks, EachTypeWearsItsTrackMarkAndAPlatePerLifeBetweenHullAndTurret) {
    struct Case {
        int type;
        std::vector<std::string> images;
    };
    for (const Case& c :
         {Case{1, {"tankE1.png", "markSentryE1.png", "markPlateE1.png", "turretE1.png"}},
          Case{2, {"tankE1.png", "markPatrolE1.png", "markPlateE1.png", "turretE1.png"}},
          Case{3, {"tankE2.png", "markSentryE2.png", "markPlateE2a.png", "markPlateE2b.png", "turretE2.png"}},
          Case{4, {"tankE2.png", "markPatrolE2.png", "markPlateE2a.png", "markPlateE2b.png", "turretE2.png"}},
          Case{9, {"tankE1.png", "markSentryE1.png", "markPlateE1.png", "turretE1.png"}}}) {
        SCOPED_TRACE(c.type);
        CombatArena a;
        auto e = a.enemy({{100, 100}, {300, 100}}, c.type, 1);
        EXPECT_EQ(shownImages(*e), c.images);
        // Every overlay lies exactly on the hull, at the hull's size.
        for (const auto& child : e->children()) {
            auto image = std::dynamic_pointer_cast<engine::Image>(child);
            if (!image || image == e->hull || image == e->turret) continue;
            EXPECT_EQ(image->x, e->hull->x);
            EXPECT_EQ(image->y, e->hull->y);
            EXPECT_EQ(image->w, e->hull->w);
            EXPECT_EQ(image->h, e->hull->h);
        }
    }
}

TEST(EnemyMarks, AHeavyTankLosesItsSecondPlateAtItsFirstHit) {
    CombatArena a;
    a.player(240, 270);
    auto e = a.enemy({{100, 100}}, 3);
    ASSERT_EQ(e->plates.size(), 2u);
    combat::BulletSpec playerShell{"bulletG.png", 5, 13, true, 100, 1};
    auto fireAt = [&] {
        combat::newBullet(a.app, *a.playerGroup, e->x + 130, e->y, 270, "tank", std::nullopt, playerShell);
    };
    fireAt();
    ASSERT_TRUE(a.framesUntil([&] { return e->lives < 2; }, 60));
    EXPECT_TRUE(e->plates[0]->isVisible);
    EXPECT_FALSE(e->plates[1]->isVisible);
    EXPECT_EQ(shownImages(*e), (std::vector<std::string>{"tankE2.png", "markSentryE2.png", "markPlateE2a.png",
                                                         "turretE2.png"}));
}

TEST(EnemyMarks, PlatesFollowTheLivesLeft) {
    CombatArena a;
    auto e = a.enemy({{100, 100}}, 4, 1);
    for (int lives : {2, 1, 0, 2}) {
        e->lives = lives;
        combat::showLivesLeft(*e);
        EXPECT_EQ(e->plates[0]->isVisible, lives >= 1) << lives;
        EXPECT_EQ(e->plates[1]->isVisible, lives >= 2) << lives;
    }
}

TEST(EnemyMarks, OnlyThePlayersShellLooksSpentAfterItsRicochet) {
    struct Case {
        const char* firer;
        const char* file;
        const char* afterRicochet;
    };
    for (const Case& c : {Case{"tank", "bulletG.png", combat::SPENT_PLAYER_SHELL_IMAGE},
                          Case{"tankAI", "bulletR.png", "bulletR.png"}}) {
        SCOPED_TRACE(c.firer);
        CombatArena a;
        a.border();
        combat::BulletSpec spec{c.file, 5, 13, true, 100, 1};
        auto shell = combat::newBullet(a.app, *a.playerGroup, 240, 160, 0, c.firer, std::nullopt, spec);
        a.frames(3);
        EXPECT_EQ(shell->file, c.file) << "fresh";
        ASSERT_TRUE(a.framesUntil([&] { return shell->collided == 1 || shell->isRemoved(); }, 120));
        ASSERT_FALSE(shell->isRemoved());
        EXPECT_EQ(shell->file, c.afterRicochet);
    }
}

}  // namespace
