// A shipped level file broken in place (its level grid without the player's start "p"): the game reports
// it in one console line naming the file, starts as usual, and only that level cannot be started.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "screens/scenes.h"
#include "support/game_fixture.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::runCommand;
using testing_support::TempDir;

constexpr int BROKEN_PACK = 1;
constexpr int BROKEN_LEVEL = 5;
constexpr const char* BROKEN_FILE = "pack_1_level_5.level";

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

/// A copy of the shipped levels folder in `dir`/levels whose pack 1, level 5 has no "p" in its level grid
/// (the route grids keep theirs: only the level grid places the player).
fs::path brokenLevelsCopy(const TempDir& dir) {
    const fs::path levels = dir / "levels";
    fs::create_directories(levels);
    for (const auto& entry : fs::directory_iterator(testing_support::levelsDir())) {
        if (entry.path().extension() == ".level")
            fs::copy_file(entry.path(), levels / entry.path().filename());
    }
    std::ifstream in(levels / BROKEN_FILE);
    std::ostringstream out;
    std::string line;
    bool inLevelGrid = false, levelGridDone = false;
    int removed = 0;
    while (std::getline(in, line)) {
        if (!levelGridDone && line.rfind("diagram <<", 0) == 0) {
            inLevelGrid = true;
        } else if (inLevelGrid && line == "GRID") {
            inLevelGrid = false;
            levelGridDone = true;
        } else if (inLevelGrid) {
            removed += static_cast<int>(std::count(line.begin(), line.end(), 'p'));
            std::replace(line.begin(), line.end(), 'p', ' ');
        }
        out << line << '\n';
    }
    in.close();
    EXPECT_EQ(removed, 1) << "the shipped level grid should hold exactly one player start";
    std::ofstream(levels / BROKEN_FILE, std::ios::trunc) << out.str();
    return levels;
}

TEST(BrokenLevelFile, StartUpReportsItOnceAndOnlyThatLevelIsUnavailable) {
    TempDir dir;
    const fs::path levels = brokenLevelsCopy(dir);
    fs::create_directories(dir / "docs");
    testing_support::GameRig rig({}, (dir / "docs").string());

    testing::internal::CaptureStderr();
    app::startUp(rig.app(), {levels.string(), screens::defineScenes});
    rig.frames(10, true);
    const std::string console = testing::internal::GetCapturedStderr();

    EXPECT_EQ(lineCount(console), 1) << console;
    EXPECT_NE(console.find(BROKEN_FILE), std::string::npos) << console;
    EXPECT_NE(console.find("\"p\""), std::string::npos) << console;
    EXPECT_EQ(console.rfind("ERROR: ", 0), 0u) << console;

    // The game started: the main menu is up and frames run.
    EXPECT_EQ(rig.engine().scenes().currentScene(), "menu");
    const app::GameRecord& game = rig.app().game;
    for (int pack = 1; pack <= game.numlevelpacks; ++pack) {
        for (int level = 1; level <= game.numlevels[pack]; ++level) {
            const bool broken = pack == BROKEN_PACK && level == BROKEN_LEVEL;
            EXPECT_EQ(game.levels[pack][level].load().has_value(), !broken)
                << "pack " << pack << " level " << level;
        }
    }
}

// The executable reads the levels folder beside it first, so a copy of it next to the broken folder
// plays that folder as an installed game would.
TEST(BrokenLevelFile, TheGameRunsWithOneLineAndRefusesOnlyThatLevel) {
    TempDir dir;
    brokenLevelsCopy(dir);
    fs::copy_file(fs::path(DUNEBOLT_BINARY_DIR) / "dunebolt", dir / "dunebolt");
    fs::create_directories(dir / "docs");
    const std::string game = (dir / "dunebolt").string();

    const CommandResult played =
        runCommand(game + " --headless --frames 30 --data-dir " + (dir / "docs").string());
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(lineCount(played.output), 1) << played.output;
    EXPECT_NE(played.output.find(BROKEN_FILE), std::string::npos) << played.output;
    EXPECT_TRUE(fs::exists(dir / "docs" / "data.db"));

    const CommandResult refused = runCommand(game + " --dump-level 1 5");
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("There is no playable level 5 in level pack 1"), std::string::npos)
        << refused.output;
    for (const char* neighbour : {"1 4", "1 6", "2 5"}) {
        const CommandResult fine = runCommand(game + " --dump-level " + neighbour);
        EXPECT_EQ(fine.status, 0) << neighbour << ": " << fine.output;
        EXPECT_NE(fine.output.find("\"player\""), std::string::npos) << neighbour;
    }
}

}  // namespace
