/*
 * Checks the editing operations on an EditLevel, the undo history around them and the messages
 * that judge a level. Most tests start from the same 48 by 32 arena, change it through the editing
 * functions or by setting cells directly, then compare grid text, routes or messages. One table of
 * edits serves twice: each entry runs alone on a fresh arena, and the whole table runs in order
 * through one EditHistory so that undo and redo can be compared with saved states. A second table
 * pairs broken levels with the cell their message must name. The last test runs the level files of
 * both packs through the same checks.
 */
#include "editor/edit_level.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/edit_history.h"
#include "editor/level_messages.h"
#include "levels/level_catalogue.h"

namespace editor {
namespace {

// Width comes before height here, while cells are addressed row first. Every call builds a new
// level, so a test may change its copy freely.
EditLevel arena() {
    return emptyArena(48, 32, 20);
}

char at(const EditLevel& level, int row, int column) {
    return level.cells.at(row, column);
}

// Rows and columns count from 1, but the stored rows and the returned string are indexed from 0:
// column 10 is character 9. The row is not range checked, so it must lie between 1 and the level's
// height.
std::string rowText(const EditLevel& level, int row) {
    return level.cells.rows[static_cast<std::size_t>(row - 1)];
}

TEST(EmptyArena, IsAWalledArenaWithADoorAndAStartThatOnlyWantsAWallInside) {
    EditLevel level = arena();
    EXPECT_EQ(rowText(level, 1), std::string(48, 'x'));
    // The opening is five cells wide with the door in its middle: 22 wall cells, then two blanks,
    // so the "d" stands in column 25 of 48.
    EXPECT_EQ(rowText(level, 32), std::string(22, 'x') + "  d  " + std::string(21, 'x'));
    EXPECT_EQ(at(level, 5, 5), 'p');
    EXPECT_TRUE(isPlayable(level));
    // The bare ring merges into five wall pieces, one fewer than any real arena has.
    std::vector<LevelMessage> messages = checkLevel(level);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "5 wall pieces, outside 6 to 96");
    EXPECT_FALSE(messages.front().cell);
    // The door's opening cuts the bottom side in two, which gives the ring its fifth piece. This
    // free-standing line of eleven cells adds the sixth and reaches the lower limit.
    paintCells(level, lineCells({10, 20}, {20, 20}), 'x');
    messages = checkLevel(level);
    // GoogleTest evaluates the streamed text when the check fails, so front() is not called on an
    // empty list here.
    EXPECT_TRUE(messages.empty()) << messages.front().text;
}

/// One edit, and what it must leave in the level.
struct EditCase {
    const char* name;
    // Returns whether the edit took effect. It is called once on a fresh arena and again on a
    // level that carries the earlier cases' edits, so it must not keep state between calls.
    std::function<bool(EditLevel&)> edit;
    // Runs on the fresh arena alone. In the chained run the earlier edits may have changed the
    // same cells, so whole states are compared there instead.
    std::function<void(const EditLevel&)> expect;
};

// The order of the entries matters, because the history test applies them one after another to the
// same level.
const std::vector<EditCase>& editCases() {
    static const std::vector<EditCase> cases = {
        {"paint a cell",
         [](EditLevel& l) {
             return paintCells(l, {{10, 10}}, 'x');
         },
         [](const EditLevel& l) { EXPECT_EQ(at(l, 10, 10), 'x'); }},
        {"a line of wall",
         [](EditLevel& l) {
             return paintCells(l, lineCells({10, 10}, {10, 20}), 'x');
         },
         [](const EditLevel& l) { EXPECT_EQ(rowText(l, 10).substr(9, 11), std::string(11, 'x')); }},
        {"a diagonal line",
         [](EditLevel& l) {
             return paintCells(l, lineCells({10, 10}, {13, 13}), 'x');
         },
         [](const EditLevel& l) {
             for (int k = 0; k < 4; ++k) EXPECT_EQ(at(l, 10 + k, 10 + k), 'x') << k;
             // The line steps from (10, 10) straight to (11, 11), leaving the cell beside it
             // blank.
             EXPECT_EQ(at(l, 10, 11), ' ');
         }},
        {"a rectangle",
         [](EditLevel& l) {
             // The corners come bottom right first, so this also checks that rectCells accepts
             // them in either order.
             return paintCells(l, rectCells({12, 22}, {10, 20}), 'x');
         },
         [](const EditLevel& l) {
             for (int r = 10; r <= 12; ++r) EXPECT_EQ(rowText(l, r).substr(19, 3), "xxx") << r;
         }},
        {"erase a wall of the ring",
         [](EditLevel& l) {
             return paintCells(l, {{1, 30}}, ' ');
         },
         [](const EditLevel& l) { EXPECT_EQ(at(l, 1, 30), ' '); }},
        {"paint leaves things alone",
         [](EditLevel& l) {
             // The rectangle covers the start at (5, 5). That cell is skipped, yet the edit still
             // counts as a change because the cells around it became wall.
             return paintCells(l, rectCells({4, 4}, {6, 6}), 'x');
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 5, 5), 'p');
             EXPECT_EQ(at(l, 4, 4), 'x');
         }},
        {"move the start",
         [](EditLevel& l) {
             return placeThing(l, Thing::playerStart, {20, 30});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 20, 30), 'p');
             EXPECT_EQ(at(l, 5, 5), ' ');
         }},
        {"the door moves to the nearest edge",
         [](EditLevel& l) {
             // Column 46 is two cells from the right edge, against 14 from the top, 17 from the
             // bottom and 45 from the left, so the door lands in column 48.
             return placeThing(l, Thing::door, {15, 46});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 15, 48), 'd');
             for (int r : {13, 14, 16, 17}) EXPECT_EQ(at(l, r, 48), ' ') << r;
             EXPECT_EQ(rowText(l, 32), std::string(48, 'x')) << "the old opening is walled in";
         }},
        {"a door by a corner keeps its opening off the corner",
         [](EditLevel& l) {
             // An opening centred on column 2 would span columns 0 to 4. The door shifts to column
             // 4 instead, so the opening takes columns 2 to 6 and the corner stays wall.
             return placeThing(l, Thing::door, {1, 2});
         },
         [](const EditLevel& l) { EXPECT_EQ(rowText(l, 1).substr(0, 7), "x  d  x"); }},
        {"sentries and props",
         [](EditLevel& l) {
             return placeThing(l, Thing::sentry, {10, 30}) && placeThing(l, Thing::heavySentry, {20, 30}) &&
                    placeThing(l, Thing::barrel, {11, 33}) && placeThing(l, Thing::healthKit, {25, 10});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 10, 30), 'e');
             EXPECT_EQ(at(l, 20, 30), 'E');
             EXPECT_EQ(at(l, 11, 33), 'b');
             EXPECT_EQ(at(l, 25, 10), 'h');
         }},
        {"a patroller with its route",
         [](EditLevel& l) {
             return placeThing(l, Thing::heavyPatroller, {10, 30}) && addWaypoint(l, 1, {10, 40}) &&
                    addWaypoint(l, 1, {20, 40});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 10, 30), '1');
             EXPECT_EQ(routeEnemyType(l, 1), 4);
             // The patroller's own cell is waypoint 1, so two added waypoints make three, and the
             // last one added is number 3.
             ASSERT_EQ(l.routes.at(1).size(), 3u);
             EXPECT_EQ(l.routes.at(1).at(3).row, 20);
             const levels::LevelDesc desc = toDesc(l);
             EXPECT_EQ(desc.routes.at(1).at(2).column, 40) << "the route reads back from the file";
         }},
        {"removing a patroller renumbers the later ones",
         [](EditLevel& l) {
             // The patrollers stand in rows 10, 13 and 16 and get ids 1, 2 and 3. The third is
             // then given its own type and a second waypoint, so the checks can tell whether both
             // follow it when its id drops to 2.
             for (int k = 0; k < 3; ++k) placeThing(l, Thing::patroller, {10 + 3 * k, 20});
             l.enemyType[3] = 4;
             addWaypoint(l, 3, {16, 30});
             return removeAt(l, {10, 20});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 13, 20), '1');
             EXPECT_EQ(at(l, 16, 20), '2');
             EXPECT_EQ(at(l, 10, 20), ' ');
             EXPECT_EQ(routeEnemyType(l, 2), 4);
             EXPECT_EQ(l.routes.at(2).at(2).column, 30);
             EXPECT_FALSE(l.routes.contains(3));
         }},
        {"a waypoint goes and the later ones move up",
         [](EditLevel& l) {
             placeThing(l, Thing::patroller, {10, 20});
             addWaypoint(l, 1, {10, 30});
             addWaypoint(l, 1, {20, 30});
             // The cell picks waypoint 2, not the patroller. Waypoint 3 at (20, 30) must then
             // become number 2, as waypoint numbers leave no gap.
             return removeAt(l, {10, 30});
         },
         [](const EditLevel& l) {
             ASSERT_EQ(l.routes.at(1).size(), 2u);
             EXPECT_EQ(l.routes.at(1).at(2).row, 20);
         }},
        {"moving a patroller takes its number along",
         [](EditLevel& l) {
             placeThing(l, Thing::patroller, {10, 20});
             return moveThing(l, {10, 20}, {12, 25});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 12, 25), '1');
             EXPECT_EQ(at(l, 10, 20), ' ');
             // Waypoint 1 has to move with the digit in the grid, since both describe where the
             // patroller stands.
             EXPECT_EQ(l.routes.at(1).at(1).column, 25);
         }},
        {"moving a sentry",
         [](EditLevel& l) {
             placeThing(l, Thing::sentry, {10, 20});
             return moveThing(l, {10, 20}, {11, 21});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 11, 21), 'e');
             EXPECT_EQ(at(l, 10, 20), ' ');
         }},
        {"a tank is picked by a cell of its body",
         [](EditLevel& l) {
             placeThing(l, Thing::sentry, {10, 20});
             placeThing(l, Thing::patroller, {20, 20});
             // Both picks are one cell off the centre, diagonally. The move sets the centre on the
             // target cell itself and does not carry the offset over: picked at (19, 19), the tank
             // lands on (20, 30), not (21, 31).
             return removeAt(l, {11, 21}) && moveThing(l, {19, 19}, {20, 30});
         },
         [](const EditLevel& l) {
             EXPECT_EQ(at(l, 10, 20), ' ');
             EXPECT_EQ(at(l, 20, 30), '1');
             EXPECT_EQ(l.routes.at(1).at(1).column, 30);
         }},
        {"the tenth patroller writes two digits",
         [](EditLevel& l) {
             // The rows run from 3 to 21 in steps of two, so the tenth patroller is in row 21 and
             // its id fills columns 30 and 31.
             for (int k = 0; k < 10; ++k) placeThing(l, Thing::patroller, {3 + 2 * k, 30});
             return true;
         },
         [](const EditLevel& l) {
             EXPECT_EQ(rowText(l, 21).substr(29, 2), "10");
             EXPECT_EQ(routeEnemies(l).size(), 10u);
             EXPECT_TRUE(isPlayable(l));
         }},
        {"the target time", [](EditLevel& l) { return setTargetTime(l, 35); },
         [](const EditLevel& l) { EXPECT_EQ(l.targetTime, 35); }},
    };
    return cases;
}

