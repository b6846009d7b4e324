// What tells the enemies apart by shape: each type's overlay over the hull, under the turret, the one
// for its lives left; and the player's shell that looks spent after its ricochet.

#include "combat/tank_marks.h"

#include <gtest/gtest.h>

#include "combat/enemy_marks.h"
#include "combat_arena.h"

namespace {

using combat_testing::CombatArena;

/// The files of the images the tank shows, bottom to top.
std::vector<std::string> shownImages(const combat::EnemyTank& tank) {
    std::vector<std::string> out;
    // Children are listed bottom first, so the result carries the drawing order. The visibility
    // check skips overlays kept for other life counts.
    for (const auto& child : tank.children())
        if (auto image = std::dynamic_pointer_cast<engine::Image>(child); image && image->isVisible)
            out.push_back(image->file);
    return out;
}

TEST(EnemyMarks, EachTypeWearsItsOverlayBetweenHullAndTurret) {
    struct Case {
        int type;
        std::vector<std::string> images;
    };
    // Type 9 expects the same three files as type 1, so a number outside 1 to 4 still gives a
    // complete tank.
    for (const Case& c : {Case{1, {"tankE1.png", "markSentryE1.png", "turretE1.png"}},
                          Case{2, {"tankE1.png", "markPatrolE1.png", "turretE1.png"}},
                          Case{3, {"tankE2.png", "markSentryE2.png", "turretE2.png"}},
                          Case{4, {"tankE2.png", "markPatrolE2.png", "turretE2.png"}},
                          Case{9, {"tankE1.png", "markSentryE1.png", "turretE1.png"}}}) {
        SCOPED_TRACE(c.type);
        CombatArena a;
        auto e = a.enemy({{100, 100}, {300, 100}}, c.type, 1);
        EXPECT_EQ(shownImages(*e), c.images);
        // Every overlay lies exactly on the hull, at the hull's size.
        ASSERT_EQ(e->marks.size(), static_cast<std::size_t>(e->lives));
        // Hidden overlays are checked as well, so the one that appears after a hit is already in
        // place.
        for (const auto& mark : e->marks) {
            EXPECT_EQ(mark->parent(), e.get());
            EXPECT_EQ(mark->x, e->hull->x);
            EXPECT_EQ(mark->y, e->hull->y);
            EXPECT_EQ(mark->w, e->hull->w);
            EXPECT_EQ(mark->h, e->hull->h);
        }
    }
}

TEST(EnemyMarks, AHeavyTankLosesAPlateAtItsFirstHit) {
    for (int type : {3, 4}) {
        SCOPED_TRACE(type);
        CombatArena a;
        a.player(240, 270);
        auto e = a.enemy({{100, 100}, {100, 200}}, type, 1);
        combat::BulletSpec playerShell{"bulletG.png", 5, 13, true, 100, 1};
        // The shell starts 130 px to the right of the tank and flies left at heading 270, fired
        // under the name the player's tank carries.
        combat::newBullet(a.app, *a.playerGroup, e->x + 130, e->y, 270, "tank", std::nullopt, playerShell);
        // These types start with two lives, so falling below 2 means the first hit has landed.
        // Without a hit the image check below would prove nothing, hence the assert.
        ASSERT_TRUE(a.framesUntil([&] { return e->lives < 2; }, 60));
        const std::string hit = type == 3 ? "markSentryE2a.png" : "markPatrolE2a.png";
        EXPECT_EQ(shownImages(*e), (std::vector<std::string>{"tankE2.png", hit, "turretE2.png"}));
    }
}

TEST(EnemyMarks, TheOverlayFollowsTheLivesLeft) {
    CombatArena a;
    auto e = a.enemy({{100, 100}}, 3);
    struct Case {
        int lives;
        const char* shown;
    };
    // Zero lives keeps the overlay for one life. Going back to 2 at the end shows that the choice
    // follows the current count and is not a one-way change.
    for (const Case& c : {Case{2, "markSentryE2.png"}, Case{1, "markSentryE2a.png"},
                          Case{0, "markSentryE2a.png"}, Case{2, "markSentryE2.png"}}) {
        e->lives = c.lives;
        combat::showLivesLeft(*e);
        EXPECT_EQ(shownImages(*e)[1], c.shown) << c.lives;
        // Hull, one overlay and turret make three; an earlier overlay left visible would make
        // four.
        EXPECT_EQ(shownImages(*e).size(), 3u) << c.lives;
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
        // Removal also ends the wait, so a shell that vanishes fails at the next assert instead of
        // running out the 120 frames.
        ASSERT_TRUE(a.framesUntil([&] { return shell->collided == 1 || shell->isRemoved(); }, 120));
        ASSERT_FALSE(shell->isRemoved());
        EXPECT_EQ(shell->file, c.afterRicochet);
    }
}

}  // namespace
