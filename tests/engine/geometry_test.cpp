// The game's angle convention: headings clockwise from up, the shorter turn, distances.

#include "engine/geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(Geometry, HeadingsFollowTheClockwiseFromUpConvention) {
    struct Case {
        double dx, dy, heading;
    };
    for (const Case& c : {Case{0, -1, 0}, Case{1, 0, 90}, Case{0, 1, 180}, Case{-1, 0, -90}}) {
        EXPECT_NEAR(relAngleFromDelta(c.dx, c.dy), c.heading, 1e-9) << c.dx << "," << c.dy;
    }
    EXPECT_NEAR(relAngle(0, 0, 10, -10), 45, 1e-9);
    EXPECT_NEAR(relAngle(0, 0, -10, 10), -135, 1e-9);
    EXPECT_DOUBLE_EQ(absDistance(Point{0, 0}, Point{3, 4}), 5);
}

TEST(Geometry, TurnsGoTheShorterWayRound) {
    struct Case {
        double from, to, turn;
    };
    // Across the 180/-180 seam, across 0, from headings past a full turn, and the half turn itself.
    for (const Case& c : {Case{170, -170, 20}, Case{-170, 170, -20}, Case{10, 350, -20}, Case{350, 10, 20},
                          Case{720, 90, 90}, Case{0, 180, 180}, Case{45, 45, 0}}) {
        EXPECT_NEAR(shortestTurn(c.from, c.to), c.turn, 1e-9) << c.from << " -> " << c.to;
    }
}

}  // namespace
