// The editor driven through the real executable, headless, as a script or a CI job drives it: a level
// made from an empty arena by mouse, keys and pad, saved, and read back clean; an undo across a
// test-play.

#include "editor_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/edit_level.h"
#include "editor/editor_layout.h"
#include "editor/editor_tools.h"
#include "editor/level_messages.h"
#include "editor/working_copy.h"
#include "levels/level_catalogue.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using editor_testing::HEIGHT;
using editor_testing::Script;
using editor_testing::WIDTH;

testing_support::CommandResult runEditor(const TempDir& dir, const fs::path& level, Script& script) {
    const fs::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script.text();
    return testing_support::runCommand("timeout 120 " + std::string(DUNEBOLT_BINARY_DIR) +
                                       "/dunebolt --headless --data-dir " + dir.str() + " --edit " +
                                       level.string() + " --script " + scriptFile.string());
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path newArenaFile(const TempDir& dir) {
    const fs::path level = dir / "made.level";
    std::ofstream(level) << toLevelFileText(emptyArena(WIDTH, HEIGHT, 20));
    return level;
}

/// Walls, the start, the door, a sentry, a patroller and its route, by mouse, keys and pad.
void makeTheLevel(Script& s) {
    s.tool(Tool::line);
    s.dragCells({2, 20}, {22, 20});  // a wall down from the top, open below
    s.tool(Tool::start);
    s.clickCell(6, 8);
    s.tool(Tool::door);
    s.clickCell(16, 46);  // the right edge's is the nearest
    // Keys: the cursor is where the last click was; Tab steps from the door to the sentry.
    s.key("Tab");
    s.key("Up", 8);
    s.held("Left Shift", "Left", 2);
    s.key("Left");
    s.key("Space");  // a sentry at (8, 35)
    // A pad: two tools on to the patroller, then down and left to (12, 30).
    s.pad("rightshoulder", 2);
    s.pad("dpdown", 4);
    s.pad("dpleft", 5);
    s.pad("a");
    s.tool(Tool::route);
    s.clickCell(12, 42);
    s.clickCell(22, 42);
}

void expectTheLevel(const levels::LevelDesc& desc) {
    const levels::GridCells& cells = desc.cells;
    for (int r = 1; r <= 22; ++r) EXPECT_EQ(cells.at(r, 20), 'x') << r;
    EXPECT_EQ(cells.at(23, 20), ' ');
    EXPECT_EQ(cells.at(6, 8), 'p');
    EXPECT_EQ(cells.at(16, 48), 'd');
    EXPECT_EQ(cells.at(32, 25), 'x') << "the new arena's door is walled in";
    EXPECT_EQ(cells.at(8, 35), 'e');
    EXPECT_EQ(cells.at(12, 30), '1');
    ASSERT_EQ(desc.routes.size(), 1u);
    const auto& route = desc.routes.at(1);
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route.at(1).row, 12);
    EXPECT_EQ(route.at(1).column, 30);
    EXPECT_EQ(route.at(2).column, 42);
    EXPECT_EQ(route.at(3).row, 22);
}

TEST(EditorScript, AnEmptyArenaMadeIntoALevelIsSavedAndReadsBackClean) {
    TempDir dir;
    const fs::path level = newArenaFile(dir);
    Script s;
    makeTheLevel(s);
    s.held("Left Ctrl", "S");
    const testing_support::CommandResult run = runEditor(dir, level, s);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const levels::LevelReadResult read = levels::readLevelFile(level);
    ASSERT_TRUE(read.desc) << read.error->rule;
    expectTheLevel(*read.desc);
    const std::vector<LevelMessage> messages = checkLevel(fromDesc(*read.desc));
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    EXPECT_FALSE(fs::exists(workingCopyPath(level))) << "saved: no unsaved work is kept";
}

TEST(EditorScript, TestPlayComesBackAsItWasAndUndoGoesOnAcrossIt) {
    TempDir dir;
    const fs::path level = newArenaFile(dir);
    Script s;
    makeTheLevel(s);
    s.tool(Tool::healthKit);
    s.clickCell(25, 10);
    s.wait(10);
    s.screenshot(dir / "before.png");
    s.key("F5");
    s.wait(40);
    s.screenshot(dir / "playing.png");
    s.key("Escape");
    s.wait(30);
    s.screenshot(dir / "after.png");
    s.held("Left Ctrl", "Z");  // the health kit, placed before the test-play
    s.wait(5);
    const testing_support::CommandResult run = runEditor(dir, level, s);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(fs::exists(dir / "before.png"));
    EXPECT_EQ(fileText(dir / "before.png"), fileText(dir / "after.png")) << "the editor as it was";
    EXPECT_NE(fileText(dir / "before.png"), fileText(dir / "playing.png")) << "the level was played";
    // Nothing saved: the file is the empty arena still, the working copy has every change but the
    // undone one, and opening the file again takes the working copy up.
    EXPECT_EQ(fileText(level), toLevelFileText(emptyArena(WIDTH, HEIGHT, 20)));
    const OpenedLevel opened = openForEditing(level);
    ASSERT_TRUE(opened.level);
    EXPECT_TRUE(opened.fromWorkingCopy);
    expectTheLevel(toDesc(*opened.level));
    EXPECT_EQ(opened.level->cells.at(25, 10), ' ') << "the health kit is undone";
}

TEST(EditorScript, TheGamesOwnLevelsAndFilesThatAreNoLevelAreRefusedInOneLine) {
    TempDir dir;
    const fs::path shipped = fs::path(DUNEBOLT_SOURCE_DIR) / "levels" / "pack_1_level_5.level";
    const std::string before = fileText(shipped);
    std::ofstream(dir / "notes.level") << "just some notes\n";
    fs::create_directory(dir / "folder.level");
    for (const fs::path& file : {shipped, dir / "notes.level", dir / "folder.level", dir / "missing.level"}) {
        SCOPED_TRACE(file.string());
        Script s;
        s.key("Space");
        const testing_support::CommandResult run = runEditor(dir, file, s);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(file.filename().string()), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(workingCopyPath(file)));
    }
    EXPECT_EQ(fileText(shipped), before);
}

}  // namespace
}  // namespace editor
