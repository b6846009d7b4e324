// Every shipped level through the builder's plan: wall merging covers each wall cell exactly once.

#include <gtest/gtest.h>

#include <sstream>

#include "levels/grid_text.h"
#include "levels/level_catalogue.h"
#include "world/level_plan.h"
#include "world/level_plan_json.h"

namespace world {
namespace {

// Reads the level files with the catalogue's messages captured, so a complaint about a level file
// fails the calling test. The expectation does not stop the test, and the catalogue is returned
// either way.
levels::LevelCatalogue shippedLevels() {
    std::ostringstream console;
    levels::LevelCatalogue catalogue = levels::LevelCatalogue::readDirectory(
        std::filesystem::path(DUNEBOLT_SOURCE_DIR) / "levels", {24, 10}, console);
    EXPECT_EQ(console.str(), "");
    return catalogue;
}

TEST(ShippedLevels, WallPiecesCoverEveryWallCellExactlyOnce) {
    levels::LevelCatalogue catalogue = shippedLevels();
    int levelsSeen = 0;
    for (int pack = 1; pack <= 2; ++pack) {
        for (int level = 1; level <= catalogue.numLevels(pack); ++level) {
            std::optional<levels::LevelDesc> desc = catalogue.load(pack, level);
            // The level is dereferenced below, so a missing one has to end the test here.
            ASSERT_TRUE(desc) << pack << "," << level;
            ++levelsSeen;
            std::ostringstream console;
            LevelPlan plan = planLevel(*desc, pack, level, console);
            EXPECT_EQ(console.str(), "") << pack << "," << level;
            SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level));
            EXPECT_GE(plan.wallPieces.size(), 6u);
            EXPECT_LE(plan.wallPieces.size(), 96u);
            levels::GridCells cells =
                levels::readLevelGrid(desc->diagram, desc->diagramWidth, desc->diagramHeight);
            // One counter per grid cell, stored row by row. The width is widened first so the
            // product is computed as std::size_t, not int.
            std::vector<int> cover(static_cast<std::size_t>(cells.width) * cells.height, 0);
            for (const WallPiecePlan& w : plan.wallPieces) {
                // Pieces are measured in pixels and a cell is 10 pixels wide, so steps of 10 visit
                // each covered cell once. A piece with left 230 and width 20 gives x = 230 and
                // 240, which are columns 24 and 25.
                for (int y = static_cast<int>(w.top); y < w.top + w.height; y += 10) {
                    for (int x = static_cast<int>(w.left); x < w.left + w.width; x += 10) {
                        int row = y / 10 + 1;
                        int column = x / 10 + 1;
                        ASSERT_EQ(cells.at(row, column), 'x')
                            << "piece covers non-wall cell " << row << "," << column;
                        ++cover[static_cast<std::size_t>(row - 1) * cells.width + (column - 1)];
                    }
                }
            }
            int wallCells = 0;
            for (int r = 1; r <= cells.height; ++r) {
                for (int c = 1; c <= cells.width; ++c) {
                    if (cells.at(r, c) == 'x') {
                        ++wallCells;
                        // Exactly 1 rules out both faults of a merge: 0 is a wall cell left
                        // without a piece, 2 or more is an overlap.
                        EXPECT_EQ(cover[static_cast<std::size_t>(r - 1) * cells.width + (c - 1)], 1)
                            << "wall cell " << r << "," << c;
                    }
                }
            }
            // The cells counted here from the grid check the planner's own tally.
            EXPECT_EQ(wallCells, plan.wallCells);
        }
    }
    // Without this count an empty catalogue would pass, since the loops above would check nothing.
    EXPECT_EQ(levelsSeen, 34);
}

TEST(ShippedLevels, FirstLevelIsTheOneInnerWallArena) {
    std::optional<levels::LevelDesc> desc = shippedLevels().load(1, 1);
    ASSERT_TRUE(desc);
    std::ostringstream console;
    LevelPlan plan = planLevel(*desc, 1, 1, console);
    // The six pieces add up to this: 48 top, 31 left, 2 x 19 = 38 inner, 12 and 14 right, 46
    // bottom.
    EXPECT_EQ(plan.wallCells, 189);
    // Stops the test on a wrong count, because the pieces are indexed below in the order the merge
    // yields them.
    ASSERT_EQ(plan.wallPieces.size(), 6u);
    // Top border, left border below it, the inner wall hanging 19 cells from the top border (the halves
    // meet below it), right border above the opening, right border below it, rest of the bottom border.
    EXPECT_FLOAT_EQ(plan.wallPieces[0].width, 480);
    EXPECT_FLOAT_EQ(plan.wallPieces[1].height, 310);
    // Columns 24 and 25 of 48, the middle of the arena.
    EXPECT_FLOAT_EQ(plan.wallPieces[2].left, 230);
    EXPECT_FLOAT_EQ(plan.wallPieces[2].top, 10);
    EXPECT_FLOAT_EQ(plan.wallPieces[2].width, 20);
    EXPECT_FLOAT_EQ(plan.wallPieces[2].height, 190);
    EXPECT_FLOAT_EQ(plan.wallPieces[3].height, 120);
    EXPECT_FLOAT_EQ(plan.wallPieces[5].width, 460);
    ASSERT_EQ(plan.doors.size(), 1u);
    EXPECT_EQ(plan.doors[0].side, "right");
    ASSERT_EQ(plan.enemies.size(), 1u);
    EXPECT_EQ(plan.enemies[0].tankType, 1);
    EXPECT_FALSE(plan.enemies[0].tankNum);
    EXPECT_EQ(plan.numEnemiesTotal, 1);
    EXPECT_EQ(plan.numHitsRequired, 1);
    EXPECT_EQ(plan.floorTiles.size(), 1u);
}

// A level's grid is read once, with its file: the builder works from the cells that reading kept, so
// the same plan comes out when the stored grid text has been blanked (only the text itself differs).
TEST(ShippedLevels, EveryLevelIsPlannedFromTheCellsReadWithItsFile) {
    levels::LevelCatalogue catalogue = shippedLevels();
    for (int pack = 1; pack <= 2; ++pack) {
        for (int level = 1; level <= catalogue.numLevels(pack); ++level) {
            SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level));
            std::optional<levels::LevelDesc> desc = catalogue.load(pack, level);
            ASSERT_TRUE(desc);
            levels::LevelDesc blanked = *desc;
            // Spaces of the same length keep the text's size unchanged while removing all its
            // walls, so a planner that read the text again would give a different plan.
            blanked.diagram.assign(desc->diagram.size(), ' ');
            std::ostringstream console;
            LevelPlan fromFile = planLevel(*desc, pack, level, console);
            LevelPlan fromCells = planLevel(blanked, pack, level, console);
            // Two empty plans would compare equal, so the plan from the file must hold something
            // first.
            ASSERT_FALSE(fromFile.buildOrder.empty());
            // The plan carries the grid text along, the one permitted difference. It is levelled
            // here so that the comparison below covers the rest.
            fromCells.diagram = fromFile.diagram;
            EXPECT_EQ(levelPlanToJson(fromCells), levelPlanToJson(fromFile));
        }
    }
}

}  // namespace
}  // namespace world
