/*
 * Checks a stopwatch that leaves out paused time, formats the elapsed time and calls an updater at
 * intervals. Time passes only when a test runs frames, so the results do not depend on the speed
 * of the machine.
 */
#include "app/time_keeper.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {

// 30 frames are one second on the fixed-step clock.
constexpr int SECOND = 30;

class TimeKeeperTest : public ::testing::Test {
  protected:
    testing_support::GameRig rig;
    app::TimeKeeper keeper{rig.engine()};
};

TEST_F(TimeKeeperTest, PausedTimeIsNotCounted) {
    keeper.start();
    rig.frames(3 * SECOND);
    keeper.pause();
    rig.frames(10 * SECOND);
    keeper.resume();
    rig.frames(2 * SECOND);
    // Counts 3 s before the pause and 2 s after it, in milliseconds; the 10 s between are left
    // out.
    EXPECT_NEAR(keeper.stop(), 5000, 1e-6);
    EXPECT_NEAR(keeper.getTimeSeconds(), 5, 1e-9);
}

TEST_F(TimeKeeperTest, SecondsStayZeroUntilTheFirstPauseOrStop) {
    keeper.start();
    rig.frames(4 * SECOND);
    // The seconds are set by a pause or stop, while the time string is worked out on each call.
    EXPECT_EQ(keeper.getTimeSeconds(), 0);
    EXPECT_EQ(keeper.getUpdatedTimeString(), "00:04");
}

TEST_F(TimeKeeperTest, TimeStringStandsStillWhilePaused) {
    keeper.start();
    rig.frames(SECOND * 59 + SECOND / 2);  // 59.5 s shows rounded up
    EXPECT_EQ(keeper.getUpdatedTimeString(), "01:00");
    keeper.pause();
    const std::string paused = keeper.getUpdatedTimeString();
    rig.frames(5 * SECOND);
    EXPECT_EQ(keeper.getUpdatedTimeString(), paused);
    keeper.resume();
    rig.frames(2 * SECOND);
    // 59.5 s and 2 s make 61.5 s, which rounds to 62. The pause must keep the exact time, not the
    // rounded one.
    EXPECT_EQ(keeper.getUpdatedTimeString(), "01:02");
}

TEST_F(TimeKeeperTest, UpdaterRunsEveryHalfSecondUntilStop) {
    int updates = 0;
    keeper.start();
    EXPECT_TRUE(keeper.registerTimeUpdater([&] { ++updates; }));
    rig.frames(2 * SECOND);
    // The default interval is 500 ms, and the call due exactly at 2 s counts.
    EXPECT_EQ(updates, 4);
    keeper.stop();
    EXPECT_FALSE(keeper.hasUpdater());
    rig.frames(2 * SECOND);
    EXPECT_EQ(updates, 4);
}

TEST_F(TimeKeeperTest, ASecondUpdaterReplacesTheFirst) {
    int first = 0, second = 0;
    keeper.start();
    keeper.registerTimeUpdater([&] { ++first; });
    keeper.registerTimeUpdater([&] { ++second; }, 1000);
    rig.frames(2 * SECOND);
    EXPECT_EQ(first, 0);
    // The second updater has its own interval of 1000 ms.
    EXPECT_EQ(second, 2);
}

}  // namespace
