/*
 * Small text grids are turned into level descriptions, run through planLevel, and the resulting
 * plan is compared with positions and counts worked out by hand. Each test starts from a grid
 * fixture, sets single characters in it, and passes it through descOf, so the level reader has to
 * accept the grid before the planner sees it. Rows and columns count from 1 and a cell is 10 units
 * wide: a corner lies at (n - 1) * 10 and a centre 5 further on. Messages go to a string stream,
 * which most tests require to be empty or to hold one exact line.
 */
#include "world/level_plan.h"

#include <gtest/gtest.h>

#include <sstream>

#include "levels/level_catalogue.h"
#include "levels/level_text_fixture.h"

namespace world {
namespace {

using test_levels::GridFixture;

// Routes are keyed by enemy id and hold grid texts; types map an enemy id to its tank type. Both
// may be left empty for grids without numbered enemies.
levels::LevelDesc descOf(const GridFixture& grid, const std::map<int, std::string>& routes = {},
                         const std::map<int, int>& types = {}) {
    levels::LevelReadResult result =
        levels::readLevelText(test_levels::levelFileText(grid, 7, routes, types));
    // The message after << is evaluated only when the check fails, so error is dereferenced only
    // while it holds a value.
    EXPECT_FALSE(result.error) << result.error->rule;
    // A failed EXPECT does not leave the function, so an empty description stands in and the
    // calling test still runs on.
    return result.desc.value_or(levels::LevelDesc{});
}

TEST(LevelPlan, PlacesTanksOnCornersAndPropsAndDoorOnCentres) {
    GridFixture grid = test_levels::soundGrid();  // p at row 16 column 5, door at row 16 column 48
    // The markers stand two columns apart from column 10, so prop i is in column 10 + 2i and its
    // centre is at x = 95 + 20i. Row 4 gives y = 35.
    grid.set(4, 10, 'c').set(4, 12, 't').set(4, 14, 'T').set(4, 16, 'r').set(4, 18, 'b').set(4, 20, 'h');
    grid.set(8, 30, 'e').set(9, 30, 'E');
    std::ostringstream console;
    LevelPlan plan = planLevel(descOf(grid), 2, 3, console);
    EXPECT_EQ(console.str(), "");
    ASSERT_EQ(plan.players.size(), 1u);
    // Column 5 gives (5 - 1) * 10 = 40 and row 16 gives 150: the cell's corner, without the extra
    // 5 that doors and props get.
    EXPECT_FLOAT_EQ(plan.players[0].x, 40);
    EXPECT_FLOAT_EQ(plan.players[0].y, 150);
    ASSERT_EQ(plan.doors.size(), 1u);
    EXPECT_EQ(plan.doors[0].side, "right");
    EXPECT_EQ(plan.doors[0].orientation, "vertical");
    EXPECT_FLOAT_EQ(plan.doors[0].x, 475);
    EXPECT_FLOAT_EQ(plan.doors[0].y, 155);
    // The sizes are asserted before indexing, because a short vector would otherwise be read past
    // its end.
    ASSERT_EQ(plan.props.size(), 6u);
    const PropKind kinds[] = {PropKind::crate, PropKind::tree,   PropKind::bigTree,
                              PropKind::rock,  PropKind::barrel, PropKind::healthKit};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(plan.props[i].kind, kinds[i]);
        EXPECT_FLOAT_EQ(plan.props[i].x, 95 + 20 * i);
        EXPECT_FLOAT_EQ(plan.props[i].y, 35);
    }
    ASSERT_EQ(plan.enemies.size(), 2u);
    EXPECT_EQ(plan.enemies[0].tankType, 1);
    EXPECT_EQ(plan.enemies[1].tankType, 3);
    EXPECT_EQ(plan.enemies[1].lives, 2);
    for (const EnemyPlan& e : plan.enemies) {
        // An enemy placed by letter has no id, and its single location is the cell it stands in:
        // column 30 gives 290.
        EXPECT_FALSE(e.tankNum);
        ASSERT_EQ(e.locs.size(), 1u);
        EXPECT_FLOAT_EQ(e.locs[0].x, 290);
    }
    // Without route enemies the hits needed are the "e" count plus twice the "E" count.
    EXPECT_EQ(plan.numEnemiesTotal, 2);
    EXPECT_EQ(plan.numHitsRequired, 3);
    EXPECT_FLOAT_EQ(plan.levelWidth, 480);
    EXPECT_FLOAT_EQ(plan.levelHeight, 320);
    EXPECT_EQ(plan.floorTiles.size(), 1u);
}

TEST(LevelPlan, RouteEnemiesCarryTheirIdTypeAndRoute) {
    GridFixture grid = test_levels::soundGrid();
    grid.set(20, 20, '1').set(20, 21, '2');  // one enemy, id 12
    grid.set(25, 20, '1');                   // enemy 1, standing far from its route
    // Each id gets its own row, with the units digit in column 40 and, from 10 on, a tens digit in
    // column 39. The digits of ids 2 to 9 stand directly below each other and must still be read
    // as separate enemies.
    for (int id = 2; id <= 11; ++id) {
        grid.set(2 + id, 40, static_cast<char>('0' + id % 10));
        if (id >= 10) {
            grid.set(2 + id, 39, '1');
        }
    }
    std::map<int, std::string> routes;
    for (int id = 1; id <= 12; ++id) {
        GridFixture route = test_levels::soundGrid();
        // The column depends on the id, which shows whose route an enemy got: id 12 has its
        // waypoints in column 17, id 1 in column 6.
        route.set(5, 5 + id, '2').set(3, 5 + id, '1');
        route.set(25, 20, 'e');  // markers copied from the level grid count for nothing
        routes[id] = route.text();
    }
    std::ostringstream console;
    LevelPlan plan = planLevel(descOf(grid, routes, {{1, 4}, {12, 3}, {2, 1}}), 1, 1, console);
    ASSERT_EQ(plan.enemies.size(), 12u);
    EXPECT_EQ(plan.numEnemiesTotal, 12);
    // Grid reading order: ids 2..9 (rows 4..11), 10 and 11 (rows 12, 13), 12 (row 20), 1 (row 25).
    std::vector<int> ids;
    for (const EnemyPlan& e : plan.enemies) {
        // The fallback -1 makes a missing id show up as a mismatch in the comparison below.
        ids.push_back(e.tankNum.value_or(-1));
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
    // Ids 2 to 11 fill indices 0 to 9, so enemy 12 is at index 10 and enemy 1, read last, at index
    // 11.
    const EnemyPlan& twelve = plan.enemies[10];
    EXPECT_EQ(twelve.tankType, 3);
    EXPECT_EQ(twelve.lives, 2);
    ASSERT_EQ(twelve.locs.size(), 2u);
    EXPECT_FLOAT_EQ(twelve.locs[0].x, 160);  // waypoint 1 at row 3, column 17
    EXPECT_FLOAT_EQ(twelve.locs[0].y, 20);
    EXPECT_FLOAT_EQ(twelve.locs[1].y, 40);
    const EnemyPlan& one = plan.enemies[11];
    EXPECT_EQ(one.tankType, 4);
    // Column 6 gives 50; the digit in column 20 would have given 190.
    EXPECT_FLOAT_EQ(one.locs[0].x, 50);      // starts at waypoint 1, not where its digit stands
    EXPECT_EQ(plan.enemies[0].tankType, 1);  // enemy 2 given type 1
    EXPECT_EQ(plan.enemies[1].tankType, 2);  // no entry: type 2
    // Lives: 1 (type 1) + 9 × 1 (type 2) + 2 (type 3) + 2 (type 4).
    EXPECT_EQ(plan.numHitsRequired, 14);
}

TEST(LevelPlan, ADoorOffTheEdgeIsReportedAndBuiltOnTop) {
    GridFixture grid = test_levels::soundGrid();
    // The wall character replaces the fixture's own door, leaving the one in the interior as the
    // only door. The reader accepts such a grid, and it is the planner that reports it.
    grid.set(16, 48, 'x').set(10, 10, 'd');
    levels::LevelDesc desc = descOf(grid);
    std::ostringstream console;
    LevelPlan plan = planLevel(desc, 1, 1, console);
    EXPECT_EQ(console.str(), "ERROR: Door must be on the edge of the level\n");
    ASSERT_EQ(plan.doors.size(), 1u);
    EXPECT_EQ(plan.doors[0].side, "top");
    EXPECT_EQ(plan.doors[0].orientation, "horizontal");
    EXPECT_FLOAT_EQ(plan.doors[0].x, 95);
}

TEST(LevelPlan, TopLeftCornerDoorIsATopDoor) {
    GridFixture grid(48, 32);
    // The corner cell belongs to both the top and the left edge. Its neighbours along both edges
    // are cleared as well, so the opening itself does not favour either side.
    grid.set(1, 1, 'd').set(1, 2, ' ').set(1, 3, ' ').set(2, 1, ' ').set(16, 5, 'p');
    std::ostringstream console;
    LevelPlan plan = planLevel(descOf(grid), 1, 1, console);
    EXPECT_EQ(console.str(), "");
    ASSERT_EQ(plan.doors.size(), 1u);
    EXPECT_EQ(plan.doors[0].side, "top");
    EXPECT_FLOAT_EQ(plan.doors[0].x, 5);
    EXPECT_FLOAT_EQ(plan.doors[0].y, 5);
}

TEST(LevelPlan, FloorTilesOfTheSmallestAndTheWidestArena) {
    std::ostringstream console;
    LevelPlan small = planLevel(descOf(test_levels::soundGrid()), 1, 1, console);
    ASSERT_EQ(small.floorTiles.size(), 1u);
    EXPECT_EQ(small.floorTiles[0].fileName, "pack_1_level_1_1_1.jpg");
    GridFixture wide(133, 32);
    // The door has to move to column 133, the right edge of this wider grid.
    wide.door(16, 133).set(16, 5, 'p');
    LevelPlan plan = planLevel(descOf(wide), 2, 10, console);
    ASSERT_EQ(plan.floorTiles.size(), 3u);
    // The name is built from pack, level, tile row and tile column. The 1330 units of width need
    // three tiles in one row, where 480 units need one.
    EXPECT_EQ(plan.floorTiles[2].fileName, "pack_2_level_10_1_3.jpg");
    EXPECT_EQ(plan.floorTiles[2].row, 1);
}

TEST(LevelPlan, WallFaceCountersRunOneToFive) {
    // Seven single wall cells in one row: image columns 1 2 3 4 5 1 2; image rows follow the grid rows.
    GridFixture grid = test_levels::soundGrid();
    for (int c = 10; c <= 22; c += 2) {
        grid.set(6, c, 'x');
    }
    std::ostringstream console;
    LevelPlan plan = planLevel(descOf(grid), 1, 1, console);
    std::vector<int> columns;
    for (const WallPiecePlan& w : plan.wallPieces) {
        // A top of 50 selects grid row 6 and a width of 10 keeps pieces one cell wide. Collecting
        // the columns into a vector means that a filter which matches nothing fails the comparison
        // below.
        if (w.top == 50 && w.width == 10 && w.left > 50) {
            columns.push_back(w.imageColumn);
            EXPECT_EQ(w.imageRow, 1);  // grid row 6: rows 1..5 then 1 again
        }
    }
    // The borders of row 6 were taken by pieces made in row 2, so the count starts at 1 here.
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
}

TEST(LevelPlan, LevelArtPlanHasOnePiecePerWallCellWithEdges) {
    GridFixture grid = test_levels::soundGrid();
    grid.set(5, 5, 'x').set(5, 6, 'x').set(8, 8, 't').set(8, 10, 'c').set(8, 12, 'r').set(9, 9, 'e');
    std::ostringstream console;
    // The last argument asks for the level-art plan. It leaves walls unmerged and drops doors,
    // players and enemies, yet still counts the enemies.
    LevelPlan plan = planLevel(descOf(grid), 1, 1, console, true);
    EXPECT_EQ(static_cast<int>(plan.wallPieces.size()), plan.wallCells);
    EXPECT_TRUE(plan.doors.empty() && plan.players.empty() && plan.enemies.empty());
    EXPECT_EQ(plan.numEnemiesTotal, 1);
    EXPECT_EQ(plan.numHitsRequired, 0);
    ASSERT_EQ(plan.props.size(), 2u);  // the tree and the rock; no crate
    const WallPiecePlan* left = nullptr;
    for (const WallPiecePlan& w : plan.wallPieces) {
        // Cell (5, 5) has its corner at (40, 40). Its only wall neighbour is (5, 6), so the right
        // edge is the one that must stay unshaded.
        if (w.left == 40 && w.top == 40) {
            left = &w;
        }
        if (w.top == 0) {
            EXPECT_FALSE(w.edges.top);  // row 1 never gets top shading
        }
    }
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->edges.top && left->edges.left && left->edges.topLeft && left->edges.bottom);
    EXPECT_FALSE(left->edges.right);
}

}  // namespace
}  // namespace world
