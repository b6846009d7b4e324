// Levels won through the game executable, headless, with one device alone: pack 1 level 2 with the
// keyboard (driving keys, the aim keys' reticle, Space) and pack 1 level 3 with a gamepad (the sticks
// and A), each from a committed script with no line of another device.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

struct DeviceRun {
    const char* script;
    int level;
    const char* verb;  ///< the one kind of script line it may hold besides quit
};

class DeviceOnlyWin : public ::testing::TestWithParam<DeviceRun> {};

TEST_P(DeviceOnlyWin, TheScriptWinsTheLevelWithItsDeviceAlone) {
    const DeviceRun& run = GetParam();
    const std::string script = std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/" + run.script;
    std::ifstream in(script);
    std::set<std::string> verbs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, verb;
        words >> frame >> verb;
        if (frame.empty() || frame[0] == '#' || verb == "quit") continue;
        verbs.insert(verb);
    }
    EXPECT_EQ(verbs, std::set<std::string>{run.verb});

    testing_support::TempDir docs;
    const auto [status, output] = testing_support::runCommand(
        std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --level 1 " + std::to_string(run.level) +
        " --script " + script + " --data-dir " + docs.str() + " 2>&1");
    ASSERT_EQ(status, 0) << output;
    const std::string level = "Level " + std::to_string(run.level) + " in level pack 1 ";
    const auto events = testing_support::analyticsEvents(docs / "analytics.log");
    ASSERT_GE(events.size(), 2u) << output;
    EXPECT_EQ(events[0], level + "started");
    EXPECT_EQ(events[1], level + "completed");
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceOnlyWin,
                         ::testing::Values(DeviceRun{"level2_keyboard_only.txt", 2, "key"},
                                           DeviceRun{"level3_pad_only.txt", 3, "pad"}),
                         [](const auto& info) { return std::string(info.param.verb); });

}  // namespace
