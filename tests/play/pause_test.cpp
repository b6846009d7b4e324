// Pausing a level: the pause area and the menu key, the "Game Paused" popup and its three rows.

#include <gtest/gtest.h>

#include "level_rig.h"
#include "play/hud.h"

namespace {

using engine::TouchPhase;
using level_rig::LevelRig;

// Each test starts in a running level about a second into play. The rig must be declared before
// the app reference, because members are initialised in that order and the reference is taken from
// the rig.
struct PausedLevel : ::testing::Test {
    LevelRig rig;
    app::App& app = rig.app();
    void SetUp() override {
        rig.enterLevel(1, 2);
        rig.runMs(1000);
    }
    void pressPause() { rig.tap(470, 10); }
};

TEST_F(PausedLevel, PauseAreaHaltsPhysicsStopwatchAndOpensThePopup) {
    // Earlier clicks may already be in the log, so the test compares against this count instead of
    // expecting exactly 1.
    const int clicksBefore = rig.plays("buttonClick.mp3");
    pressPause();
    EXPECT_TRUE(app.game.paused);
    EXPECT_FALSE(app.game.ended);
    EXPECT_FALSE(rig.engine().physics().isRunning());
    EXPECT_TRUE(rig.session().world.timeKeeper->isIdle());
    EXPECT_EQ(rig.popupTitle(), "Game Paused");
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Resume", "Retry", "Back to Menu"}));
    EXPECT_EQ(rig.plays("buttonClick.mp3"), clicksBefore + 1);
}

TEST_F(PausedLevel, PausingAgainWhilePausedDoesNothingMore) {
    pressPause();
    // Kept to compare identity later: a second popup with the same title would still fail the
    // test.
    auto popup = screens::shownPopup(app);
    // The popup's dimming takes touches on the pause area; the menu key reaches the level.
    pressPause();
    rig.key("menu");
    rig.frames(2);
    EXPECT_EQ(screens::shownPopup(app), popup);
    EXPECT_TRUE(app.game.paused);
}

TEST_F(PausedLevel, ResumeBringsPlayBackWithoutCountingThePause) {
    pressPause();
    const double beforePause = rig.session().world.timeKeeper->totalTime();  // 1.3 s of the level ran
    // enterLevel runs 300 ms past the loading time and SetUp another 1000 ms, with about one frame
    // on top. The tolerance of 70 is roughly two frames of 33.3 ms.
    EXPECT_NEAR(beforePause, 1330, 70);
    rig.runMs(5000);
    ASSERT_TRUE(rig.tapPopupButton("Resume"));
    EXPECT_FALSE(screens::shownPopup(app));
    EXPECT_FALSE(app.game.paused);
    EXPECT_TRUE(rig.engine().physics().isRunning());
    EXPECT_FALSE(rig.session().world.timeKeeper->isIdle());
    rig.runMs(500);
    // Stopped before it is read, so both totals come from an idle stopwatch.
    rig.session().world.timeKeeper->pause();
    // The time before the pause plus half a second after it: the five paused seconds are not there.
    EXPECT_NEAR(rig.session().world.timeKeeper->totalTime(), beforePause + 500, 70);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
}

TEST_F(PausedLevel, MenuKeyPausesAtTheNextFrameAndEveryKeyIsTaken) {
    // Press and release go into separate frames here, unlike in the rig's key helper, to show
    // which of the two pauses.
    rig.engine().input().queueKey("menu", engine::KeyPhase::Down);
    rig.frames(1);
    EXPECT_FALSE(app.game.paused) << "a key press does not pause, its release does";
    rig.engine().input().queueKey("menu", engine::KeyPhase::Up);
    // Dispatched directly rather than queued, because the returned value tells whether a handler
    // took the key.
    EXPECT_TRUE(rig.engine().input().dispatchKey("anything", engine::KeyPhase::Down));
    rig.frames(1);
    EXPECT_EQ(rig.popupTitle(), "Game Paused");
    EXPECT_EQ(rig.engine().input().unhandledBackCount(), 0);
}

TEST_F(PausedLevel, LowerLeftOfThePauseImageIsAnOrdinaryArenaTouch) {
    // Inside the 66 × 40 image but outside its upper right 65 %: a tap there fires a shell.
    rig.tap(420, 35);
    rig.frames(1);
    EXPECT_FALSE(app.game.paused);
    // The counted shell shows that the touch reached the arena and was not merely ignored.
    EXPECT_EQ(app.levelScore.bulletsShot, 1);
}

TEST_F(PausedLevel, RetryFadesThroughBlackIntoTheSameLevelWithoutLoadingScreen) {
    pressPause();
    // Holding the old label keeps the object alive, so it can still be asked whether it was
    // removed once the level is gone.
    auto oldLabel = rig.onScreen(play::TIME_LABEL_NAME);
    ASSERT_TRUE(rig.tapPopupButton("Retry"));
    EXPECT_TRUE(oldLabel->isRemoved());
    // Checked right after the tap with no further frames, while the change of scene is still under
    // way.
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LEVEL);
    EXPECT_TRUE(rig.engine().scenes().isChanging());
    EXPECT_FALSE(rig.engine().scenes().sceneGroup()->isVisible) << "hidden under the fading cover";
    EXPECT_FALSE(app.game.paused);
    EXPECT_FALSE(app.game.ended);
    EXPECT_TRUE(rig.engine().physics().isRunning());
    // Thirty frames are one second of game time. The loading scene is looked for after each of
    // them, as it could otherwise come and go unseen.
    for (int i = 0; i < 30; ++i) {
        rig.frames(1);
        EXPECT_NE(rig.engine().scenes().incomingScene(), screens::SCENE_LOAD);
    }
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    EXPECT_EQ(app.game.curlevel, 2);
    const auto events = rig.analytics();
    // One start was logged by SetUp's level and one by the retry.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 2 in level pack 1 started"), 2);
    // One HUD, not two.
    int timeLabels = 0;
    for (const auto& child : rig.engine().screen().children())
        timeLabels += child->name == play::TIME_LABEL_NAME;
    EXPECT_EQ(timeLabels, 1);
}

