// The player's own levels made and proven in the editor opened from the Custom list, through the
// real executable, headless, as a maker would: a New Level made into a level, test-played, undone
// across the test-play, proven and won; a copy of a shipped level changed, proven and its proof
// played again to the same end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

#include "../editor/editor_script.h"
#include "custom/custom_scenes.h"
#include "custom_fixture.h"
#include "level_check/level_proof.h"
#include "levels/level_catalogue.h"
#include "screens/level_pack_select.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using editor::GridSpot;
using editor::Tool;
using editor_testing::Script;
using testing_support::shellQuoted;
using testing_support::TempDir;

/// The editor's top bar buttons and the main menu's "Level Select", content pixels.
constexpr engine::Point PROVE_BUTTON{365, 12};
constexpr engine::Point BACK_BUTTON{401, 12};
constexpr engine::Point LEVEL_SELECT{240, 211};
constexpr engine::Point NEW_LEVEL{64, 300};
constexpr engine::Point COPY_LEVEL{416, 300};
/// "1-5" in the copy picker, and the first row's Edit button.
constexpr engine::Point COPY_PACK_1_LEVEL_5{44 + 4 * 56, 84};
constexpr engine::Point FIRST_ROW_EDIT{332, custom::CUSTOM_ROW_TOP + custom::CUSTOM_ROW_HEIGHT / 2};

testing_support::CommandResult runGame(const fs::path& data, const std::string& args) {
    return testing_support::runCommand("timeout 200 " + custom_testing::gameExecutable() +
                                       " --headless --no-attract --data-dir " + shellQuoted(data.string()) +
                                       " " + args + " 2>&1");
}

testing_support::CommandResult runScript(const TempDir& dir, const fs::path& data, Script& script) {
    const fs::path file = dir / "script.txt";
    custom_testing::writeText(file, script.text());
    return runGame(data, "--script " + shellQuoted(file.string()));
}

/// Runs `script` and reads the level file `level` it saved; nothing, with the failure said, when
/// the run failed or the file does not read.
std::optional<levels::LevelDesc> runAndReadSaved(const TempDir& dir, const fs::path& data, Script& script,
                                                 const fs::path& level) {
    const auto run = runScript(dir, data, script);
    EXPECT_EQ(run.status, 0) << run.output;
    levels::LevelReadResult read = levels::readLevelFile(level);
    EXPECT_TRUE(read.desc) << (read.error ? read.error->rule : "");
    if (run.status != 0) return std::nullopt;
    return std::move(read.desc);
}

/// From the main menu to the Custom list.
void openCustomList(Script& s) {
    s.click(LEVEL_SELECT);
    s.wait(40);
    s.click(screens::CUSTOM_PAGE_BUTTON);
    s.wait(40);
}

/// Save, Prove (the bar shown on the frame of the click), and Back to the list afterwards.
void saveProveAndGoBack(Script& s, const fs::path& shots) {
    s.held("Left Ctrl", "S");
    s.click(PROVE_BUTTON);
    s.screenshotOfLastFrame(shots / "proving.png");
    s.wait(10);
    s.screenshot(shots / "proven.png");
    s.click(BACK_BUTTON);
    s.wait(40);
    s.screenshot(shots / "list.png");
}

/// The stored best of the custom level `fileName` in the data folder `data`.
double storedBest(const fs::path& data, const std::string& fileName) {
    for (const auto& row : testing_support::storedRows((data / "data.db").string()))
        if (row.field == "custom_level_score_" + fileName) return std::stod(row.value);
    return -1;
}

/// The proof of `level` played again as "Watch" plays it, in a data folder holding only the level:
/// it ends with the proof's score.
void expectTheProofWatchedToTheSameEnd(const TempDir& dir, const fs::path& level,
                                       const custom::ProofMark& mark) {
    const fs::path data = dir / "watch";
    fs::create_directories(data / "levels");
    fs::copy_file(level, data / "levels" / level.filename());
    const auto replay =
        runGame(data, "--level 3 1 --script " + shellQuoted(custom::proofPathFor(level).string()));
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(std::lround(storedBest(data, level.filename().string())), std::lround(mark.score));
}

int count(const levels::LevelDesc& desc, char thing) {
    int n = 0;
    for (int r = 1; r <= desc.cells.height; ++r)
        for (int c = 1; c <= desc.cells.width; ++c) n += desc.cells.at(r, c) == thing;
    return n;
}

