/*
 * Checks how a door cell's 1-based row and column are turned into a side and an orientation, using
 * plain values without an arena.
 */
#include "world/door_side.h"

#include <gtest/gtest.h>

namespace world {
namespace {

TEST(DoorSide, EdgesAreTestedTopBottomLeftRight) {
    struct Case {
        int row, column;
        const char* side;
        const char* orientation;
    };
    // Corner cells lie on two edges and show the order of the tests: (32, 48) is on the bottom and
    // the right, and bottom wins.
    const Case cases[] = {
        {1, 20, "top", "horizontal"},    {32, 20, "bottom", "horizontal"}, {16, 1, "left", "vertical"},
        {16, 48, "right", "vertical"},   {1, 1, "top", "horizontal"},      {1, 48, "top", "horizontal"},
        {32, 1, "bottom", "horizontal"}, {32, 48, "bottom", "horizontal"},
    };
    for (const Case& c : cases) {
        DoorSide d = doorSide(c.row, c.column, 48, 32);
        EXPECT_EQ(d.side, c.side) << c.row << "," << c.column;
        EXPECT_EQ(d.orientation, c.orientation) << c.row << "," << c.column;
        EXPECT_TRUE(d.onEdge);
    }
}

TEST(DoorSide, ACellOnNoEdgeFallsBackToTop) {
    DoorSide d = doorSide(10, 10, 48, 32);
    // The side alone cannot tell this fallback from a real top door; only onEdge does.
    EXPECT_FALSE(d.onEdge);
    EXPECT_EQ(d.side, "top");
    EXPECT_EQ(d.orientation, "horizontal");
}

}  // namespace
}  // namespace world
