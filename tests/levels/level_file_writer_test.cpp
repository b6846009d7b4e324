/*
 * Checks that a level written as text reads back as the same level. Each shipped file is read,
 * written, read again and written again; the two descriptors are compared by content and the two
 * texts exactly. A small grid made by hand then goes through the parser alone.
 */
#include "levels/level_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "levels/level_catalogue.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

// The ASSERT lines return from this function only, so the calling test goes on to its next check.
// Equal sizes plus each id of a found in b mean that both have routes for the same enemies.
void expectSameContent(const LevelDesc& a, const LevelDesc& b, const std::string& where) {
    EXPECT_EQ(a.cells.width, b.cells.width) << where;
    EXPECT_EQ(a.cells.height, b.cells.height) << where;
    EXPECT_EQ(a.cells.rows, b.cells.rows) << where;
    EXPECT_EQ(a.enemyType, b.enemyType) << where;
    EXPECT_EQ(a.targetTime, b.targetTime) << where;
    ASSERT_EQ(a.routes.size(), b.routes.size()) << where;
    for (const auto& [id, route] : a.routes) {
        ASSERT_TRUE(b.routes.contains(id)) << where << " enemy " << id;
        const auto& other = b.routes.at(id);
        ASSERT_EQ(route.size(), other.size()) << where << " enemy " << id;
        for (const auto& [n, spot] : route) {
            // at() throws for a waypoint number the other route lacks, so routes of equal size
            // with different numbers fail too.
            EXPECT_EQ(spot.row, other.at(n).row) << where << " enemy " << id << " waypoint " << n;
            EXPECT_EQ(spot.column, other.at(n).column) << where << " enemy " << id << " waypoint " << n;
        }
    }
}

TEST(LevelFileText, EveryShippedLevelReadsBackAsItWasAndTwiceWrittenIsTheSameText) {
    for (int pack = 1; pack <= 2; ++pack) {
        for (int level = 1; level <= (pack == 1 ? 24 : 10); ++level) {
            const fs::path file = fs::path(DUNEBOLT_SOURCE_DIR) / "levels" / levelFileName(pack, level);
            const LevelReadResult original = readLevelFile(file);
            ASSERT_TRUE(original.desc) << file;
            const std::string text = levelFileText(*original.desc, "a comment");
            const LevelReadResult again = readLevelText(text);
            ASSERT_TRUE(again.desc) << file << ": " << (again.error ? again.error->rule : "");
            expectSameContent(*original.desc, *again.desc, file.string());
            EXPECT_EQ(levelFileText(*again.desc, "a comment"), text) << file;
        }
    }
}

TEST(LevelFileText, CellsThatLookLikeTheGridsClosingTagStayCells) {
    // A row that held only the tag would close the grid early; the backslash after every row keeps
    // any row from being one.
    LevelDesc desc;
    desc.cells.width = 4;
    desc.cells.height = 2;
    // The tag fills the four cells of its row exactly and is written as GRID\. The second row's
    // own backslash and # must come back as cells, not as a row end or a comment.
    desc.cells.rows = {"GRID", "x\\ #"};
    desc.targetTime = 9;
    const ParsedLevelFile parsed = parseLevelFile(levelFileText(desc));
    ASSERT_FALSE(parsed.error) << parsed.error->rule;
    EXPECT_EQ(readLevelGrid(parsed.desc.diagram, 4, 2).rows, desc.cells.rows);
}

}  // namespace
}  // namespace levels
