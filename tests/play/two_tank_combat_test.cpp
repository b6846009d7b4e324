// Combat with two tanks: what a partner's shell does under each friendly-fire setting, and the
// enemies aiming at the nearest tank their probes reach.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry.h"
#include "level_rig.h"

namespace {

using level_rig::LevelRig;

/// Pack 1 level 2 with player 2 seated on the keyboard and past its unhurt arrival.
struct TwoTanks {
    LevelRig rig;
    app::App& app = rig.app();
    explicit TwoTanks(app::DevFlags flags = {}) : rig(flags) {
        rig.enterLevel(1, 2);
        rig.runMs(500);
        rig.key(app::JOIN_KEY);
        rig.frames(1);
        rig.runMs(combat::PARTNER_ARRIVAL_MS);
    }
    std::shared_ptr<combat::PlayerTank> partner() { return rig.session().combat.partner; }
};

TEST(FriendlyFire, APartnersShellByTheSetting) {
    struct Case {
        app::FriendlyFire setting;
        int livesLost;
        bool stunned;
    };
    for (const Case& c : {Case{app::FriendlyFire::Off, 0, false}, Case{app::FriendlyFire::Stun, 0, true},
                          Case{app::FriendlyFire::Full, 1, false}}) {
        SCOPED_TRACE(app::friendlyFireKey(c.setting));
        TwoTanks two;
        app::App& app = two.app;
        app.options.friendlyFire = c.setting;
        auto p1 = two.rig.tank();
        auto p2 = two.partner();
        ASSERT_TRUE(p1 && p2);
        // Side by side in the open top half, player 2 firing straight at player 1.
        p1->x = 250;
        p2->x = 320;
        p1->y = p2->y = 80;
        two.rig.frames(2);
        ASSERT_TRUE(combat::fireAt(app, *p2, {combat::FireCommand::Aim::Heading, 0, 0, 270}));
        for (int i = 0; i < 30 && app.level.lives == app::NUM_LIVES && p1->stunnedUntilMs < 0; ++i)
            two.rig.frames(1);
        two.rig.frames(1);
        EXPECT_EQ(app.level.lives, app::NUM_LIVES - c.livesLost);
        EXPECT_EQ(p2->lives, app::NUM_LIVES);
        EXPECT_EQ(p1->stunnedUntilMs > 0, c.stunned);

        // A stunned tank does not drive until the stun is over; otherwise it drives at once.
        const float before = p1->x;
        auto& input = two.rig.engine().input();
        input.queueKey("W", engine::KeyPhase::Down);
        two.rig.runMs(1000);
        EXPECT_EQ(std::abs(p1->y - 80) < 1, c.stunned) << p1->y;
        input.queueKey("W", engine::KeyPhase::Up);
        two.rig.frames(1);
        EXPECT_NEAR(p1->x, before, 2);
    }
}

TEST(FriendlyFire, APlayersOwnRicochetHurtsItUnderEverySetting) {
    TwoTanks two;
    app::App& app = two.app;
    app.options.friendlyFire = app::FriendlyFire::Off;
    auto p2 = two.partner();
    // Facing the arena's top wall from close by: the shell comes straight back.
    p2->x = 300;
    p2->y = 40;
    two.rig.frames(2);
    ASSERT_TRUE(combat::fireAt(app, *p2, {combat::FireCommand::Aim::Heading, 0, 0, 0}));
    for (int i = 0; i < 60 && p2->lives == app::NUM_LIVES; ++i) two.rig.frames(1);
    EXPECT_EQ(p2->lives, app::NUM_LIVES - 1);
    EXPECT_EQ(app.level.lives, app::NUM_LIVES);
}

TEST(EnemiesAim, AtTheNearestTankTheirProbesReach) {
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    TwoTanks two(flags);
    auto p1 = two.rig.tank();
    auto p2 = two.partner();
    // The sentry of the lower room (the "e" at row 31, column 6: its corner at 50, 300).
    std::shared_ptr<combat::EnemyTank> sentry;
    for (const auto& enemy : two.rig.enemies())
        if (!enemy->tankNum) sentry = enemy;
    ASSERT_TRUE(sentry);
    auto aimOf = [&] { return std::fmod(sentry->rotation + sentry->turret->rotation + 720.0, 360.0); };
    auto towards = [&](const combat::PlayerTank& t) {
        return std::fmod(engine::relAngle(sentry->x, sentry->y, t.x, t.y) + 360.0, 360.0);
    };
    for (bool partnerNearer : {true, false}) {
        SCOPED_TRACE(partnerNearer ? "player 2 nearer" : "player 1 nearer");
        auto& near = partnerNearer ? p2 : p1;
        auto& far = partnerNearer ? p1 : p2;
        near->x = 120;
        near->y = 330;
        far->x = 200;
        far->y = 250;
        two.rig.runMs(3000);
        EXPECT_NEAR(aimOf(), towards(*near), 3);
        EXPECT_GT(std::abs(aimOf() - towards(*far)), 10);
    }
}

}  // namespace
