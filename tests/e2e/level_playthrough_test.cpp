// The game executable, headless, played through pack 1 level 1 by a committed input script: Start,
// a joystick drag round the inner wall, taps that shoot the enemy, out through the opened door, and
// "Next Level".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

TEST(LevelPlaythrough, ScriptWinsPackOneLevelOneAndGoesOnToLevelTwo) {
    testing_support::TempDir docs;
    const std::string script = std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/level1_playthrough.txt";
    const auto [status, output] =
        testing_support::runCommand(std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --script " +
                                    script + " --data-dir " + docs.str());
    ASSERT_EQ(status, 0) << output;

    EXPECT_EQ(
        testing_support::analyticsEvents(docs / "analytics.log"),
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