TEST_F(PausedLevel, BackToMenuShowsTheMenuWithTheSlideFromTheLeft) {
    pressPause();
    ASSERT_TRUE(rig.tapPopupButton("Back to Menu"));
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_MENU);
    // The incoming scene starts left of the screen, so its x is still negative while it slides in.
    EXPECT_LT(rig.engine().scenes().sceneGroup()->x, 0);
    EXPECT_TRUE(app.game.ended);
    EXPECT_FALSE(app.game.paused);
    EXPECT_TRUE(rig.engine().physics().isRunning());
    // The session can still be reached after leaving, but its stopwatch has been let go.
    EXPECT_FALSE(rig.session().world.timeKeeper);
    EXPECT_FALSE(rig.onScreen(play::MENU_BUTTON_NAME));
}

// Escape, P and F1 toggle the pause; the menu key (and a pad's start) only pauses.
TEST_F(PausedLevel, PauseKeysPauseAndResumeAndTheMenuKeyOnlyPauses) {
    // The last field says what a second press of the same key must do: resume play, or leave the
    // popup standing.
    struct Case {
        const char* key;
        bool fromPad;
        bool resumes;
    };
    // All cases share one level, so each round has to end with play running again.
    for (const Case& c :
         {Case{"Escape", false, true}, Case{"P", false, true}, Case{"F1", false, true},
          Case{"menu", false, false}, Case{"Menu", false, false}, Case{"start", true, false}}) {
        SCOPED_TRACE(c.key);
        auto press = [&] {
            auto& input = rig.engine().input();
            if (c.fromPad) {
                input.queuePadButton(c.key, engine::KeyPhase::Down);
                input.queuePadButton(c.key, engine::KeyPhase::Up);
            } else {
                rig.key(c.key);
            }
            rig.frames(2);
        };
        press();
        ASSERT_EQ(rig.popupTitle(), "Game Paused");
        EXPECT_TRUE(app.game.paused);
        EXPECT_TRUE(rig.session().world.timeKeeper->isIdle());
        // Taken after the pause's own click, so only the second press can add to it.
        const int clicks = rig.plays("buttonClick.mp3");
        press();
        EXPECT_EQ(!screens::shownPopup(app), c.resumes);
        EXPECT_EQ(!app.game.paused, c.resumes);
        EXPECT_EQ(rig.engine().physics().isRunning(), c.resumes);
        EXPECT_EQ(!rig.session().world.timeKeeper->isIdle(), c.resumes)
            << "the stopwatch runs again as after Resume";
        EXPECT_EQ(rig.plays("buttonClick.mp3"), clicks + (c.resumes ? 1 : 0)) << "Resume's own click";
        // Keys that only pause leave the popup open, and the next case needs a running level.
        if (!c.resumes) {
            ASSERT_TRUE(rig.tapPopupButton("Resume"));
        }
        rig.frames(2);
        EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
        EXPECT_FALSE(app.game.ended);
    }
}

