/*
 * Checks the small helpers for angles, rounding, text and store keys, mostly with tables of inputs
 * and expected results. The last two tests need an app, so they set its fields directly on a rig
 * that is not started.
 */
#include "app/util.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "support/game_fixture.h"

namespace {

using namespace app::util;

TEST(Util, HeadingsFollowTheClockwiseFromUpConvention) {
    struct Case {
        double dx, dy, heading;
    };
    // The y axis points down the screen, so a dy of -1 is up and gives 0. Left is -90, not 270.
    for (const Case& c : {Case{0, -1, 0}, Case{1, 0, 90}, Case{0, 1, 180}, Case{-1, 0, -90}}) {
        EXPECT_NEAR(relAngleFromDelta(c.dx, c.dy), c.heading, 1e-9) << c.dx << "," << c.dy;
    }
    EXPECT_NEAR(relAngle(0, 0, 10, -10), 45, 1e-9);
    EXPECT_NEAR(relAngle(0, 0, -10, 10), -135, 1e-9);
    struct P {
        float x, y;
    };
    EXPECT_DOUBLE_EQ(absDistance(P{0, 0}, P{3, 4}), 5);
}

// Whole turns are taken off until the result is the short way: from 170 to -170 is -340, plus 360
// gives 20. From 720 to 90 is -630, plus two turns gives 90. A half turn from 0 to 180 comes out
// positive.
TEST(Util, TurnsGoTheShorterWayRound) {
    struct Case {
        double from, to, turn;
    };
    // Across the 180/-180 seam, across 0, from headings past a full turn, and the half turn itself.
    for (const Case& c : {Case{170, -170, 20}, Case{-170, 170, -20}, Case{10, 350, -20}, Case{350, 10, 20},
                          Case{720, 90, 90}, Case{0, 180, 180}, Case{45, 45, 0}}) {
        EXPECT_NEAR(shortestTurn(c.from, c.to), c.turn, 1e-9) << c.from << " -> " << c.to;
    }
}

// Adding 0.5 and rounding down would turn -2.5 into -2 instead of -3. The name is qualified
// because the C library has a global round too.
TEST(Util, RoundsHalfAwayFromZero) {
    struct Case {
        double in, out;
    };
    for (const Case& c :
         {Case{2.5, 3}, Case{-2.5, -3}, Case{2.49, 2}, Case{-2.49, -2}, Case{0, 0}, Case{10000.5, 10001}}) {
        EXPECT_EQ(app::util::round(c.in), c.out) << c.in;
    }
}

TEST(Util, CommasGroupDigitsAndKeepSignAndFraction) {
    struct Case {
        std::string in, out;
    };
    // Groups are counted from the right of the whole part, so 100000 gets no comma in front. Text
    // that does not begin with a number comes back unchanged.
    for (const Case& c : {Case{"10000", "10,000"}, Case{"1234567", "1,234,567"}, Case{"-1234.5", "-1,234.5"},
                          Case{"999", "999"}, Case{"", ""}, Case{"abc1234", "abc1234"},
                          Case{"+1000", "+1,000"}, Case{"100000", "100,000"}, Case{"-", "-"}}) {
        EXPECT_EQ(commas(c.in), c.out) << c.in;
    }
    EXPECT_EQ(commas(1000.0), "1,000");
    EXPECT_EQ(commas(123456.0), "123,456");
    EXPECT_EQ(commas(-1234.5), "-1,234.5");
}

TEST(Util, MillisToStringRoundsSecondsAndDropsHours) {
    struct Case {
        double ms;
        std::string text;
    };
    // Rounding comes before the split into minutes, so 59500 ms becomes 60 s and shows as 01:00,
    // not 00:60. A full hour starts again at 00:00.
    for (const Case& c : {Case{0, "00:00"}, Case{59499, "00:59"}, Case{59500, "01:00"}, Case{754000, "12:34"},
                          Case{3600000, "00:00"}, Case{3661000, "01:01"}}) {
        EXPECT_EQ(millisToString(c.ms), c.text) << c.ms;
    }
}

// These names are the rows of stores that already exist; with a changed key, saved progress would
// no longer be found.
TEST(Util, StoreKeysCarryThePackNumberExceptForPackOne) {
    EXPECT_EQ(getLevelScoreDbKey(1, 23), "level_score_23");
    EXPECT_EQ(getLevelScoreDbKey(2, 3), "level_score_2_3");
    EXPECT_NE(getLevelScoreDbKey(1, 23), getLevelScoreDbKey(2, 3));
    EXPECT_EQ(getNumLevelsUnlockedDbKey(1), "max_level_unlocked");
    EXPECT_EQ(getNumLevelsUnlockedDbKey(2), "max_level_unlocked_2");
    EXPECT_EQ(getNumLevelsPreviouslyAvailableDbKey(1), "num_levels_previously_available");
    EXPECT_EQ(getNumLevelsPreviouslyAvailableDbKey(2), "num_levels_previously_available_2");
}

TEST(Util, NumbersAreWrittenWithFourteenSignificantDigits) {
    EXPECT_EQ(numberToText(5000), "5000");
    EXPECT_EQ(numberToText(2.5), "2.5");
    // Nine digits before the point leave five after it, the last one rounded.
    EXPECT_EQ(numberToText(123456789.123456789), "123456789.12346");
}

class UtilWithApp : public ::testing::Test {
  protected:
    testing_support::GameRig rig;
    app::App& app = rig.app();
};

// The camera offset is negative, so the view runs from 100 to 580 across and from 50 to 370 down,
// edges included. A margin of 15 widens each side: 595 is still in, while 84 is just outside 85.
TEST_F(UtilWithApp, OnScreenTestCountsTheBoundsAndTheMargin) {
    app.game.x = -100;
    app.game.y = -50;
    EXPECT_TRUE(isObjectInCameraView(app, 580, 370));
    EXPECT_FALSE(isObjectInCameraView(app, 581, 370));
    EXPECT_TRUE(isObjectInCameraView(app, 595, 385, 15));
    EXPECT_FALSE(isObjectInCameraView(app, 84, 50, 15));
    EXPECT_TRUE(isObjectInCameraView(app, 100, 50));
}

TEST_F(UtilWithApp, LifeLabelsShowTheLivesLeft) {
    for (int i = 0; i < app::NUM_LIVES; ++i)
        app.level.lifeLabels.push_back(rig.engine().newRect(nullptr, 10, 10));
    auto alphas = [&] {
        std::vector<float> a;
        for (auto& icon : app.level.lifeLabels) a.push_back(icon->alpha);
        return a;
    };
    app.level.lives = 0;
    updateLifeLabels(app);
    // Icons are lit from the left. Going from 0 up to 3 lives shows that hidden icons come back.
    EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0}));
    app.level.lives = 2;
    updateLifeLabels(app);
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 0}));
    app.level.lives = 3;
    updateLifeLabels(app);
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 1}));
}

}  // namespace
