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

// Two automatic players, each with a pad: pack 2 level 1 won by the pad pair, and pack 1 level 5
// won with player 2 dropping in by its pad's Start once the level runs. Each recording plays again
// through --script to the same end.
TEST(CoopRun, TwoAutomaticPlayersWinWithAPadEachAndTheirRecordingPlaysAgain) {
    for (const char* level : {"2 1", "1 5"}) {
        SCOPED_TRACE(level);
        testing_support::TempDir played, replayed;
        const std::string recording = (played / "run.txt").string();
        const auto run = testing_support::runCommand(
            std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --autoplay " + level +
            " --players 2 --record " + recording + " --data-dir " + played.str() + " 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(" won "), std::string::npos) << run.output;
        const std::string script = testing_support::readFile(recording);
        EXPECT_EQ(script.find(" touch "), std::string::npos) << "pads alone";
        EXPECT_NE(script.find(" pad 1 start down"), std::string::npos) << "player 2 joins by Start";
        EXPECT_NE(script.find(" pad 1 a down"), std::string::npos) << "and fires with its own pad";
        EXPECT_NE(script.find(" pad leftx "), std::string::npos) << "player 1 drives with pad 0";

        const auto events = testing_support::analyticsEvents(played / "analytics.log");
        ASSERT_EQ(events.size(), 2u) << "started, completed: player 2 came in after the start";
        EXPECT_EQ(play(replayed, level, recording), events);
    }
}

}  // namespace
