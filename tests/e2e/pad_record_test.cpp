// Pad lines through the game's own command line: a script's lines for several pads, plugged in and
// unplugged, are recorded by --record as the same lines, so a two-pad run plays again as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(PadRecord, LinesOfEveryPadAreRecordedAsTheyWerePlayed) {
    TempDir docs;
    const std::string lines =
        "5 pad 1 added\n"
        "6 pad a down\n"
        "6 pad 1 start down\n"
        "7 pad 1 leftx -0.5\n"
        "8 pad 2 dpup up\n"
        "9 pad 1 removed\n";
    { std::ofstream(docs / "in.txt") << lines << "12 quit\n"; }
    const auto run = testing_support::runCommand(
        std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --headless --script " + (docs / "in.txt").string() +
        " --record " + (docs / "out.txt").string() + " --data-dir " + docs.str() + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string recorded = testing_support::readFile(docs / "out.txt");
    EXPECT_NE(recorded.find(lines), std::string::npos) << recorded;
}

}  // namespace