TEST_F(PausedLevel, BackspaceLeavesForTheMenuAndEscapeDoesNot) {
    // The first Escape pauses and the second resumes, so Backspace below acts on a level in play.
    rig.key("Escape");
    rig.frames(2);
    rig.key("Escape");
    rig.frames(2);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LEVEL);
    rig.key("Backspace");
    rig.frames(2);
    EXPECT_TRUE(app.game.ended);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_MENU);
    // Zero means that the level took Backspace itself.
    EXPECT_EQ(rig.engine().input().unhandledBackCount(), 0);
}

TEST_F(PausedLevel, LosingFocusOrMinimisingPausesAndNothingResumesByItself) {
    using engine::WindowChange;
    for (WindowChange lost : {WindowChange::FocusLost, WindowChange::Minimized}) {
        SCOPED_TRACE(engine::toString(lost));
        rig.engine().input().queueWindow({lost, 0, 0});
        rig.frames(2);
        ASSERT_EQ(rig.popupTitle(), "Game Paused");
        EXPECT_TRUE(rig.session().world.timeKeeper->isIdle());
        EXPECT_FALSE(rig.engine().physics().isRunning());
        rig.engine().input().queueWindow({WindowChange::FocusGained, 0, 0});
        rig.engine().input().queueWindow({WindowChange::Restored, 0, 0});
        // A full second with the window back gives an unwanted resume time to show.
        rig.runMs(1000);
        EXPECT_TRUE(app.game.paused) << "still paused once the window is back";
        // Resuming also readies the level for the second kind of window change.
        ASSERT_TRUE(rig.tapPopupButton("Resume"));
        rig.frames(2);
        EXPECT_FALSE(app.game.paused);
    }
}

TEST_F(PausedLevel, AFocusLossDuringTheDoorSequenceIsHeldAndPausesWhenItEnds) {
    using engine::WindowChange;
    for (WindowChange lost : {WindowChange::FocusLost, WindowChange::Minimized}) {
        SCOPED_TRACE(engine::toString(lost));
        // Each round destroys all enemies, so the next needs a fresh level.
        rig.enterLevel(1, 2);
        rig.runMs(1000);
        // Destroys them as the rig's destroyAllEnemies does, but without waiting for the door's
        // sequence to end, since the test has to act during it.
        for (auto& enemy : rig.enemies())
            if (auto group = enemy->dispGroup.lock())
                combat::destroyTank(app, rig.session().combat, *enemy, *group);
        rig.frames(5);
        // The game counts as paused during the sequence although no popup is shown, so the popup
        // is what tells the two states apart below.
        ASSERT_TRUE(app.game.paused) << "the door sequence runs";
        // The pause button and the pause keys keep their rule: nothing while the door opens.
        pressPause();
        rig.key("Escape");
        rig.frames(2);
        EXPECT_FALSE(screens::shownPopup(app));
        rig.engine().input().queueWindow({lost, 0, 0});
        rig.frames(2);
        EXPECT_FALSE(screens::shownPopup(app)) << "the door's sequence goes on";
        // Waits at most 600 frames, 20 seconds of game time, so a popup that never comes fails the
        // next assertion instead of hanging.
        for (int i = 0; i < 600 && !screens::shownPopup(app); ++i) rig.frames(1);
        ASSERT_EQ(rig.popupTitle(), "Game Paused") << "the held focus loss pauses once play runs";
        EXPECT_TRUE(app.game.paused);
        EXPECT_FALSE(rig.engine().physics().isRunning());
        EXPECT_TRUE(rig.session().world.timeKeeper->isIdle());
        ASSERT_TRUE(rig.tapPopupButton("Resume"));
        rig.frames(2);
        EXPECT_FALSE(app.game.paused);
        // Play has run for two frames since Resume, so a focus loss still held would have opened
        // the popup again.
        EXPECT_FALSE(screens::shownPopup(app)) << "held once, not again";
    }
}

TEST_F(PausedLevel, FocusLossOnAnEndedLevelOpensNoPausePopup) {
    rig.winLevel();
    ASSERT_EQ(rig.popupTitle(), "Level Completed!");
    // Queues both triggers, the lost focus and a pause key, against the completion popup; its
    // title must stay.
    rig.engine().input().queueWindow({engine::WindowChange::FocusLost, 0, 0});
    rig.key("P");
    rig.frames(2);
    EXPECT_EQ(rig.popupTitle(), "Level Completed!");
}

}  // namespace
