// Child runs: killed when stopped or left while they go on, always reaped, never waited for by a poll,
// and their output (with or without their error lines) in the file they were given.

#include "level_check/child_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "support/child_processes.h"
#include "support/temp_dir.h"

namespace custom {
namespace {

/// A run that never ends on its own.
std::unique_ptr<ChildRun> endless(const testing_support::TempDir& dir) {
    return std::make_unique<ChildRun>("/bin/sleep", std::vector<std::string>{"infinity"},
                                      (dir / "output.txt").string());
}

TEST(ChildRun, ARunStillGoingOnIsKilledAndReapedWhenStopped) {
    testing_support::TempDir dir;
    std::unique_ptr<ChildRun> run = endless(dir);
    ASSERT_TRUE(run->started());
    EXPECT_FALSE(run->poll()) << "a poll answers at once while the run goes on";
    run->stop();
    EXPECT_EQ(run->poll(), 128 + SIGKILL);
    EXPECT_EQ(run->wait(), 128 + SIGKILL);
    EXPECT_FALSE(testing_support::anyChildLeft());
}

TEST(ChildRun, ARunLeftBeforeItsEndIsKilledAndReaped) {
    testing_support::TempDir dir;
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<ChildRun> run = endless(dir);
        ASSERT_TRUE(run->started());
        EXPECT_FALSE(run->poll());
    }
    EXPECT_FALSE(testing_support::anyChildLeft());
}

TEST(ChildRun, ARunThatEndedOnItsOwnIsReapedAndKeepsItsStatus) {
    testing_support::TempDir dir;
    {
        // Never polled nor waited for: reaped however far it has come.
        ChildRun run("/bin/sh", {"-c", "exit 3"}, (dir / "unpolled.txt").string());
        ASSERT_TRUE(run.started());
    }
    EXPECT_FALSE(testing_support::anyChildLeft());
    ChildRun run("/bin/sh", {"-c", "exit 3"}, (dir / "output.txt").string());
    EXPECT_EQ(run.wait(), 3);
    run.stop();
    EXPECT_EQ(run.poll(), 3) << "a run that has ended is not stopped again";
    EXPECT_EQ(run.wait(), 3);
}

TEST(ChildRun, ItsErrorLinesGoWithItsOutputOrNowhere) {
    struct Case {
        ChildErrors errors;
        const char* output;
    };
    for (const Case& c :
         {Case{ChildErrors::withOutput, "out\nerr\n"}, Case{ChildErrors::discarded, "out\n"}}) {
        testing_support::TempDir dir;
        const std::string output = (dir / "output.txt").string();
        ChildRun run("/bin/sh", {"-c", "echo out; echo err >&2"}, output, c.errors);
        EXPECT_EQ(run.wait(), 0);
        EXPECT_EQ(readSmallFile(output), c.output);
    }
}

TEST(ChildRun, AProgramThatCannotStartSaysSo) {
    testing_support::TempDir dir;
    ChildRun run((dir / "no such program").string(), {}, (dir / "output.txt").string());
    EXPECT_FALSE(run.started());
    EXPECT_FALSE(run.poll());
    EXPECT_EQ(run.wait(), 127);
    run.stop();
    EXPECT_FALSE(testing_support::anyChildLeft());
}

}  // namespace
}  // namespace custom