TEST(CustomEditorScript, ANewLevelIsMadeTestPlayedProvenAndWon) {
    TempDir dir;
    const fs::path data = dir / "data";
    Script s(custom::NEW_LEVEL_WIDTH, custom::NEW_LEVEL_HEIGHT);
    openCustomList(s);
    s.click(NEW_LEVEL);
    s.wait(40);
    s.screenshot(dir / "editor.png");
    // Walls, the start, the door, a sentry and a patroller with its route.
    s.tool(Tool::line);
    s.dragCells({2, 20}, {22, 20});
    s.tool(Tool::start);
    s.clickCell(6, 8);
    s.tool(Tool::door);
    s.clickCell(16, 46);
    s.tool(Tool::sentry);
    s.clickCell(8, 35);
    s.tool(Tool::patroller);
    s.clickCell(12, 30);
    s.tool(Tool::route);
    s.clickCell(12, 42);
    s.clickCell(22, 42);
    // A health kit, a test-play, and the kit undone after it.
    s.tool(Tool::healthKit);
    s.clickCell(25, 10);
    s.key("F5");
    s.wait(40);
    s.key("Escape");
    s.wait(30);
    s.held("Left Ctrl", "Z");
    saveProveAndGoBack(s, dir.path());
    const fs::path level = data / "levels" / "level_001.level";
    const std::optional<levels::LevelDesc> saved = runAndReadSaved(dir, data, s, level);
    ASSERT_TRUE(saved);
    EXPECT_EQ(count(*saved, 'p'), 1);
    EXPECT_EQ(count(*saved, 'e'), 1);
    EXPECT_EQ(count(*saved, 'h'), 0) << "the health kit is undone across the test-play";
    EXPECT_EQ(saved->routes.size(), 1u);
    EXPECT_EQ(saved->targetTime, 0) << "the maker set no time";
    const auto mark = custom::validProof(level, testing_support::readFile(level));
    ASSERT_TRUE(mark) << "proven in the editor, for the content saved";

    // Played by the automatic player against the proof's time, and won.
    const auto played = runGame(data, "--autoplay 3 1");
    ASSERT_EQ(played.status, 0) << played.output;
    std::ostringstream target;
    target << "/" << custom::effectiveTargetTime(0, mark) << " ";
    EXPECT_NE(played.output.find(" won "), std::string::npos) << played.output;
    EXPECT_NE(played.output.find(target.str()), std::string::npos)
        << "target " << target.str() << " from the proof's " << mark->seconds << " s: " << played.output;
    expectTheProofWatchedToTheSameEnd(dir, level, *mark);
}

TEST(CustomEditorScript, ACopiedShippedLevelWithAWallMovedIsProvenAndItsProofWatched) {
    TempDir dir;
    const fs::path data = dir / "data";
    const std::string shipped = custom_testing::shippedText("pack_1_level_5.level");
    const levels::LevelReadResult original = levels::readLevelText(shipped);
    ASSERT_TRUE(original.desc);
    Script s(original.desc->cells.width, original.desc->cells.height);
    openCustomList(s);
    s.click(COPY_LEVEL);
    s.wait(10);
    s.click(COPY_PACK_1_LEVEL_5);
    s.wait(40);
    s.click(FIRST_ROW_EDIT);
    s.wait(40);
    // The 2 x 2 block at rows 7-8, columns 40-41 moved six columns right.
    s.tool(Tool::eraseRect);
    s.dragCells({7, 40}, {8, 41});
    s.tool(Tool::rect);
    s.dragCells({7, 46}, {8, 47});
    saveProveAndGoBack(s, dir.path());
    const fs::path level = data / "levels" / "pack_1_level_5_001.level";
    const std::optional<levels::LevelDesc> saved = runAndReadSaved(dir, data, s, level);
    ASSERT_TRUE(saved);
    for (const GridSpot at : {GridSpot{7, 40}, GridSpot{8, 41}})
        EXPECT_EQ(saved->cells.at(at.row, at.column), ' ');
    for (const GridSpot at : {GridSpot{7, 46}, GridSpot{8, 47}})
        EXPECT_EQ(saved->cells.at(at.row, at.column), 'x');
    EXPECT_EQ(count(*saved, 'x'), count(*original.desc, 'x')) << "one wall moved, none added";
    EXPECT_EQ(custom_testing::shippedText("pack_1_level_5.level"), shipped) << "the shipped file as it was";
    const auto mark = custom::validProof(level, testing_support::readFile(level));
    ASSERT_TRUE(mark) << "proven in the editor, for the content saved";
    expectTheProofWatchedToTheSameEnd(dir, level, *mark);
    // The level's own target time stands, whatever the proof's time.
    ASSERT_EQ(saved->targetTime, 23);
    const auto played = runGame(data, "--autoplay 3 1");
    EXPECT_NE(played.output.find("/23 "), std::string::npos) << played.output;
}

}  // namespace
