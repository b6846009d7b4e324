/*
 * Feeds whole level files, built as strings by the fixture, to the reader and checks that it gives
 * either a descriptor or an error with a line number and a rule. Sound input is compared field by
 * field. Broken input comes from a table in which a sound level is spoiled in one way per entry,
 * so the reported rule can be tied to its cause. The remaining tests cover variations the reader
 * must accept: carriage returns, comments, stray characters and surplus rows.
 */
#include "levels/level_file.h"

#include <gtest/gtest.h>

#include "levels/level_catalogue.h"
#include "levels/level_rules.h"
#include "levels/level_text_fixture.h"

namespace levels {
namespace {

using test_levels::GridFixture;
using test_levels::levelFileText;
using test_levels::soundGrid;

TEST(LevelFile, ReadsASoundLevel) {
    GridFixture grid = soundGrid();
    // The enemies stand in rows 10 and 20, and the checks below expect them in reading order:
    // index 0 is enemy 1, index 1 is enemy 2 in column 30.
    grid.set(10, 10, '1').set(20, 30, '2');
    GridFixture route1 = soundGrid();
    route1.set(3, 3, '1').set(3, 20, '2');
    GridFixture route2 = soundGrid();
    route2.set(25, 25, '1');
    // Enemy 2 gets no type on purpose: the type map must hold just the entry the file gives, with
    // no default added.
    LevelReadResult result =
        readLevelText(levelFileText(grid, 9, {{1, route1.text()}, {2, route2.text()}}, {{1, 4}}));
    // The message after the check is evaluated only when the check fails, so the error is not read
    // when there is none.
    ASSERT_FALSE(result.error) << result.error->rule;
    const LevelDesc& desc = *result.desc;
    EXPECT_EQ(desc.diagramWidth, 48);
    EXPECT_EQ(desc.diagramHeight, 32);
    EXPECT_EQ(desc.targetTime, 9);
    EXPECT_EQ(desc.diagram, grid.text());  // the grid keeps its stored form, backslashes and all
    EXPECT_EQ(desc.enemyDesc.at(1), route1.text());
    EXPECT_EQ(desc.enemyType, (std::map<int, int>{{1, 4}}));
    // A cell is 10 units wide and high: 48 × 10 = 480 and 32 × 10 = 320.
    EXPECT_EQ(desc.levelWidth, 480);
    EXPECT_EQ(desc.levelHeight, 320);
    EXPECT_EQ(desc.cells.rows, readLevelGrid(grid.text(), 48, 32).rows);
    ASSERT_EQ(desc.routeEnemies.size(), 2u);
    EXPECT_EQ(desc.routeEnemies[0].id, 1);
    EXPECT_EQ(desc.routeEnemies[1].spot.column, 30);
    EXPECT_EQ(desc.routes.at(1).at(2).column, 20);
    EXPECT_EQ(desc.routes.at(2).size(), 1u);
}

TEST(LevelFile, CarriageReturnsAndCommentsDoNotChangeTheLevel) {
    std::string text = levelFileText(soundGrid());
    std::string crlf;
    for (char c : text) {
        // Rows now end in backslash, carriage return, line feed. The stored diagram must still
        // equal the one read from plain line feeds, so the carriage returns may not survive in it.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    LevelReadResult a = readLevelText(text);
    LevelReadResult b = readLevelText("\n  # another comment\n\n" + crlf);
    ASSERT_TRUE(a.desc && b.desc);
    EXPECT_EQ(a.desc->diagram, b.desc->diagram);
}

struct BrokenCase {
    const char* what;
    std::string text;
    int line;
    const char* rule;  // a part of the reported rule
};

// Replaces the first occurrence only. The searched text must be present: otherwise find returns
// npos and replace throws, so a case cannot quietly stay unspoiled.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::vector<BrokenCase> brokenCases() {
    // Line numbers: 1 comment, 2 diagramWidth, 3 diagramHeight, 4 targetTime, 5 "diagram <<GRID", row r on 5
    // + r.
    GridFixture noPlayer(48, 32);
    noPlayer.door(16, 48);
    GridFixture noDoor(48, 32);
    noDoor.set(16, 5, 'p');
    GridFixture twoPlayers = soundGrid();
    twoPlayers.set(20, 9, 'p');
    GridFixture routeEnemy = soundGrid();
    routeEnemy.set(12, 20, '1');
    GridFixture gap = soundGrid();
    // Both enemies get a route grid in the table, which leaves the missing id 2 as the only broken
    // rule.
    gap.set(12, 20, '1').set(14, 20, '3');
    GridFixture twice = soundGrid();
    twice.set(12, 20, '1').set(14, 20, '1');
    GridFixture noWaypoint1 = soundGrid();
    noWaypoint1.set(5, 5, '2');
    GridFixture skipping = soundGrid();
    skipping.set(5, 5, '1').set(5, 10, '2').set(5, 15, '4');
    // The narrow and the low grid still have a door and a player, so nothing but the size can be
    // refused.
    GridFixture narrow(40, 32);
    narrow.door(16, 40).set(16, 5, 'p');
    GridFixture low(48, 30);
    low.door(16, 48).set(16, 5, 'p');
    GridFixture sound = soundGrid();
    std::string shortRoute = soundGrid().text();
    // A stored row takes 50 characters: 48 cells, the backslash and the line feed. 31 rows remain.
    shortRoute.resize(shortRoute.size() - 50);  // drops the last row
    shortRoute.resize(shortRoute.rfind('\n') + 1);
    std::string outside = soundGrid().text();
    // The first row has 48 cells, then the backslash in column 49 and a blank in 50. Route grids
    // are read past their width, so this digit counts as a waypoint and is refused, unlike stray
    // text in a level grid.
    outside.replace(outside.find("\\\n"), 2, "\\ 1\n");  // waypoint 1 in column 51, after the backslash

    return {
        {"no player", levelFileText(noPlayer), 5, "has no \"p\""},
        {"no door", levelFileText(noDoor), 5, "has no \"d\""},
        {"two players", levelFileText(twoPlayers), 25, "a second \"p\" at column 9"},
        {"route enemy without route grid", levelFileText(routeEnemy), 17, "route enemy 1 has no route grid"},
        {"gap in route enemy ids", levelFileText(gap, 7, {{1, sound.text()}, {3, sound.text()}}), 5,
         "2 is missing"},
        {"route enemy declared twice", levelFileText(twice, 7, {{1, sound.text()}}), 19, "declared twice"},
        {"route without waypoint 1", levelFileText(routeEnemy, 7, {{1, noWaypoint1.text()}}), 39,
         "no waypoint 1"},
        {"route skipping a waypoint", levelFileText(routeEnemy, 7, {{1, skipping.text()}}), 39,
         "skips waypoint 3"},
        {"route grid of fewer rows", levelFileText(routeEnemy, 7, {{1, shortRoute}}), 39, "has 31 rows"},
        {"waypoint outside the grid", levelFileText(routeEnemy, 7, {{1, outside}}), 40,
         "at column 51 lies outside the 48 x 32"},
        {"too narrow", levelFileText(narrow), 2, "at least 48 cells wide"},
        {"too low", levelFileText(low), 3, "at least 32 cells high"},
        // A mistyped size must be refused before the grid reader allocates W × H cells.
        {"far too wide", replaced(levelFileText(sound), "diagramWidth 48", "diagramWidth 2000000000"), 2,
         "at most 1000 cells wide"},
        {"far too high", replaced(levelFileText(sound), "diagramHeight 32", "diagramHeight 1001"), 3,
         "at most 1000 cells high"},
        {"fewer rows than H", replaced(levelFileText(soundGrid()), "diagramHeight 32", "diagramHeight 33"), 5,
         "the level grid has 32 rows"},
        {"unknown entry", replaced(levelFileText(sound), "targetTime 7", "targetTim 7"), 4, "unknown entry"},
        {"bad number", replaced(levelFileText(sound), "targetTime 7", "targetTime 7s"), 4, "whole number"},
        {"twice", replaced(levelFileText(sound), "targetTime 7", "targetTime 7\ntargetTime 8"), 5,
         "given twice"},
        {"missing entry", replaced(levelFileText(sound), "targetTime 7\n", ""), 37, "no targetTime entry"},
        {"unclosed grid", replaced(levelFileText(sound), "\\\nGRID\n", "\\\n"), 5, "never ends"},
    };
}

TEST(LevelFile, ABrokenRuleIsReportedWithItsLine) {
    for (const BrokenCase& c : brokenCases()) {
        LevelReadResult result = readLevelText(c.text);
        // Stops the test before the error is read below, should a broken text be accepted.
        ASSERT_TRUE(result.error) << c.what;
        EXPECT_FALSE(result.desc) << c.what;
        EXPECT_EQ(result.error->line, c.line) << c.what << ": " << result.error->rule;
        // Only part of the rule is compared, so its wording may change around that part; the line
        // number must match exactly.
        EXPECT_NE(result.error->rule.find(c.rule), std::string::npos) << c.what << ": " << result.error->rule;
    }
}

TEST(LevelFile, ExtraRowsAfterHAndStrayCharactersAreAllowed) {
    GridFixture grid = soundGrid();
    std::string text = grid.text();
    text.replace(text.find("\\\n"), 2, "\\ Q  \n");  // stray text after the first row's backslash
    std::string file = levelFileText(grid);
    // The file was built from the unchanged grid so that its text can be found here and swapped.
    // The grid now has 33 rows under a height of 32, which is allowed, while too few rows are an
    // error.
    file.replace(file.find(grid.text()), grid.text().size(), text + "this row is after H\n");
    GridFixture routeLevel = soundGrid();
    routeLevel.set(20, 20, '1');
    GridFixture route = soundGrid();
    // The route grid keeps its walls, door and player, none of which count as waypoints; a single
    // waypoint 1 is enough for a route.
    route.set(4, 4, '1');
    std::string routeFile = levelFileText(routeLevel, 7, {{1, route.text()}});
    EXPECT_FALSE(readLevelText(file).error);
    EXPECT_FALSE(readLevelText(routeFile).error);
}

}  // namespace
}  // namespace levels
