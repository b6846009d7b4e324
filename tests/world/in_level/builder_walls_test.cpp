// The builder's wall pieces as real display objects with real static bodies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "levels/grid_text.h"
#include "support/arena_fixture.h"
#include "world/level_builder.h"

namespace {

using testing_support::ArenaRig;
using testing_support::descFromGrid;

// A rectangle in content pixels, given by its upper left corner and size, the form in which
// display pieces and physics shapes are compared.
struct Box {
    float left, top, width, height;
    // The comparison is exact. That works because piece edges fall on whole multiples of 10 and
    // bodyBoxes rounds what it reads back from the physics.
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and uses it to print readable
// boxes when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << ")";
}

/// A blank grid of 48 × 32 cells with the given wall cells (row, column), 1-based.
std::string gridWithWalls(const std::vector<std::pair<int, int>>& walls) {
    std::vector<std::string> rows(32, std::string(48, ' '));
    // Cell (5, 5) becomes rows[4][4], which covers the pixels from 40 to 50 in both directions.
    // Cells outside 1..32 and 1..48 would index out of range.
    for (auto [r, c] : walls) rows[r - 1][c - 1] = 'x';
    std::string text;
    for (const auto& row : rows) text += row + "\\\n";
    return text;
}

// All cells of a rectangle whose upper left cell is (row, column). The position is row first but
// the size is width first: block(5, 5, 3, 2) covers rows 5 to 6 and columns 5 to 7.
std::vector<std::pair<int, int>> block(int row, int column, int w, int h) {
    std::vector<std::pair<int, int>> cells;
    for (int r = row; r < row + h; ++r)
        for (int c = column; c < column + w; ++c) cells.push_back({r, c});
    return cells;
}

/// The wall pieces as built: rectangle of each display object, in build order.
std::vector<Box> pieceBoxes(const world::LevelWorld& world) {
    std::vector<Box> boxes;
    for (const auto& wall : world.walls) {
        // A display object's x and y are its centre, so half the size is taken off: a 30 x 20
        // piece centred at (55, 50) starts at (40, 40).
        boxes.push_back(
            {wall->x - wall->width() / 2, wall->y - wall->height() / 2, wall->width(), wall->height()});
    }
    return boxes;
}

/// The axis-aligned bounds of every physics shape in the world, sorted.
std::vector<Box> bodyBoxes(engine::Engine& engine) {
    std::vector<Box> boxes;
    for (const auto& outline : engine.physics().debugOutlines()) {
        // The bounds start inside out, so the first point of an outline replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& p : outline) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // Rounding to hundredths removes small float errors in the outline points, which would
        // otherwise break the exact comparison of boxes.
        boxes.push_back({std::round(x0 * 100) / 100, std::round(y0 * 100) / 100,
                         std::round((x1 - x0) * 100) / 100, std::round((y1 - y0) * 100) / 100});
    }
    // Sorting makes the result independent of the order in which the physics lists its shapes. The
    // key must stay the same as the one used for the expected boxes in the merge test.
    auto key = [](const Box& b) { return std::tie(b.left, b.top, b.width, b.height); };
    std::sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return key(a) < key(b); });
    return boxes;
}

struct MergeCase {
    const char* what;
    std::vector<std::pair<int, int>> walls;
    std::vector<Box> pieces;  // in build order
};

