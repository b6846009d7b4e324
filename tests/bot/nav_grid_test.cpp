// Drives planned on small arenas: round a crate, through gaps as wide as the tank needs.

#include "bot/nav_grid.h"

#include <gtest/gtest.h>

namespace {

using bot::Vec;

TEST(DriveField, TheDriveGoesRoundACrateInTheWayAndKeepsTheTankClearOfIt) {
    bot::NavGrid grid(480, 320);
    const Vec crate{240, 160};
    grid.blockDisc(crate, 11.5f);
    const bot::DriveField field(grid, {100, 160});
    const auto route = field.routeTo(grid.nodeAt({380, 160}));
    ASSERT_FALSE(route.empty());
    EXPECT_NEAR(route.front().x, 100, 0.1);
    EXPECT_NEAR(route.back().x, 380, 0.1);
    for (const Vec& p : route)
        EXPECT_GE(bot::length(p - crate), 11.5f + bot::TANK_CLEARANCE) << p.x << "," << p.y;
    // Round it, not through: longer than the straight 280 px, but not by much.
    EXPECT_GT(field.costTo(grid.nodeAt({380, 160})), 280);
    EXPECT_LT(field.costTo(grid.nodeAt({380, 160})), 320);
}

TEST(DriveField, AGapInAWallLetsTheTankThroughOnlyWhenItIsWideEnough) {
    struct Case {
        float gap;
        bool through;
    };
    // The tank's body needs 26 px; a checker-sized passage (30 px) passes, two cells (20 px) do not.
    for (const Case c : {Case{20, false}, Case{25, false}, Case{30, true}, Case{50, true}}) {
        bot::NavGrid grid(480, 320);
        const float top = 160 - c.gap / 2;
        grid.blockBox({235, 0, 245, top});
        grid.blockBox({235, top + c.gap, 245, 320});
        const bot::DriveField field(grid, {100, 160});
        EXPECT_EQ(field.costTo(grid.nodeAt({380, 160})) >= 0, c.through) << "gap " << c.gap;
    }
}

TEST(DriveField, AStartInsideAMarginDrivesFromTheNearestFreePoint) {
    bot::NavGrid grid(480, 320);
    grid.blockBox({0, 0, 480, 10});
    const bot::DriveField field(grid, {100, 15});  // 5 px from the wall: within the tank's margin
    const auto route = field.routeTo(grid.nodeAt({300, 100}));
    ASSERT_FALSE(route.empty());
    EXPECT_GE(route.front().y, 10 + bot::TANK_CLEARANCE);
}

}  // namespace
