// --level, --autoplay and --dump-level with pack 3: the N-th custom level in name order, a broken one
// refused in one line with its first reason and status 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "custom_fixture.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Stderr is merged into the output, so the exact comparisons below cover both streams. `args` goes
// in unquoted so that the shell splits it into separate options, and the timeout ends a run that
// hangs.
testing_support::CommandResult run(const testing_support::TempDir& data, const std::string& args) {
    return testing_support::runCommand("timeout 120 " + custom_testing::gameExecutable() +
                                       " --headless --data-dir " + testing_support::shellQuoted(data.str()) +
                                       " " + args + " 2>&1");
}

TEST(CustomCommandLine, AddressesTheNthLevelAndRefusesABrokenOneWithItsReason) {
    testing_support::TempDir data;
    fs::create_directories(data / "levels");
    // The prefixes fix the name order: a_fine is level 1 and b_broken is level 2.
    custom_testing::writeText(data / "levels" / "a_fine.level",
                              custom_testing::shippedText("pack_1_level_4.level"));
    custom_testing::writeText(data / "levels" / "b_broken.level", "diagramWidth 48\nfoo 1\n");
    const std::string refusal =
        "ERROR: Custom level b_broken cannot be played: line 2: unknown entry \"foo\"\n";
    for (const char* option : {"--level 3 2 --frames 5", "--autoplay 3 2 --frames 5", "--dump-level 3 2"}) {
        const auto result = run(data, option);
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_EQ(result.output, refusal) << option;
    }
    // With two files in the folder, 3 is the first number past the end.
    const auto missing = run(data, "--level 3 3 --frames 5");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.output, "ERROR: There is no custom level 3\n");

    const auto dump = run(data, "--dump-level 3 1");
    EXPECT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find("\"diagramWidth\": 48"), std::string::npos);
    const auto autoplay = run(data, "--autoplay 3 1");
    EXPECT_EQ(autoplay.status, 0) << autoplay.output;
    // The match includes the column padding: pack 3, level 1, then the result.
    EXPECT_NE(autoplay.output.find("   3     1 won"), std::string::npos) << autoplay.output;
}

}  // namespace