TEST(EditOperations, EachChangesWhatItSaysAndUndoRedoRetraceThem) {
    EditHistory history(arena());
    // states[0] is the untouched arena, and each later entry is the level after one history step.
    std::vector<EditLevel> states{history.current()};
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh arena, to see what it does alone...
        EditLevel alone = arena();
        ASSERT_TRUE(c.edit(alone));
        c.expect(alone);
        EXPECT_EQ(toDesc(alone).cells.rows, alone.cells.rows)
            << "written and read back, the grid is the same";
        // ...and all of them one after another in one history.
        if (history.apply(c.edit)) states.push_back(history.current());
    }
    // Ensures that at least ten edits became steps, so the undo and redo loops below cannot pass
    // with little to do.
    ASSERT_GT(states.size(), 10u);
    // The test compares before it decrements, so the unsigned index is safe at zero. With 12
    // states, k runs from 10 down to 0, which makes 11 undos, one for each step.
    for (std::size_t k = states.size() - 1; k-- > 0;) {
        ASSERT_TRUE(history.undo());
        EXPECT_TRUE(history.current() == states[k]) << "undo to state " << k;
    }
    EXPECT_FALSE(history.undo());
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(history.redo());
        EXPECT_TRUE(history.current() == states[k]) << "redo to state " << k;
    }
    EXPECT_FALSE(history.redo());
}

