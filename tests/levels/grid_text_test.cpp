#include "levels/grid_text.h"

#include <gtest/gtest.h>

namespace levels {
namespace {

TEST(ReadLevelGrid, IgnoresEverythingAfterTheWthCell) {
    // Backslash, trailing blanks and a stray character all read like the bare row.
    const char* bare = "xx p\nx  x\n";
    for (const char* decorated : {"xx p\\\nx  x\\\n", "xx p\\   \nx  x\\ \n", "xx pq\nx  xZ\\\n"}) {
        GridCells a = readLevelGrid(bare, 4, 2);
        GridCells b = readLevelGrid(decorated, 4, 2);
        EXPECT_EQ(a.rows, b.rows) << decorated;
    }
    EXPECT_EQ(readLevelGrid(bare, 4, 2).rows, (std::vector<std::string>{"xx p", "x  x"}));
}

TEST(ReadLevelGrid, ReadsOnlyRowsOneToHAndPadsShortRows) {
    GridCells cells = readLevelGrid("xxx\\\nx\nxxx\\\nextra row\\\n", 3, 3);
    ASSERT_EQ(cells.rows.size(), 3u);
    EXPECT_EQ(cells.rows[1], "x  ");  // short row: missing cells are floor
    EXPECT_EQ(cells.rows[2], "xxx");
    // The empty remainder after the last line feed adds no row; missing rows read as floor.
    GridCells tall = readLevelGrid("ab\\\n", 2, 2);
    EXPECT_EQ(tall.rows, (std::vector<std::string>{"ab", "  "}));
    EXPECT_EQ(countGridRows("ab\\\ncd\\\n"), 2);
    EXPECT_EQ(countGridRows("ab\\\ncd"), 2);
    EXPECT_EQ(countGridRows(""), 0);
}

TEST(ReadLevelGrid, AtIsFloorOutsideTheGrid) {
    GridCells cells = readLevelGrid("xx\nxx\n", 2, 2);
    EXPECT_EQ(cells.at(1, 1), 'x');
    EXPECT_EQ(cells.at(0, 1), ' ');
    EXPECT_EQ(cells.at(1, 3), ' ');
    EXPECT_EQ(cells.at(3, 1), ' ');
}

TEST(RouteEnemyIds, AdjacentDigitsFormOneTwoDigitId) {
    struct Case {
        const char* row;
        std::vector<int> ids;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {"x12 x", {12}, {2}},        // "12" is enemy 12, and its second cell is floor
        {"x1 2x", {1, 2}, {2, 4}},   // a blank between: enemies 1 and 2
        {"x  20", {20}, {4}},        // a trailing 0 joins
        {"x0 5x", {5}, {4}},         // a lone 0 is floor
        {"x 123", {12, 3}, {3, 5}},  // reading left to right: 12, then 3
    };
    for (const Case& c : cases) {
        GridCells cells = readLevelGrid(std::string(c.row) + "\n", 5, 1);
        std::vector<int> ids, columns;
        for (const DeclaredRouteEnemy& e : declaredRouteEnemies(cells)) {
            ids.push_back(e.id);
            columns.push_back(e.spot.column);
        }
        EXPECT_EQ(ids, c.ids) << c.row;
        EXPECT_EQ(columns, c.columns) << c.row;
    }
}

TEST(RouteEnemyIds, DigitInColumnWIsNeverJoinedWithTheNextRow) {
    GridCells cells = readLevelGrid("xxx1\\\n2xxx\\\n", 4, 2);
    std::vector<DeclaredRouteEnemy> found = declaredRouteEnemies(cells);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, 1);
    EXPECT_EQ(found[1].id, 2);
    // Taking an id blanks the second digit's cell of the table it reads.
    GridCells table = readLevelGrid("12\n", 2, 1);
    EXPECT_EQ(takeRouteEnemyId(table, 1, 1), 12);
    EXPECT_EQ(table.at(1, 2), ' ');
    EXPECT_EQ(takeRouteEnemyId(table, 1, 2), 0);
}

TEST(ReadRouteGrid, ReadsTheWholeTextAndTheLaterDigitWins) {
    // Past the W-th column, past row H (the grid is 3 × 2 here), adjacent digits are separate waypoints,
    // later occurrences replace earlier ones, and p, d, e, x and 0 are no waypoints.
    std::map<int, GridSpot> w = readRouteGrid("1pd\\3\nxe0\\ 2\n\n 45\n   2\n");
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[1].row, 1);
    EXPECT_EQ(w[1].column, 1);
    EXPECT_EQ(w[3].column, 5);
    EXPECT_EQ(w[4].row, 4);
    EXPECT_EQ(w[4].column, 2);
    EXPECT_EQ(w[5].column, 3);
    EXPECT_EQ(w[2].row, 5);  // the later 2 wins
    EXPECT_EQ(w[2].column, 4);
    EXPECT_FALSE(w.contains(0));
}

TEST(ReadRouteGrid, FindsEveryDigitOfLongRowsAndNothingElse) {
    // Rows longer than a few words, with a digit at every column, among the characters next to the
    // digits in the character table and bytes past the ASCII range, none of which is a waypoint.
    const std::string near = "0/:\x80\xb1\xb9\xff x";
    for (int length : {7, 8, 9, 23, 64}) {
        for (int column = 1; column <= length; ++column) {
            const char digit = static_cast<char>('1' + column % 9);
            std::string row;
            for (int c = 0; c < length; ++c) row.push_back(near[static_cast<std::size_t>(c) % near.size()]);
            row[static_cast<std::size_t>(column - 1)] = digit;
            const std::map<int, GridSpot> w = readRouteGrid(row + "\n" + row + "\n");
            ASSERT_EQ(w.size(), 1u) << length << " " << column;
            EXPECT_EQ(w.begin()->first, digit - '0');
            EXPECT_EQ(w.begin()->second.row, 2);
            EXPECT_EQ(w.begin()->second.column, column);
        }
    }
    EXPECT_TRUE(readRouteGrid(std::string(100, '0') + "\n" + std::string(100, '\xb5')).empty());
}

}  // namespace
}  // namespace levels
