// Two players through the game executable, headless, from committed scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

std::string scriptPath(const std::string& name) {
    return std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/" + name;
}

std::vector<std::string> play(const testing_support::TempDir& docs, const std::string& level,
                              const std::string& script) {
    const auto [status, output] =
        testing_support::runCommand(std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --level " +
                                    level + " --script " + script + " --data-dir " + docs.str() + " 2>&1");
    EXPECT_EQ(status, 0) << output;
    return testing_support::analyticsEvents(docs / "analytics.log");
}

TEST(CoopRun, KeyboardHalvesWinPack1Level1AndTheArrowsArePlayer2s) {
    testing_support::TempDir docs;
    const auto events = play(docs, "1 1", scriptPath("coop_keyboard_halves.txt"));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1], "Level 1 in level pack 1 completed");
    // "Next Level" takes both players on: level 2 is started by two.
    EXPECT_EQ(events[3], "Level 2 in level pack 1 started by two players");
    // The win is kept as a two-player best, under its own key; no single-player best is stored.
    std::set<std::string> fields;
    for (const auto& row : testing_support::storedRows(docs.str() + "/data.db")) fields.insert(row.field);
    EXPECT_TRUE(fields.count("two_player_score_1_1"));
    EXPECT_FALSE(fields.count("level_score_1"));
    EXPECT_FALSE(fields.count("global_score"));

    // The same lines without the join: the arrows drive player 1 against its own keys.
    std::ifstream in(scriptPath("coop_keyboard_halves.txt"));
    testing_support::TempDir alone;
    {
        std::ofstream out(alone / "alone.txt");
        for (std::string line; std::getline(in, line);)
            if (line.find("Right Ctrl") == std::string::npos) out << line << '\n';
    }
    const auto lost = play(alone, "1 1", (alone / "alone.txt").string());
    ASSERT_GE(lost.size(), 1u);
    EXPECT_EQ(std::count(lost.begin(), lost.end(), "Level 1 in level pack 1 completed"), 0);
}

}  // namespace
