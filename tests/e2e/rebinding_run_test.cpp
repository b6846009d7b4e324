// Rebinding end to end, through the game executable, headless: fire bound to K in the Options
// screen by a script, the game started again, and pack 1 level 1 won with the keyboard alone firing
// with K; a damaged stored table gives one line and the default controls.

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

testing_support::CommandResult play(const testing_support::TempDir& docs, const std::string& script) {
    return testing_support::runCommand(std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --script " +
                                       scriptPath(script.c_str()) + " --data-dir " + docs.str() + " 2>&1");
}

std::string stored(const testing_support::TempDir& docs, const std::string& key) {
    for (const auto& row : testing_support::storedRows(docs.str() + "/data.db"))
        if (row.field == key) return row.value;
    return "";
}

const std::vector<std::string> WON{"Level 1 in level pack 1 started", "Level 1 in level pack 1 completed",
                                   "Level 2 in level pack 1 started"};

TEST(Rebinding, FireBoundToKInTheOptionsScreenWinsALevelFiringWithKAfterARestart) {
    testing_support::TempDir docs;
    const auto bound = play(docs, "options_bind_fire_k.txt");
    ASSERT_EQ(bound.status, 0) << bound.output;
    EXPECT_NE(stored(docs, "bindings_player_1").find("fire\tK\t"), std::string::npos)
        << stored(docs, "bindings_player_1");

    const auto won = play(docs, "level1_keys_fire_k.txt");
    ASSERT_EQ(won.status, 0) << won.output;
    EXPECT_EQ(testing_support::analyticsEvents(docs / "analytics.log"), WON) << won.output;

    // The same keys without the rebinding: K fires nothing and the level is lost.
    testing_support::TempDir fresh;
    const auto lost = play(fresh, "level1_keys_fire_k.txt");
    ASSERT_EQ(lost.status, 0) << lost.output;
    const auto events = testing_support::analyticsEvents(fresh / "analytics.log");
    EXPECT_NE(std::find(events.begin(), events.end(), "Level 1 in level pack 1 failed"), events.end());
}

TEST(Rebinding, TheKeyboardScriptUsesTheKeyboardAlone) {
    std::ifstream in(scriptPath("level1_keys_fire_k.txt"));
    int keys = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, verb;
        words >> frame >> verb;
        if (frame.empty() || frame[0] == '#' || verb == "quit") continue;
        EXPECT_EQ(verb, "key") << line;
        keys += verb == "key";
    }
    EXPECT_GT(keys, 20);
}

TEST(Rebinding, ADamagedTableGivesOneLineAndTheDefaultControls) {
    testing_support::TempDir docs;
    const auto first = play(docs, "options_bind_fire_k.txt");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(testing_support::execSql(
        docs.str() + "/data.db",
        "UPDATE game SET value = 'fire\tNoSuchKey' WHERE field = 'bindings_player_1'"));
    // The keyboard-and-mouse script drives with W A S D: the defaults are back.
    const auto run = play(docs, "level1_keyboard_mouse.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    int mentions = 0;
    for (std::string line; std::getline(lines, line);)
        mentions += line.find("bindings_player_1") != std::string::npos;
    EXPECT_EQ(mentions, 1) << run.output;
    EXPECT_EQ(testing_support::analyticsEvents(docs / "analytics.log"), WON) << run.output;
}

}  // namespace
