#include "engine/timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/clock.h"

namespace {

using engine::Clock;
using engine::TimerList;

// Runs the timer list frame by frame on the fixed-step clock.
struct TimerRig {
    Clock clock;
    TimerList timers;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance();
            timers.update(clock.now());
        }
    }
};

TEST(Timers, OneShotFiresOnceAtItsDueFrame) {
    TimerRig rig;
    std::vector<long> firedAt;
    rig.timers.performWithDelay(rig.clock.now(), 1000, [&] { firedAt.push_back(rig.clock.frame()); });
    rig.frames(29);
    EXPECT_TRUE(firedAt.empty());
    rig.frames(10);
    // 1000 ms is exactly 30 frames; rounding of 1000/30 must not push it to frame 31.
    EXPECT_EQ(firedAt, std::vector<long>{30});
}

TEST(Timers, RepeatingTimerKeepsItsScheduleAndStopsAfterIterations) {
    TimerRig rig;
    std::vector<long> firedAt;
    rig.timers.performWithDelay(
        rig.clock.now(), 100, [&] { firedAt.push_back(rig.clock.frame()); }, 4);
    rig.frames(30);
    EXPECT_EQ(firedAt, (std::vector<long>{3, 6, 9, 12}));
}

TEST(Timers, ForeverTimerCancelledInsideItsOwnCallback) {
    TimerRig rig;
    int calls = 0;
    engine::TimerId id = 0;
    id = rig.timers.performWithDelay(
        rig.clock.now(), 50,
        [&] {
            if (++calls == 3) {
                EXPECT_TRUE(rig.timers.cancel(id));
            }
        },
        0);
    rig.frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(rig.timers.isActive(id));
    EXPECT_FALSE(rig.timers.cancel(id)) << "a second cancel reports nothing to cancel";
}

TEST(Timers, TimerStartedInsideACallbackWaitsForALaterFrame) {
    TimerRig rig;
    std::vector<long> inner;
    rig.timers.performWithDelay(rig.clock.now(), 0, [&] {
        rig.timers.performWithDelay(rig.clock.now(), 0, [&] { inner.push_back(rig.clock.frame()); });
    });
    rig.frames(1);
    EXPECT_TRUE(inner.empty());
    rig.frames(1);
    EXPECT_EQ(inner, std::vector<long>{2});
}

TEST(Timers, CancellingAnotherTimerDuringDispatchStopsIt) {
    TimerRig rig;
    bool secondRan = false;
    engine::TimerId second = 0;
    rig.timers.performWithDelay(rig.clock.now(), 100, [&] { rig.timers.cancel(second); });
    second = rig.timers.performWithDelay(rig.clock.now(), 100, [&] { secondRan = true; });
    rig.frames(10);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(rig.timers.activeCount(), 0u);
}

// A callback that starts many timers (the list grows under it) or clears the list still reads its own
// captured state afterwards; a cleared list fires nothing more, also not the timers due later in the
// same frame.
TEST(Timers, CallbackGrowingOrClearingTheListKeepsItsOwnState) {
    for (const bool clears : {false, true}) {
        TimerRig rig;
        std::vector<std::string> fired;
        const std::string name(64, 't');  // too long to fit inside a std::function
        rig.timers.performWithDelay(rig.clock.now(), 0, [&rig, &fired, name, clears] {
            for (int i = 0; i < 100; ++i) rig.timers.performWithDelay(rig.clock.now(), 0, [] {});
            if (clears) rig.timers.clear();
            fired.push_back(name);
        });
        rig.timers.performWithDelay(rig.clock.now(), 0, [&fired] { fired.push_back("second"); });
        rig.frames(1);
        EXPECT_EQ(fired, clears ? std::vector<std::string>{name} : (std::vector<std::string>{name, "second"}))
            << clears;
        EXPECT_EQ(rig.timers.activeCount(), clears ? 0u : 100u) << clears;
        rig.frames(1);
        EXPECT_EQ(rig.timers.activeCount(), 0u) << clears;
    }
}

// Timers that come and go (short ones among long ones, as in a fight) leave the others firing in the
// order they were started, with no cancelled one firing, however far past its first blocks the list
// has grown and shrunk.
TEST(Timers, ManyComingAndGoingFireInStartOrder) {
    TimerRig rig;
    std::vector<int> fired;
    std::vector<engine::TimerId> ids;
    for (int n = 0; n < 40; ++n)
        ids.push_back(rig.timers.performWithDelay(rig.clock.now(), 100, [&fired, n] { fired.push_back(n); }));
    for (int n = 1; n < 40; n += 2) rig.timers.cancel(ids[static_cast<std::size_t>(n)]);
    rig.frames(4);  // 133 ms: the even ones fire
    std::vector<int> expected;
    for (int n = 0; n < 40; n += 2) expected.push_back(n);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(rig.timers.activeCount(), 0u);

    fired.clear();
    for (int n = 40; n < 60; ++n)
        rig.timers.performWithDelay(rig.clock.now(), 100, [&fired, n] { fired.push_back(n); });
    rig.frames(4);
    expected.clear();
    for (int n = 40; n < 60; ++n) expected.push_back(n);
    EXPECT_EQ(fired, expected);
}

}  // namespace
