// The game executable, headless, played through pack 1 level 1 by a committed input script: Start,
// a joystick drag round the inner wall, taps that shoot the enemy, out through the opened door, and
// "Next Level".

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

std::string runGame(const std::string& args, int& status) {
    const std::string cmd = std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt " + args + " 2>&1";
    std::string output;
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) output += buf.data();
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

std::vector<std::string> analyticsEvents(const std::filesystem::path& log) {
    std::vector<std::string> events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        events.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    }
    return events;
}

TEST(LevelPlaythrough, ScriptWinsPackOneLevelOneAndGoesOnToLevelTwo) {
    testing_support::TempDir docs;
    const std::string script = std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/level1_playthrough.txt";
    int status = -1;
    const std::string output = runGame("--headless --script " + script + " --data-dir " + docs.str(), status);
    ASSERT_EQ(status, 0) << output;

    EXPECT_EQ(
        analyticsEvents(docs / "analytics.log"),
        (std::vector<std::string>{"Level 1 in level pack 1 started", "Level 1 in level pack 1 completed",
                                  "Level 2 in level pack 1 started"}))
        << output;
    std::string best;
    std::string currentLevel;
    for (const auto& row : testing_support::storedRows(docs.str() + "/data.db")) {
        if (row.field == "level_score_1") best = row.value;
        if (row.field == "cur_level") currentLevel = row.value;
    }
    ASSERT_FALSE(best.empty()) << "no best score for level_score_1";
    // Three lives left and a quick run: well above the health part alone.
    EXPECT_GT(std::stod(best), 5000);
    EXPECT_EQ(currentLevel, "2");
}

}  // namespace
