// Player 2's pad going away mid-level: the level pauses with the disconnect popup, and "Let the
// computer drive" hands the partner's tank to the automatic player, which plays it through player
// 2's own pad actions until the level is won.

#include "bot/computer_partner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../play/level_rig.h"
#include "app/second_player.h"
#include "bot/autoplay_run.h"
#include "play/level_phase.h"
#include "play/second_player.h"
#include "screens/level_select.h"
#include "screens/scenes.h"

namespace {

using level_rig::LevelRig;

/// Player 1's automatic player and the computer partner, run before each of the rig's frames.
struct BothPlayed {
    bot::AutoplayRun run;
    bot::ComputerPartner computer;
    explicit BothPlayed(LevelRig& rig)
        : run(rig.app(), *rig.rig().currentLevel(), 1), computer(rig.app(), *rig.rig().currentLevel(), 2) {
        rig.engine().setBeforeFrame([this](long frame) {
            run.beforeFrame(frame);
            computer.beforeFrame(frame);
        });
        rig.engine().setAfterFrame([this](long frame) { run.afterFrame(frame); });
    }
};

TEST(ComputerPartner, ADisconnectedPadPausesAndTheComputerDrivesTheLevelToItsEnd) {
    LevelRig rig;
    app::App& app = rig.app();
    rig.enterLevel(1, 2);
    BothPlayed both(rig);
    bot::AutoplayRun& run = both.run;
    bot::ComputerPartner& computer = both.computer;
    auto& input = rig.engine().input();
    input.queuePadDevice(1, true);
    input.queuePadButton("start", engine::KeyPhase::Down, 1);
    input.queuePadButton("start", engine::KeyPhase::Up, 1);
    rig.runMs(1000);
    auto partner = rig.session().combat.partner;
    ASSERT_TRUE(partner);

    input.queuePadDevice(1, false);
    rig.frames(2);
    EXPECT_EQ(rig.popupTitle(), play::PAD_DISCONNECTED_TITLE);
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{play::RECONNECT_ROW, play::CONTINUE_ALONE_ROW,
                                                            play::COMPUTER_DRIVES_ROW}));
    EXPECT_TRUE(app.game.paused);
    ASSERT_TRUE(rig.tapPopupButton(play::COMPUTER_DRIVES_ROW));
    rig.frames(1);
    EXPECT_FALSE(app.game.paused);
    EXPECT_TRUE(rig.session().secondPlayer.computerDrives);

    const int shotsBefore = partner->shellsFired;
    const float x = partner->x, y = partner->y;
    for (int i = 0; i < 30 * 120 && !run.result(); ++i) rig.frames(1);
    ASSERT_TRUE(run.result());
    EXPECT_EQ(run.result()->outcome, bot::Outcome::won);
    EXPECT_TRUE(computer.driving());
    EXPECT_GT(std::hypot(partner->x - x, partner->y - y), 20) << "the computer drove the partner's tank";
    EXPECT_GT(partner->shellsFired, shotsBefore) << "the computer fired the partner's shells";
}

TEST(ComputerPartner, ContinueAloneTakesThePartnersTankOutAndReconnectWaitsForAPad) {
    for (const char* row : {play::CONTINUE_ALONE_ROW, play::RECONNECT_ROW}) {
        SCOPED_TRACE(row);
        LevelRig rig;
        app::App& app = rig.app();
        rig.enterLevel(1, 2);
        auto& input = rig.engine().input();
        input.queuePadButton("start", engine::KeyPhase::Down, 1);
        input.queuePadButton("start", engine::KeyPhase::Up, 1);
        rig.runMs(500);
        auto partner = rig.session().combat.partner;
        ASSERT_TRUE(partner);
        input.queuePadDevice(1, false);
        rig.frames(2);
        ASSERT_TRUE(rig.tapPopupButton(row));
        rig.frames(1);
        if (std::string(row) == play::CONTINUE_ALONE_ROW) {
            EXPECT_TRUE(partner->isRemoved());
            EXPECT_EQ(app.players.size(), 1u);
            EXPECT_FALSE(app.game.paused);
            EXPECT_EQ(rig.session().phase, play::LevelPhase::Running) << "player 1 plays on";
        } else {
            EXPECT_EQ(rig.popupTitle(), play::WAITING_FOR_PAD_TITLE);
            EXPECT_TRUE(app.game.paused);
            input.queuePadDevice(2, true);
            rig.frames(2);
            EXPECT_FALSE(app.game.paused);
            EXPECT_FALSE(screens::shownPopup(app));
            EXPECT_EQ(app.players[1].pad, 2) << "the pad plugged in is player 2's";
        }
    }
}

// "Play with the computer" in the level chooser: player 2 is the automatic player from the level's
// start, playing through its own pad slot, and the two win.
TEST(ComputerPartner, PlayWithTheComputerGivesASoloPlayerAPartnerThatPlays) {
    LevelRig rig;
    app::App& app = rig.app();
    app.game.tmplevelpack = 1;
    rig.engine().scenes().gotoScene(screens::SCENE_LEVEL_SELECT, engine::SceneEffect::Fade);
    rig.runMs(1500);
    auto button = LevelRig::find(rig.engine().sceneView(), screens::PLAY_WITH_COMPUTER_NAME);
    ASSERT_TRUE(button && button->isVisible);
    const engine::Point at = button->localToContent({0, 0});
    rig.tap(at.x, at.y);
    rig.frames(1);
    ASSERT_EQ(app.players.size(), 2u);
    EXPECT_EQ(app.players[1].pad, app::COMPUTER_PARTNER_PAD);
    EXPECT_FALSE(button->isVisible);

    rig.enterLevel(1, 2);
    ASSERT_TRUE(rig.session().secondPlayer.computerDrives);
    BothPlayed both(rig);
    bot::AutoplayRun& run = both.run;
    EXPECT_FALSE(both.computer.driving()) << "it starts on the first frame";
    auto partner = rig.session().combat.partner;
    ASSERT_TRUE(partner);
    const float x = partner->x, y = partner->y;
    for (int i = 0; i < 30 * 120 && !run.result(); ++i) rig.frames(1);
    ASSERT_TRUE(run.result());
    EXPECT_EQ(run.result()->outcome, bot::Outcome::won);
    EXPECT_GT(std::hypot(partner->x - x, partner->y - y), 20);
}

// Once the door is open the computer drives player 2's tank out through it, however far player 1
// stands: no leash holds it back when nothing is left to fight.
TEST(ComputerPartner, WithTheDoorOpenTheComputerLeavesWhilePlayer1StandsStill) {
    LevelRig rig;
    app::App& app = rig.app();
    app::seatSecondPlayer(app.players, {false, app::COMPUTER_PARTNER_PAD});
    rig.enterLevel(1, 1);
    bot::ComputerPartner computer(app, *rig.rig().currentLevel(), 2);
    rig.engine().setBeforeFrame([&computer](long frame) { computer.beforeFrame(frame); });
    rig.runMs(2500);
    ASSERT_TRUE(rig.session().combat.partner);
    const float x = rig.tank()->x, y = rig.tank()->y;
    rig.destroyAllEnemies();
    for (int i = 0; i < 30 * 60 && rig.session().phase != play::LevelPhase::Completed; ++i) rig.frames(1);
    EXPECT_EQ(rig.session().phase, play::LevelPhase::Completed);
    // Player 1 stays where it stood, but for a nudge from its partner's hull driving off.
    EXPECT_LT(std::hypot(rig.tank()->x - x, rig.tank()->y - y), 40);
}

}  // namespace
