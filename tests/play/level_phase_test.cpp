// A level's phase through real play: each way in and out of it, and what each phase allows agrees
// with the shared flags that the handlers of every layer test and with the stopwatch.

#include "play/level_phase.h"

#include <gtest/gtest.h>

#include "level_rig.h"

namespace {

using level_rig::LevelRig;
using play::LevelPhase;

// Fixture that puts each test in level 2 of pack 1 after a second of play, then lets it drive the
// level by taps, kills and frames. Tests read the phase after each step and check it against the
// shared flags and the stopwatch. `rig` has to stay declared above `app`, whose initializer calls
// into it.
struct PhasedLevel : ::testing::Test {
    LevelRig rig;
    app::App& app = rig.app();
    void SetUp() override {
        rig.enterLevel(1, 2);
        rig.runMs(1000);
    }
    // Looks the session up on each call, because a retry replaces it; a stored reference would
    // keep reporting the old level.
    LevelPhase phase() { return rig.session().phase; }

    /// The questions asked of the phase say what the flags and the stopwatch say.
    void expectQuestionsAgree(const char* where) {
        SCOPED_TRACE(where);
        // The stopwatch is compared separately because it does not follow these flags: in a
        // pending failure both are set, so `running` is false, yet the stopwatch still runs.
        const bool running = !app.game.paused && !app.game.ended;
        EXPECT_EQ(play::mayPause(phase()), running);
        EXPECT_EQ(play::tanksMove(phase()), running);
        EXPECT_EQ(play::stopwatchRuns(phase()), !rig.session().world.timeKeeper->isIdle());
    }
    void destroyPlayer() {
        auto tank = rig.tank();
        auto group = tank->dispGroup.lock();
        // A failed assertion here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(group);
        combat::destroyTank(app, rig.session().combat, *tank, *group);
    }
};

TEST_F(PhasedLevel, PauseAndResume) {
    EXPECT_EQ(phase(), LevelPhase::Running);
    expectQuestionsAgree("running");
    rig.tap(470, 10);
    EXPECT_EQ(phase(), LevelPhase::Paused);
    expectQuestionsAgree("paused");
    ASSERT_TRUE(rig.tapPopupButton("Resume"));
    EXPECT_EQ(phase(), LevelPhase::Running);
    expectQuestionsAgree("resumed");
}

TEST_F(PhasedLevel, TheDoorSequenceHaltsPlayUntilItsPanBackEnds) {
    for (auto& enemy : rig.enemies())
        if (auto group = enemy->dispGroup.lock())
            combat::destroyTank(app, rig.session().combat, *enemy, *group);
    rig.frames(2);
    EXPECT_EQ(phase(), LevelPhase::DoorSequence);
    expectQuestionsAgree("door sequence");
    // The bound of 600 frames turns a sequence that never ends into a failed expectation below
    // instead of a hang.
    for (int i = 0; i < 600 && phase() == LevelPhase::DoorSequence; ++i) rig.frames(1);
    EXPECT_EQ(phase(), LevelPhase::Running);
    expectQuestionsAgree("after the door");
    rig.moveTankOutThroughDoor();
    rig.frames(1);
    EXPECT_EQ(phase(), LevelPhase::Completed);
    expectQuestionsAgree("completed");
}

TEST_F(PhasedLevel, TheFailureWaitsForThePlayersExplosion) {
    destroyPlayer();
    EXPECT_EQ(phase(), LevelPhase::FailurePending);
    EXPECT_TRUE(app.game.ended && app.game.paused && app.game.delayingLevelFailed);
    expectQuestionsAgree("failure pending");
    for (int i = 0; i < 300 && phase() == LevelPhase::FailurePending; ++i) rig.frames(1);
    EXPECT_EQ(phase(), LevelPhase::Failed);
    EXPECT_EQ(rig.popupTitle(), "Level Failed");
    expectQuestionsAgree("failed");
}

TEST_F(PhasedLevel, TheLastKillDuringAPendingFailureKeepsTheFailure) {
    destroyPlayer();
    for (auto& enemy : rig.enemies())
        if (auto group = enemy->dispGroup.lock())
            combat::destroyTank(app, rig.session().combat, *enemy, *group);
    // No frame is run between the player's destruction and the enemies', so the last kill lands
    // while the failure is still pending and must not start the door sequence.
    EXPECT_EQ(phase(), LevelPhase::FailurePending);
    for (int i = 0; i < 300 && phase() == LevelPhase::FailurePending; ++i) rig.frames(1);
    EXPECT_EQ(phase(), LevelPhase::Failed);
}

TEST_F(PhasedLevel, LeavingFromThePausePopupEndsTheOldLevelAndTheNewOneRuns) {
    rig.tap(470, 10);
    play::LevelSession* old = &rig.session();
    // Holding the old session keeps `old->phase` readable after the retry, and keeps its address
    // from being reused, which the comparison with the new session relies on.
    auto keep = old->shared_from_this();
    ASSERT_TRUE(rig.tapPopupButton("Retry"));
    EXPECT_EQ(old->phase, LevelPhase::Left);
    rig.runMs(1500);
    ASSERT_NE(&rig.session(), old);
    EXPECT_EQ(phase(), LevelPhase::Running);
    expectQuestionsAgree("the retried level");
}

}  // namespace
