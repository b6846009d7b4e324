/*
 * Applies editing gestures to a 48 x 32 arena and compares the level before and after, cell by
 * cell. A preview has to name exactly the cells that applyGesture then changes, so both are
 * reduced to sets of row and column pairs. The route test carries one selected number through a
 * chain of calls, so each step there depends on those before it.
 */
#include "editor/editor_tools.h"

#include <gtest/gtest.h>

#include <set>

namespace editor {
namespace {

// A set drops order and repeats, so a preview that names a cell twice still matches.
std::set<std::pair<int, int>> asSet(const std::vector<GridSpot>& spots) {
    std::set<std::pair<int, int>> out;
    for (const GridSpot& s : spots) out.insert({s.row, s.column});
    return out;
}

// Compares only the cell grids, counted from 1, so a changed route does not show. The bounds come
// from the first level, so both must be the same size.
std::set<std::pair<int, int>> changedCells(const EditLevel& a, const EditLevel& b) {
    std::set<std::pair<int, int>> out;
    for (int r = 1; r <= a.cells.height; ++r) {
        for (int c = 1; c <= a.cells.width; ++c) {
            if (a.cells.at(r, c) != b.cells.at(r, c)) out.insert({r, c});
        }
    }
    return out;
}

/// A tool's gesture on a level with a wall block at rows 10 to 12, columns 20 to 24.
struct GestureCase {
    const char* name;
    Tool tool;
    Gesture gesture;
    std::size_t changes;  ///< cells the gesture changes
};

TEST(EditorTools, ThePreviewIsExactlyWhatTheGestureThenChanges) {
    EditLevel level = emptyArena(48, 32, 20);
    paintCells(level, rectCells({10, 20}, {12, 24}), 'x');
    // The counts allow for what is already there: the block over rows 9 to 11, columns 19 to 21
    // covers 9 cells, but 4 of them (rows 10 and 11, columns 20 and 21) are wall, so 5 change.
    const std::vector<GestureCase> cases = {
        {"a wall drag", Tool::wall, {{5, 30}, {5, 33}, {{5, 30}, {5, 31}, {5, 32}}}, 4},
        {"a line", Tool::line, {{20, 5}, {20, 14}, {}}, 10},
        {"a block over the wall block", Tool::rect, {{9, 19}, {11, 21}, {}}, 9 - 4},
        {"an erase line through it", Tool::eraseLine, {{11, 15}, {11, 30}, {}}, 5},
        {"an erase block over it", Tool::eraseRect, {{9, 19}, {13, 25}, {}}, 15},
        {"the door moved: the new opening and the old one walled in",
         Tool::door,
         {{15, 47}, {15, 47}, {}},
         10},
        {"the start", Tool::start, {{20, 30}, {20, 30}, {}}, 2},
        {"a patroller's digit", Tool::patroller, {{20, 30}, {20, 30}, {}}, 1},
        {"the start moved", Tool::move, {{5, 5}, {25, 40}, {}}, 2},
        {"a waypoint of no patroller changes nothing", Tool::route, {{20, 30}, {20, 30}, {}}, 0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GridSpot> preview = previewCells(level, c.tool, c.gesture);
        // The gesture works on a copy, so each case starts from the same wall block.
        EditLevel after = level;
        int selected = 0;
        std::string why;
        applyGesture(after, c.tool, c.gesture, selected, why);
        const auto changed = changedCells(level, after);
        EXPECT_EQ(changed.size(), c.changes);
        if (changed.empty()) {
            EXPECT_EQ(asSet(preview), asSet({c.gesture.cursor})) << "the tool's cell";
        } else {
            EXPECT_EQ(asSet(preview), changed);
        }
    }
}

TEST(EditorTools, TheRouteToolPicksAPatrollerThenPlacesItsWaypoints) {
    EditLevel level = emptyArena(48, 32, 20);
    int selected = 0;
    std::string why;
    ASSERT_TRUE(applyGesture(level, Tool::patroller, {{20, 10}, {20, 10}, {}}, selected, why));
    ASSERT_TRUE(applyGesture(level, Tool::heavyPatroller, {{10, 30}, {10, 30}, {}}, selected, why));
    EXPECT_EQ(selected, 2) << "the patroller just placed";
    // Picking sets selected but leaves the level alone, hence the false result.
    EXPECT_FALSE(applyGesture(level, Tool::route, {{21, 11}, {21, 11}, {}}, selected, why))
        << "a cell of its body picks patroller 1";
    EXPECT_EQ(selected, 1);
    ASSERT_TRUE(applyGesture(level, Tool::route, {{20, 40}, {20, 40}, {}}, selected, why));
    EXPECT_EQ(level.routes.at(1).at(2).column, 40);
    EXPECT_EQ(level.routes.at(2).size(), 1u);
    // Removing patroller 1 renumbers the rest: the heavy one, placed as 2, becomes 1.
    ASSERT_TRUE(applyGesture(level, Tool::remove, {{20, 10}, {20, 10}, {}}, selected, why));
    EXPECT_EQ(selected, 0) << "the picked patroller went";
    EXPECT_EQ(routeEnemyType(level, 1), 4) << "the heavy one is enemy 1 now";
}

}  // namespace
}  // namespace editor
