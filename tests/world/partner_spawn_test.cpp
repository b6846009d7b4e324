// The second player's spawn point: the nearest spot of the grid where a tank fits, the same every
// time.

#include "world/partner_spawn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

levels::GridCells grid(std::vector<std::string> rows) {
    levels::GridCells cells;
    cells.height = static_cast<int>(rows.size());
    cells.width = static_cast<int>(rows.front().size());
    cells.rows = std::move(rows);
    return cells;
}

TEST(PartnerSpawn, TheNearestSpotWhereATankFitsClearOfThePlayer) {
    // 20 × 12 cells, the player's "p" at row 6, column 4 (its corner at 30, 50).
    levels::GridCells cells = grid({
        "xxxxxxxxxxxxxxxxxxxx",
        "x                  x",
        "x                  x",
        "x                  x",
        "x                  x",
        "x  p               x",
        "x                  x",
        "x                  x",
        "x                  x",
        "x                  x",
        "x                  x",
        "xxxxxxxxxxxxxxxxxxxx",
    });
    const world::PlanPoint start{30, 50};
    // Above and below, the walls come within the clearance; the nearest spot is 4 columns right,
    // on the player's row (the corner of row 6, column 8).
    const world::PlanPoint at = world::partnerSpawn(cells, start);
    EXPECT_FLOAT_EQ(at.x, 70);
    EXPECT_FLOAT_EQ(at.y, 50);
    EXPECT_FLOAT_EQ(world::partnerSpawn(cells, start).x, at.x) << "the same every time";

    // A crate beside the player pushes the spot further out; a full grid leaves the start itself.
    cells.set(6, 9, 'c');
    const world::PlanPoint pushed = world::partnerSpawn(cells, start);
    EXPECT_GT(std::abs(pushed.x - start.x) + std::abs(pushed.y - start.y), 40);
    EXPECT_FLOAT_EQ(pushed.x, 120) << "past the crate's clearance, column 13";
    EXPECT_FLOAT_EQ(pushed.y, 50);
    levels::GridCells full = grid({"xxxxxxxx", "x  p   x", "xxxxxxxx"});
    const world::PlanPoint none = world::partnerSpawn(full, start);
    EXPECT_FLOAT_EQ(none.x, start.x);
    EXPECT_FLOAT_EQ(none.y, start.y);
}

}  // namespace
