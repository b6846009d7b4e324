#include "world/wall_merge.h"

#include <gtest/gtest.h>

namespace world {
namespace {

/// Pieces of a small grid given row by row, as (row, column, width, height) in cells.
std::vector<std::array<int, 4>> piecesOf(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\\\n";
    }
    levels::GridCells cells =
        levels::readLevelGrid(text, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    std::vector<std::array<int, 4>> out;
    for (const CellRect& r : mergeWalls(cells)) {
        out.push_back({r.row, r.column, r.width, r.height});
    }
    return out;
}

using Pieces = std::vector<std::array<int, 4>>;

TEST(WallMerge, MergesByTheRunToTheRightFirstThenDownwardsThenSingle) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        Pieces pieces;
    };
    const Case cases[] = {
        {"lone cell", {"    ", " x  ", "    "}, {{2, 2, 1, 1}}},
        {"solid 3 x 2 block", {"     ", " xxx ", " xxx ", "     "}, {{2, 2, 3, 2}}},
        {"run of 5 whose last column is shallower",
         {"xxxxx", "xxxxx", "xxxx ", "     "},
         {{1, 1, 5, 2}, {3, 1, 4, 1}}},
        {"L: arm to the right of the leg's top",
         {"xxxx", "x   ", "x   ", "    "},
         {{1, 1, 4, 1}, {2, 1, 1, 2}}},
        {"vertical bar", {" x ", " x ", " x "}, {{1, 2, 1, 3}}},
        {"run to the right beats a deeper column",
         {"xx ", "x  ", "x  ", "x  "},
         {{1, 1, 2, 1}, {2, 1, 1, 3}}},
        {"wall in column W is not joined with the next row", {"  x", "x  "}, {{1, 3, 1, 1}, {2, 1, 1, 1}}},
        {"other characters break runs", {"xxpxx", "xx xx"}, {{1, 1, 2, 2}, {1, 4, 2, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(piecesOf(c.grid), c.pieces) << c.what;
    }
}

TEST(WallMerge, FirstLevelShapeGivesSixPieces) {
    // A closed 48 × 32 border with a five-cell opening on the right and one inner wall two cells thick.
    std::vector<std::string> rows(32, std::string(48, ' '));
    for (int c = 0; c < 48; ++c) {
        rows[0][c] = rows[31][c] = 'x';
    }
    for (int r = 0; r < 32; ++r) {
        rows[r][0] = rows[r][47] = 'x';
    }
    for (int r = 13; r <= 17; ++r) {
        rows[r][47] = ' ';
    }
    for (int r = 6; r < 25; ++r) {
        rows[r][20] = rows[r][21] = 'x';
    }
    Pieces pieces = piecesOf(rows);
    EXPECT_EQ(pieces, (Pieces{{1, 1, 48, 1},      // top border
                              {2, 1, 1, 31},      // left border below it
                              {2, 48, 1, 12},     // right border above the opening
                              {7, 21, 2, 19},     // inner wall
                              {19, 48, 1, 14},    // right border below the opening, with the corner
                              {32, 2, 46, 1}}));  // rest of the bottom border
}

}  // namespace
}  // namespace world