// Takes `a` by value, since the copy is what gets extended and returned.
std::vector<std::pair<int, int>> join(std::vector<std::pair<int, int>> a,
                                      const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BuilderWalls, MergedPiecesAreInvisibleStaticBodiesOverTheirRectangles) {
    // In the L, the top row is five cells wide but only its left column goes deeper, so the run
    // stays one cell deep: 50 x 10. The leg, rows 6 to 9, is left over as a piece of its own,
    // starting at y = 5 * 10 = 50 and 40 high.
    const std::vector<MergeCase> cases = {
        {"a lone cell", {{5, 5}}, {{40, 40, 10, 10}}},
        {"a solid block of 3 x 2", block(5, 5, 3, 2), {{40, 40, 30, 20}}},
        // Columns 5..8 go 3 deep, column 9 only 2: the run takes the shortest depth, the rest is a new piece.
        {"a run with a short last column",
         join(block(5, 5, 4, 3), block(5, 9, 1, 2)),
         {{40, 40, 50, 20}, {40, 60, 40, 10}}},
        {"an L with its leg down from the left end",
         join(block(5, 5, 5, 1), block(6, 5, 1, 4)),
         {{40, 40, 50, 10}, {40, 50, 10, 40}}},
        {"a vertical run", block(3, 20, 1, 6), {{190, 20, 10, 60}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaRig arena;
        world::LevelWorld& w = arena.buildDesc(descFromGrid(gridWithWalls(c.walls), 48, 32));
        EXPECT_EQ(pieceBoxes(w), c.pieces);
        for (const auto& wall : w.walls) {
            EXPECT_EQ(wall->name, "wall");
            EXPECT_EQ(wall->parent(), w.wallGroup.get());
            // The piece is fully transparent: it is there for its body and shows nothing itself.
            EXPECT_FLOAT_EQ(wall->alpha, 0);
            auto body = arena.engine().physics().bodyOf(wall.get());
            ASSERT_TRUE(body);
            EXPECT_EQ(body->type(), engine::BodyType::Static);
        }
        // The pieces are listed in build order but bodyBoxes returns them sorted, so a sorted copy
        // is compared.
        std::vector<Box> expected = c.pieces;
        std::sort(expected.begin(), expected.end(), [](const Box& a, const Box& b) {
            return std::tie(a.left, a.top, a.width, a.height) < std::tie(b.left, b.top, b.width, b.height);
        });
        // The list covers all shapes in the world, so equality also rules out a second shape on a
        // piece or a stray body elsewhere.
        EXPECT_EQ(bodyBoxes(arena.engine()), expected);
    }
}

TEST(BuilderWalls, FirstLevelOfPackOneHasSixPieces) {
    ArenaRig arena;
    arena.buildLevel(1, 1);
    const std::vector<Box> boxes = pieceBoxes(arena.world());
    // The checks below take the first, second and last piece, so the count is asserted first.
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes.front(), (Box{0, 0, 480, 10}));    // the top border
    EXPECT_EQ(boxes[1], (Box{0, 10, 10, 310}));        // the left border below it
    // The bottom corners already belong to the side borders, which leaves 480 - 10 - 10 = 460
    // pixels.
    EXPECT_EQ(boxes.back(), (Box{10, 310, 460, 10}));  // the rest of the bottom border
    float cells = 0;
    // A cell is 10 x 10 pixels, so the area divided by 100 is the number of wall cells covered.
    for (const Box& b : boxes) cells += b.width * b.height / 100;
    EXPECT_FLOAT_EQ(cells, 189);
    // Two right-border pieces around the door opening, flush with the right edge.
    int rightEdge = 0;
    for (const Box& b : boxes) rightEdge += b.left == 470 && b.width == 10 ? 1 : 0;
    EXPECT_EQ(rightEdge, 2);
}

TEST(BuilderWalls, EveryShippedLevelIsCoveredExactlyOnceByFewPieces) {
    ArenaRig arena;
    for (int pack = 1; pack <= 2; ++pack) {
        for (int level = 1; level <= (pack == 1 ? 24 : 10); ++level) {
            SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level));
            const world::LevelWorld& world = arena.buildLevel(pack, level);
            const levels::LevelDesc& desc = world.desc;
            // The grid is read again from the level's text, so the pieces are checked against the
            // source and not against the builder's own plan.
            const levels::GridCells cells =
                levels::readLevelGrid(desc.diagram, desc.diagramWidth, desc.diagramHeight);
            // One counter per cell, row by row: the cell at row r, column c has index (r - 1) *
            // width + c - 1.
            std::vector<int> cover(static_cast<std::size_t>(desc.diagramWidth * desc.diagramHeight), 0);
            const std::vector<Box> boxes = pieceBoxes(world);
            EXPECT_GE(boxes.size(), 6u);
            // The upper limit guards the merging: a builder that fell back to one piece per cell
            // would exceed it, as the 189 wall cells of the very first level show.
            EXPECT_LE(boxes.size(), 96u);
            for (const Box& b : boxes) {
                // Pixels back to cells counted from 1, both ends included: a piece at (40, 60) of
                // 40 x 10 covers row 60 / 10 + 1 = 7 to 70 / 10 = 7 and columns 5 to 8.
                for (int r = static_cast<int>(b.top / 10) + 1; r <= static_cast<int>((b.top + b.height) / 10);
                     ++r) {
                    for (int c = static_cast<int>(b.left / 10) + 1;
                         c <= static_cast<int>((b.left + b.width) / 10); ++c) {
                        EXPECT_EQ(cells.at(r, c), 'x')
                            << "piece covers floor at row " << r << " column " << c;
                        ++cover[static_cast<std::size_t>((r - 1) * desc.diagramWidth + c - 1)];
                    }
                }
            }
            // The loop above finds pieces lying on floor; this one finds wall cells that were
            // missed (count 0) or overlapped (count 2 or more). They are summed up so that a bad
            // level gives one failure, not one per cell.
            int wrong = 0;
            for (int r = 1; r <= desc.diagramHeight; ++r)
                for (int c = 1; c <= desc.diagramWidth; ++c)
                    if (cells.at(r, c) == 'x' &&
                        cover[static_cast<std::size_t>((r - 1) * desc.diagramWidth + c - 1)] != 1)
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "wall cells not covered exactly once";
            for (const auto& wall : world.walls) {
                auto body = arena.engine().physics().bodyOf(wall.get());
                EXPECT_TRUE(body && body->type() == engine::BodyType::Static);
            }
        }
    }
}

}  // namespace
