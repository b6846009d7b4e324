// The level-art reading of a grid: one piece per wall cell, its eight edge flags and the image row and
// column counters that pick its face.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/arena_fixture.h"
#include "world/level_plan.h"

namespace {

using testing_support::descFromGrid;

/// A grid from rows of equal length; the text form ends every row with a line feed.
levels::LevelDesc gridOf(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& r : rows) text += r + "\n";
    return descFromGrid(text, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
}

world::LevelPlan artPlan(const std::vector<std::string>& rows) {
    std::ostringstream console;
    return world::planLevel(gridOf(rows), 1, 1, console, true);
}

const world::WallPiecePlan* pieceAt(const world::LevelPlan& plan, int row, int column) {
    for (const auto& p : plan.wallPieces)
        if (p.left == (column - 1) * 10.0f && p.top == (row - 1) * 10.0f) return &p;
    return nullptr;
}

/// Flags as a word, in drawing order: T B L R TL TR BL BR.
std::string flagsOf(const world::WallEdges& e) {
    std::string s;
    const std::pair<bool, const char*> all[] = {
        {e.top, "T"},      {e.bottom, "B"},    {e.left, "L"},        {e.right, "R"},
        {e.topLeft, "TL"}, {e.topRight, "TR"}, {e.bottomLeft, "BL"}, {e.bottomRight, "BR"}};
    for (const auto& [on, name] : all) {
        if (!on) continue;
        if (!s.empty()) s += " ";
        s += name;
    }
    return s;
}

struct EdgeCase {
    const char* what;
    int row, column;
    const char* flags;
};

// A 6 × 5 fixture: a lone cell, a block in the top row, a cell at the right edge, an L, a cell in the
// bottom-left corner.
const std::vector<std::string> kEdgeGrid = {
    "xxx  x",  //
    " x   x",  //
    "   x  ",  //
    "xx   x",  //
    "x     ",  //
};

TEST(LevelArtPlan, EdgeFlagsShadeOnlyTowardsFloorInsideTheGrid) {
    const world::LevelPlan plan = artPlan(kEdgeGrid);
    const EdgeCase cases[] = {
        // Row 1 never gets top shading, even with nothing above; walls on both sides give no left/right.
        {"middle of the top row, wall below", 1, 2, ""},
        {"top row corner cell: column 1 has no left shading", 1, 1, "B"},
        {"top row end, floor right and below", 1, 3, "B R BR"},
        {"column W never gets right shading; floor to the left", 1, 6, "L"},
        {"under the top row: floor left, right, below", 2, 2, "B L R BL BR"},
        {"right edge, floor below and left", 2, 6, "B L BL"},
        {"lone cell: every side and corner", 3, 4, "T B L R TL TR BL BR"},
        {"L corner: floor above only, column 1", 4, 1, "T"},
        {"end of the L's arm", 4, 2, "T B R TR BR"},
        {"right edge with floor above and below and left", 4, 6, "T B L TL BL"},
        {"bottom-left corner: row H has no bottom shading", 5, 1, "R"},
    };
    for (const EdgeCase& c : cases) {
        const world::WallPiecePlan* piece = pieceAt(plan, c.row, c.column);
        ASSERT_NE(piece, nullptr) << c.what;
        EXPECT_EQ(flagsOf(piece->edges), c.flags) << c.what << " at row " << c.row << ", column " << c.column;
        EXPECT_EQ(piece->width, 10) << c.what;
        EXPECT_EQ(piece->height, 10) << c.what;
    }
    // No merging: one piece per wall cell.
    EXPECT_EQ(plan.wallPieces.size(), static_cast<std::size_t>(plan.wallCells));
    EXPECT_EQ(plan.wallCells, 11);
}

TEST(LevelArtPlan, ImageColumnCountsTheRowsWallCellsAndImageRowCountsGridRows) {
    // Row 1: walls in columns 3, 4 and 10. Row 2: seven in a run, so the column counter wraps after 5.
    // Rows 3 to 7: one wall each, so the row counter wraps after grid row 5.
    const world::LevelPlan plan = artPlan({
        "  xx     x  ",  //
        " xxxxxxx    ",  //
        "x           ",  //
        "   x        ",  //
        "x           ",  //
        "      x     ",  //
        "x           ",  //
    });
    std::vector<std::pair<int, int>> rowAndColumn;
    for (const auto& p : plan.wallPieces) rowAndColumn.push_back({p.imageRow, p.imageColumn});
    const std::vector<std::pair<int, int>> expected = {
        {1, 1}, {1, 2}, {1, 3},                                  // row 1: columns 3, 4, 10
        {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 1}, {2, 2},  // row 2: the run of seven
        {3, 1}, {4, 1}, {5, 1}, {1, 1}, {2, 1},                  // rows 3 to 7
    };
    EXPECT_EQ(rowAndColumn, expected);
    // A cell's face follows the wall cells before it in its row, not its column.
    ASSERT_NE(pieceAt(plan, 1, 10), nullptr);
    EXPECT_EQ(pieceAt(plan, 1, 10)->imageColumn, 3);
}

TEST(LevelArtPlan, BlocksThatPlayMergesStayCellByCell) {
    const std::vector<std::string> block = {
        "      ",  //
        " xxx  ",  //
        " xxx  ",  //
        "      ",  //
    };
    std::ostringstream console;
    const world::LevelPlan play = world::planLevel(gridOf(block), 1, 1, console, false);
    const world::LevelPlan art = artPlan(block);
    ASSERT_EQ(play.wallPieces.size(), 1u);
    EXPECT_EQ(play.wallPieces[0].width, 30);
    EXPECT_EQ(flagsOf(play.wallPieces[0].edges), "");  // play draws no shading
    ASSERT_EQ(art.wallPieces.size(), 6u);
    EXPECT_EQ(flagsOf(pieceAt(art, 2, 2)->edges), "T L TL");
    EXPECT_EQ(flagsOf(pieceAt(art, 2, 3)->edges), "T");
    EXPECT_EQ(flagsOf(pieceAt(art, 3, 4)->edges), "B R BR");
}

}  // namespace