TEST(EditOperations, ANewEditAfterAnUndoDropsTheRedoAndNoChangeMakesNoStep) {
    EditHistory history(arena());
    history.apply([](EditLevel& l) { return paintCells(l, {{10, 10}}, 'x'); });
    history.undo();
    EXPECT_TRUE(history.canRedo());
    EXPECT_FALSE(history.apply([](EditLevel& l) {
        return paintCells(l, {{5, 5}}, 'x');
    })) << "painting over the start changes nothing";
    // An edit that changes nothing must leave the undone step available; the next edit, a real
    // change, drops it.
    EXPECT_TRUE(history.canRedo());
    history.apply([](EditLevel& l) { return paintCells(l, {{11, 11}}, 'x'); });
    EXPECT_FALSE(history.canRedo());
    // The undone wall must not come back with the new edit.
    EXPECT_EQ(at(history.current(), 10, 10), ' ');
}

TEST(EditOperations, RefusedPlacementsChangeNothingAndSayWhy) {
    EditLevel level = arena();
    placeThing(level, Thing::patroller, {10, 20});
    // Compared once after the whole run of refusals, so a refused call that left a partial change
    // behind would show up.
    const EditLevel before = level;
    std::string why;
    EXPECT_FALSE(placeThing(level, Thing::patroller, {10, 21}, &why)) << "its digit would join 1 into 12";
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(placeThing(level, Thing::sentry, {5, 5}, &why)) << "the start's cell";
    // Row 0 lies outside the grid, as rows start at 1.
    EXPECT_FALSE(placeThing(level, Thing::sentry, {0, 5}, &why));
    EXPECT_FALSE(moveThing(level, {10, 20}, {5, 5}, &why)) << "a patroller onto the start";
    EXPECT_FALSE(addWaypoint(level, 7, {12, 12}, &why)) << "no enemy 7";
    EditLevel full = level;
    // Two digits side by side read as one id, so these cells stand for enemy 99 without placing
    // all the patrollers before it.
    full.cells.set(25, 30, '9');
    full.cells.set(25, 31, '9');
    const EditLevel ninetyNine = full;
    EXPECT_FALSE(placeThing(full, Thing::patroller, {28, 30}, &why)) << "id 100 has no way into the grid";
    EXPECT_TRUE(full == ninetyNine);
    EXPECT_TRUE(level == before);
    // Waypoint 1 is the patroller's own cell, so these eight, in rows 12 to 19, fill the route to
    // nine.
    for (int k = 2; k <= 9; ++k) ASSERT_TRUE(addWaypoint(level, 1, {10 + k, 20}));
    const EditLevel nine = level;
    EXPECT_FALSE(addWaypoint(level, 1, {25, 25}, &why)) << "a tenth waypoint";
    EXPECT_TRUE(level == nine);
}

