// The game executable, headless, played through pack 1 level 1 by committed input scripts: Start,
// round the inner wall (a joystick drag, or the driving keys), shots at the enemy (taps, or mouse
// clicks while a key still drives), out through the opened door, and "Next Level".

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

std::string scriptPath(const char* file) {
    return std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/" + file;
}

class LevelPlaythrough : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelPlaythrough, ScriptWinsPackOneLevelOneAndGoesOnToLevelTwo) {
    testing_support::TempDir docs;
    const std::string script = scriptPath(GetParam());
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

INSTANTIATE_TEST_SUITE_P(TouchAndKeyboard, LevelPlaythrough,
                         ::testing::Values("level1_playthrough.txt", "level1_keyboard_mouse.txt"));

// The keyboard script plays as a desktop player does: no touch but the mouse (touch 0), no hardware
// key, and a click that fires while a driving key is down.
TEST(LevelPlaythroughScript, TheKeyboardScriptClicksWhileADrivingKeyIsHeld) {
    std::ifstream in(scriptPath("level1_keyboard_mouse.txt"));
    std::vector<std::string> held;
    int clicksWhileDriving = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, verb, what, phase;
        words >> frame >> verb >> what >> phase;
        if (frame.empty() || frame[0] == '#') continue;
        if (verb == "key") {
            EXPECT_NE(std::string("WASD").find(what), std::string::npos) << line;
            if (phase == "down") held.push_back(what);
            if (phase == "up") std::erase(held, what);
        } else if (verb == "touch") {
            EXPECT_EQ(what, "0") << "the mouse only: " << line;
            if (phase == "ended" && !held.empty()) ++clicksWhileDriving;
        }
    }
    EXPECT_GE(clicksWhileDriving, 1);
}

}  // namespace
