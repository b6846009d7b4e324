// A second player in a level: joining with Right Ctrl, the banner, the partner's tank at its spawn
// point, unhurt while it blinks, lives of its own, health kits to the tank that takes them, and the
// level's end: failed only once both tanks are out, won by whichever living tank leaves.

#include "play/second_player.h"

#include <gtest/gtest.h>

#include <set>

#include "level_rig.h"
#include "world/partner_spawn.h"

namespace {

using level_rig::LevelRig;

struct TwoInLevel : ::testing::Test {
    LevelRig rig;
    app::App& app = rig.app();
    void SetUp() override {
        rig.enterLevel(1, 2);
        rig.runMs(500);
        rig.key(app::JOIN_KEY);
        rig.frames(1);
        ASSERT_TRUE(partner());
    }
    std::shared_ptr<combat::PlayerTank> partner() { return rig.session().combat.partner; }
    void destroy(combat::PlayerTank& tank) {
        combat::destroyTank(app, rig.session().combat, tank, *rig.session().world.playerGroup);
    }
};

TEST_F(TwoInLevel, RightCtrlSeatsPlayer2WithBannerAndABlinkingUnhurtTank) {
    ASSERT_EQ(app.players.size(), 2u);
    auto banner = rig.onScreen(screens::JOIN_BANNER_NAME);
    ASSERT_TRUE(banner);
    EXPECT_EQ(LevelRig::textsIn(*std::static_pointer_cast<engine::Group>(banner)),
              (std::vector<std::string>{"Player 2 joined"}));
    const world::LevelWorld& world = rig.session().world;
    const world::PlanPoint spawn = world::partnerSpawn(world.desc.cells, world.plan.players.front());
    EXPECT_NEAR(partner()->x, spawn.x, 2);
    EXPECT_NEAR(partner()->y, spawn.y, 2);
    EXPECT_EQ(partner()->lives, app::NUM_LIVES);
    EXPECT_EQ(partner()->number, 2);
    EXPECT_FALSE(partner()->joystick) << "the touch screen stays player 1's";
    EXPECT_EQ(partner()->hull->file, "tankP2.png");
    EXPECT_EQ(partner()->turret->file, "turretP2.png");
    EXPECT_EQ(rig.tank()->hull->file, "tankP1.png") << "player 1's number shows while two play";

    // Blinking and unhurt for two seconds, then solid and hurt like player 1's.
    std::set<float> alphas;
    for (int i = 0; i < 20; ++i) {
        rig.frames(1);
        alphas.insert(partner()->alpha);
    }
    EXPECT_EQ(alphas.size(), 2u);
    rig.runMs(combat::PARTNER_ARRIVAL_MS);
    EXPECT_FLOAT_EQ(partner()->alpha, 1);
    EXPECT_FALSE(rig.onScreen(screens::JOIN_BANNER_NAME)) << "the banner has gone";

    // Player 2's keys drive player 2's tank only.
    const float p1x = rig.tank()->x, p2x = partner()->x;
    rig.engine().input().queueKey("Right", engine::KeyPhase::Down);
    rig.runMs(500);
    rig.engine().input().queueKey("Right", engine::KeyPhase::Up);
    rig.frames(1);
    EXPECT_GT(partner()->x, p2x + 10);
    EXPECT_NEAR(rig.tank()->x, p1x, 1);
}

// Player 2's fire, the right half's Right Ctrl or its pad's A, fires player 2's tank: its controls,
// installed when it joins, came after the level's own key handling, which takes every key.
TEST(SecondPlayerInLevel, Player2sFireButtonFiresPlayer2sTank) {
    for (const bool byPad : {false, true}) {
        SCOPED_TRACE(byPad ? "pad 1's Start and A" : "Right Ctrl");
        LevelRig rig;
        auto press = [&](const char* key, const char* button) {
            if (byPad) {
                rig.engine().input().queuePadButton(button, engine::KeyPhase::Down, 1);
                rig.engine().input().queuePadButton(button, engine::KeyPhase::Up, 1);
            } else {
                rig.key(key);
            }
            rig.frames(1);
        };
        rig.enterLevel(1, 2);
        rig.runMs(500);
        press(app::JOIN_KEY, "start");
        const auto partner = rig.session().combat.partner;
        ASSERT_TRUE(partner);
        rig.runMs(combat::PARTNER_ARRIVAL_MS);
        const int player1Shots = rig.tank()->shellsFired;
        press("Right Ctrl", "a");
        EXPECT_EQ(partner->shellsFired, 1);
        EXPECT_EQ(rig.tank()->shellsFired, player1Shots);
    }
}

// Seated before the level (joined in a chooser), player 2's fire fires its own tank too.
TEST(SecondPlayerInLevel, Player2SeatedBeforeTheLevelFiresWithItsButton) {
    for (const bool byPad : {false, true}) {
        SCOPED_TRACE(byPad ? "pad 1's A" : "Right Ctrl");
        LevelRig rig;
        app::seatSecondPlayer(rig.app().players, {!byPad, byPad ? 1 : 0}, rig.app().secondPlayerBindings);
        rig.enterLevel(1, 2);
        rig.runMs(500 + combat::PARTNER_ARRIVAL_MS);
        const auto partner = rig.session().combat.partner;
        ASSERT_TRUE(partner);
        const int player1Shots = rig.tank()->shellsFired;
        if (byPad) {
            rig.engine().input().queuePadButton("a", engine::KeyPhase::Down, 1);
            rig.engine().input().queuePadButton("a", engine::KeyPhase::Up, 1);
        } else {
            rig.key("Right Ctrl");
        }
        rig.frames(1);
        EXPECT_EQ(partner->shellsFired, 1);
        EXPECT_EQ(rig.tank()->shellsFired, player1Shots);
    }
}

TEST_F(TwoInLevel, TheLevelFailsOnlyOnceBothTanksAreOut) {
    destroy(*rig.tank());
    rig.runMs(2000);
    EXPECT_EQ(rig.session().phase, play::LevelPhase::Running);
    EXPECT_FALSE(app.game.ended);
    EXPECT_FALSE(screens::shownPopup(app));
    destroy(*partner());
    EXPECT_EQ(rig.session().phase, play::LevelPhase::FailurePending);
    rig.runMs(3000);
    EXPECT_EQ(rig.popupTitle(), "Level Failed");
}

TEST_F(TwoInLevel, ALivingPartnerWinsByLeavingThroughTheDoor) {
    destroy(*rig.tank());
    rig.destroyAllEnemies();
    const world::LevelWorld& world = rig.session().world;
    const engine::Point out =
        world::pointBeyondDoor(world.door, world.plan.levelWidth, world.plan.levelHeight);
    // The camera follows the partner once player 1's tank is out: put it by the door first.
    partner()->x = world.door.top->x;
    partner()->y = world.door.top->y;
    rig.frames(2);
    partner()->x = out.x;
    partner()->y = out.y;
    rig.frames(2);
    EXPECT_EQ(rig.session().phase, play::LevelPhase::Completed);
}

TEST_F(TwoInLevel, Player2LeavesByTheIconBesideThePausePopup) {
    rig.tap(470, 10);  // the pause area
    ASSERT_EQ(rig.popupTitle(), "Game Paused");
    auto popup = screens::shownPopup(app);
    auto icon = LevelRig::find(*popup, play::PARTNER_LEAVES_NAME);
    ASSERT_TRUE(icon);
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Resume", "Retry", "Back to Menu"}))
        << "the popup's own rows stay as they are";
    const engine::Point at = icon->localToContent({0, 0});
    rig.tap(at.x, at.y);
    EXPECT_TRUE(partner()->isRemoved());
    EXPECT_EQ(app.players.size(), 1u);
    EXPECT_TRUE(app.game.paused) << "still paused";
    EXPECT_FALSE(LevelRig::find(*popup, play::PARTNER_LEAVES_NAME));
    ASSERT_TRUE(rig.tapPopupButton("Resume"));
    rig.runMs(3000);
    EXPECT_EQ(rig.session().phase, play::LevelPhase::Running) << "player 1 plays on alone";
}

// In the level chooser a second pad's Start seats player 2 with the banner; the level then starts
// with both tanks.
TEST(SecondPlayerInChooser, ASecondPadsStartJoinsAndTheLevelStartsWithBoth) {
    LevelRig rig;
    app::App& app = rig.app();
    app.game.tmplevelpack = 1;
    rig.engine().scenes().gotoScene(screens::SCENE_LEVEL_SELECT, engine::SceneEffect::Fade);
    rig.runMs(1500);
    rig.engine().input().queuePadButton("start", engine::KeyPhase::Down, 1);
    rig.engine().input().queuePadButton("start", engine::KeyPhase::Up, 1);
    rig.frames(1);
    ASSERT_EQ(app.players.size(), 2u);
    EXPECT_EQ(app.players[1].pad, 1);
    EXPECT_TRUE(rig.onScreen(screens::JOIN_BANNER_NAME));
    rig.enterLevel(1, 2);
    EXPECT_TRUE(rig.session().combat.partner);
    const auto events = rig.analytics();
    EXPECT_NE(std::find(events.begin(), events.end(), "Level 2 in level pack 1 started by two players"),
              events.end());
}

}  // namespace