/// A level broken as the table says, and the cell its message must name.
struct MessageCase {
    const char* name;
    std::function<void(EditLevel&)> breakIt;
    // A part of the message is enough, so the rest of its wording can change without breaking the
    // table.
    const char* textHas;
    GridSpot cell;
};

TEST(LevelMessages, EachNamesTheCellItConcerns) {
    // Of two starts or doors, the one further down the grid is named. The added door is in row 1,
    // so the message points at the arena's own door at (32, 25).
    const std::vector<MessageCase> cases = {
        {"a second start", [](EditLevel& l) { l.cells.set(20, 30, 'p'); }, "a second \"p\"", {20, 30}},
        {"a second door", [](EditLevel& l) { l.cells.set(1, 20, 'd'); }, "a second \"d\"", {32, 25}},
        {"a sentry in a wall",
         [](EditLevel& l) {
             // Placement accepts this cell because it is blank. The tank's body reaches one cell
             // further, into the ring in row 1, and that is left for checkLevel to report.
             placeThing(l, Thing::sentry, {2, 30});
         },
         "overlapping a wall",
         {2, 30}},
        {"a patrol into a wall",
         [](EditLevel& l) {
             // The wall stands in column 30 across rows 5 to 25, between the waypoints in columns
             // 20 and 40. The message names the cell where the blocked leg begins.
             paintCells(l, lineCells({5, 30}, {25, 30}), 'x');
             placeThing(l, Thing::patroller, {15, 20});
             addWaypoint(l, 1, {15, 40});
         },
         "leg 1 to 2 runs into a wall",
         {15, 20}},
        {"a turn by a wall",
         [](EditLevel& l) {
             placeThing(l, Thing::patroller, {15, 20});
             addWaypoint(l, 1, {15, 3});
         },
         "no room to turn at waypoint 2",
         {15, 3}},
        {"a sentry that sees the start",
         [](EditLevel& l) {
             // The sentry shares row 5 with the start in column 5, and no wall stands between
             // them.
             placeThing(l, Thing::sentry, {5, 25});
         },
         "sees the player's start",
         {5, 25}},
        {"a barrel far from enemies",
         [](EditLevel& l) {
             // The message gives the centre in level units, with cells 10 units wide: column 40 is
             // 39 * 10 + 5 = 395 and row 20 is 19 * 10 + 5 = 195.
             placeThing(l, Thing::barrel, {20, 40});
         },
         "barrel at (395, 195)",
         {20, 40}},
        {"the door walled in",
         [](EditLevel& l) {
             // The wall in row 31 spans columns 20 to 30 and so covers the whole opening, columns
             // 23 to 27, from the inside.
             paintCells(l, lineCells({31, 20}, {31, 30}), 'x');
         },
         "door opening cannot be reached",
         {32, 25}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditLevel level = arena();
        c.breakIt(level);
        const std::vector<LevelMessage> messages = checkLevel(level);
        // Searches the whole list, because a broken arena can also draw other messages, such as
        // the one about too few wall pieces.
        auto found = std::find_if(messages.begin(), messages.end(), [&](const LevelMessage& m) {
            return m.text.find(c.textHas) != std::string::npos;
        });
        ASSERT_NE(found, messages.end()) << (messages.empty() ? "no message" : messages.front().text);
        // The cell is optional, so this must stop the test before the lines below dereference it.
        ASSERT_TRUE(found->cell) << found->text;
        EXPECT_EQ(found->cell->row, c.cell.row) << found->text;
        EXPECT_EQ(found->cell->column, c.cell.column) << found->text;
    }
}

TEST(LevelMessages, ARuleBrokenStopsTheDesignChecksAndKeepsTheGamesText) {
    EditLevel level = arena();
    // Sets the cell directly because paintCells would leave the start in place.
    level.cells.set(5, 5, ' ');
    const std::vector<LevelMessage> messages = checkLevel(level);
    // The arena also has too few wall pieces, so a single message shows that the design checks did
    // not run.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, "the level grid has no \"p\" (player start)");
    EXPECT_FALSE(messages.front().cell);
    EXPECT_FALSE(isPlayable(level));
}

TEST(LevelMessages, AHugeLevelIsCheckedByTheFilesRulesAndSaysItsDesignIsNot) {
    EditLevel level = emptyArena(1000, 1000, 20);
    EXPECT_TRUE(isPlayable(level));
    const std::vector<LevelMessage> messages = checkLevel(level);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().text.find("design checks skip"), std::string::npos) << messages.front().text;
    // A broken rule is still reported at this size, and it comes ahead of any note about the
    // design.
    level.cells.set(5, 5, ' ');
    EXPECT_EQ(checkLevel(level).front().text, "the level grid has no \"p\" (player start)");
}

TEST(LevelMessages, EveryShippedLevelOpensCleanInTheEditor) {
    for (int pack = 1; pack <= 2; ++pack) {
        for (int number = 1; number <= (pack == 1 ? 24 : 10); ++number) {
            const auto file =
                std::filesystem::path(DUNEBOLT_SOURCE_DIR) / "levels" / levels::levelFileName(pack, number);
            const levels::LevelReadResult read = levels::readLevelFile(file);
            ASSERT_TRUE(read.desc) << file;
            const EditLevel level = fromDesc(*read.desc);
            const std::vector<LevelMessage> messages = checkLevel(level);
            EXPECT_TRUE(messages.empty()) << file << ": " << messages.front().text;
            // Compares whole levels, so routes and the other compared fields must survive the
            // conversion as well as the grid.
            EXPECT_TRUE(fromDesc(toDesc(level)) == level) << file;
        }
    }
}

}  // namespace
}  // namespace editor
