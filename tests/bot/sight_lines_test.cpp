// Straight and banked flights on small hand-made arenas.

#include "bot/sight_lines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using bot::Blockers;
using bot::Box;
using bot::Vec;

struct LineCase {
    const char* what;
    Vec from, to;
    bool clear;
};

TEST(FlightClear, AWallOrADiscInTheWayStopsTheFlightAndGrazingByTheRadiusCounts) {
    Blockers b;
    b.boxes = {{100, 0, 110, 100}};  // a wall piece from the top down to y 100
    b.discs = {{{300, 150}, 12}};    // a tree
    const LineCase cases[] = {
        {"across the wall", {50, 50}, {160, 50}, false},
        {"below the wall, clear of it by more than the radius", {50, 106}, {160, 106}, true},
        {"below the wall, closer than the radius", {50, 104}, {160, 104}, false},
        {"through the tree", {250, 150}, {350, 150}, false},
        {"past the tree by its radius and the probe's", {250, 168}, {350, 168}, true},
        {"stopping short of the wall", {20, 50}, {94, 50}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(bot::flightClear(b, c.from, c.to, 5), c.clear) << c.what;
}

TEST(DirectShot, AimsStraightAtTheTargetAndIsRefusedBehindAWall) {
    Blockers open;
    const auto shot = bot::directShot(open, {0, 0}, {0, -200}, 14);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->aim.x, 0, 1e-6);
    EXPECT_NEAR(shot->aim.y, -1, 1e-6);
    EXPECT_NEAR(shot->flight, 180, 1e-3);
    EXPECT_FALSE(shot->bounce);

    Blockers walled;
    walled.boxes = {{-50, -110, 50, -100}};
    EXPECT_FALSE(bot::directShot(walled, {0, 0}, {0, -200}, 14));
}

// A wall stands between the tank and the target; a long wall above both gives the bank. The solved
// shot meets the wall's face at the shell's radius and leaves it at the mirror angle.
TEST(RicochetShot, BanksOffTheFaceAboveAroundTheWallBetween) {
    const Box between{195, 60, 205, 300};
    const Box above{0, 0, 400, 20};
    Blockers b;
    b.boxes = {between, above};
    const Vec tank{100, 200}, target{300, 200};
    ASSERT_FALSE(bot::directShot(b, tank, target, 14));
    const auto shot = bot::ricochetShot(b, b.boxes, tank, target, 14, 300);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(shot->bounce);
    EXPECT_NEAR(shot->bounce->y, 23, 1e-3);   // the face at y 20 plus the shell's radius 3
    EXPECT_NEAR(shot->bounce->x, 200, 1e-3);  // halfway, the two points standing level
    EXPECT_LT(shot->aim.y, 0);
    EXPECT_GT(shot->aim.x, 0);
    const float lengthIn = std::hypot(shot->bounce->x - tank.x, shot->bounce->y - tank.y);
    const float lengthOut = std::hypot(target.x - shot->bounce->x, target.y - shot->bounce->y);
    EXPECT_NEAR(shot->flight, lengthIn - bot::SHELL_START + lengthOut, 1e-2);
}

TEST(RicochetShot, NoBankWhenTheFaceIsTooShortOrTheWayToItIsBlocked) {
    const Box between{195, 60, 205, 300};
    Blockers shortFace;
    shortFace.boxes = {between, {0, 0, 150, 20}};  // ends before the bounce point at x 200
    EXPECT_FALSE(bot::ricochetShot(shortFace, shortFace.boxes, {100, 200}, {300, 200}, 14, 300));

    Blockers blocked;
    blocked.boxes = {{195, 30, 205, 300}, {0, 0, 400, 20}};  // the middle wall reaches up to the bank's path
    EXPECT_FALSE(bot::ricochetShot(blocked, blocked.boxes, {100, 200}, {300, 200}, 14, 300));
}

// After its ricochet a shell hurts its own firer: a bank off the floor just below the tank comes back
// up past the hull, one from higher up passes well clear of it.
TEST(RicochetShot, NoBankWhoseWayBackPassesCloseByTheFiringTank) {
    Blockers floor;
    floor.boxes = {{0, 300, 400, 320}};
    const Vec target{160, 100};
    struct Case {
        const char* what;
        Vec tank;
        bool bank;
    };
    for (const Case c : {Case{"30 px above the floor", {100, 270}, false},
                         Case{"100 px above the floor", {100, 200}, true}}) {
        const auto shot = bot::ricochetShot(floor, floor.boxes, c.tank, target, 14, 300);
        EXPECT_EQ(shot.has_value(), c.bank) << c.what;
    }
}

}  // namespace
