// How the game writes numbers: rounding, decimal text, thousands separators, stopwatch times.

#include "app/number_format.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, RoundsHalfAwayFromZero) {
    struct Case {
        double in, out;
    };
    // 10000.5 has to become 10001; rounding halves to the even neighbour would give 10000.
    for (const Case& c :
         {Case{2.5, 3}, Case{-2.5, -3}, Case{2.49, 2}, Case{-2.49, -2}, Case{0, 0}, Case{10000.5, 10001}}) {
        EXPECT_EQ(app::round(c.in), c.out) << c.in;
    }
}

TEST(NumberFormat, CommasGroupDigitsAndKeepSignAndFraction) {
    struct Case {
        std::string in, out;
    };
    // Grouping starts after an optional sign and ends at the point. Text that begins with a letter
    // comes back as it was, even "abc1234" with its four digits, and "100000" gets no comma in
    // front.
    for (const Case& c : {Case{"10000", "10,000"}, Case{"1234567", "1,234,567"}, Case{"-1234.5", "-1,234.5"},
                          Case{"999", "999"}, Case{"", ""}, Case{"abc1234", "abc1234"},
                          Case{"+1000", "+1,000"}, Case{"100000", "100,000"}, Case{"-", "-"}}) {
        EXPECT_EQ(app::commas(c.in), c.out) << c.in;
    }
    EXPECT_EQ(app::commas(1000.0), "1,000");
    EXPECT_EQ(app::commas(123456.0), "123,456");
    EXPECT_EQ(app::commas(-1234.5), "-1,234.5");
}

TEST(NumberFormat, MillisToStringRoundsSecondsAndDropsHours) {
    struct Case {
        double ms;
        std::string text;
    };
    // 59500 ms rounds to 60 seconds and carries into the minutes. 3661000 ms is 1 h 1 min 1 s, and
    // the hour is left out.
    for (const Case& c : {Case{0, "00:00"}, Case{59499, "00:59"}, Case{59500, "01:00"}, Case{754000, "12:34"},
                          Case{3600000, "00:00"}, Case{3661000, "01:01"}}) {
        EXPECT_EQ(app::millisToString(c.ms), c.text) << c.ms;
    }
}

TEST(NumberFormat, NumbersAreWrittenWithFourteenSignificantDigits) {
    EXPECT_EQ(app::numberToText(5000), "5000");
    EXPECT_EQ(app::numberToText(2.5), "2.5");
    // Nine digits before the point leave five after it, so .123456789 ends as .12346.
    EXPECT_EQ(app::numberToText(123456789.123456789), "123456789.12346");
}

}  // namespace
