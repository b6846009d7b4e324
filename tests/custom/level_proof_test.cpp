// Proofs through the game's own executable: a small custom level proven on its seeds, the proof
// kept beside it for exactly that content, and its replay reaching the same end; a proof cancelled.

#include "level_check/level_proof.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "custom_fixture.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

/// pack 1 level 1 (one sentry) without a target time of its own.
std::string untimedLevelOne() {
    std::string text = custom_testing::shippedText("pack_1_level_1.level");
    const std::size_t at = text.find("targetTime 7\n");
    return text.replace(at, std::string("targetTime 7").size(), "targetTime 0");
}

void waitFor(const custom::LevelProof& proof) {
    for (int i = 0; i < 3000 && !proof.done(); ++i) {
        const double p = proof.progress();
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(LevelProof, ProvesASmallLevelAndItsReplayEndsTheSame) {
    TempDir dir;
    const fs::path level = dir / "one_sentry.level";
    const std::string text = untimedLevelOne();
    custom_testing::writeText(level, text);
    custom::LevelProof proof(level, {}, custom_testing::gameExecutable());
    waitFor(proof);
    ASSERT_TRUE(proof.done());
    const auto mark = proof.result();
    ASSERT_TRUE(mark) << proof.failure();
    EXPECT_DOUBLE_EQ(proof.progress(), 1);

    // The proof names the content, the seed and the time, and stands for this content only.
    const auto kept = custom::validProof(level, text);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->seed, mark->seed);
    EXPECT_DOUBLE_EQ(kept->seconds, mark->seconds);
    EXPECT_GT(kept->score, 0);
    EXPECT_EQ(custom::effectiveTargetTime(0, kept), static_cast<int>(std::ceil(mark->seconds)));
    EXPECT_EQ(custom::effectiveTargetTime(12, kept), 12);
    EXPECT_EQ(custom::effectiveTargetTime(0, std::nullopt), custom::DEFAULT_CUSTOM_TARGET_TIME);
    EXPECT_FALSE(custom::validProof(level, text + "# one more line\n"));

    // Played again from its recording, in a data folder holding the level, it ends with the same score.
    const fs::path data = dir / "replay";
    fs::create_directories(data / "levels");
    custom_testing::writeText(data / "levels" / "one_sentry.level", text);
    const auto replay = testing_support::runCommand(
        "timeout 120 " + custom_testing::gameExecutable() + " --headless --data-dir " +
        testing_support::shellQuoted(data.string()) + " --level 3 1 --script " +
        testing_support::shellQuoted(custom::proofPathFor(level).string()) + " 2>&1");
    ASSERT_EQ(replay.status, 0) << replay.output;
    double replayed = -1;
    for (const auto& row : testing_support::storedRows((data / "data.db").string()))
        if (row.field == "custom_level_score_one_sentry.level") replayed = std::stod(row.value);
    EXPECT_EQ(std::lround(replayed), std::lround(kept->score));

    // Any change to the level drops the mark; the editor's call drops the file.
    custom_testing::writeText(level, text + "\n");
    EXPECT_FALSE(custom::validProof(level, text + "\n"));
    custom::clearProof(level);
    EXPECT_FALSE(fs::exists(custom::proofPathFor(level)));
}

TEST(LevelProof, ABrokenLevelIsNotProvenAndACancelledProofStopsAtOnce) {
    TempDir dir;
    custom_testing::writeText(dir / "broken.level", "garbage\n");
    custom::LevelProof broken(dir / "broken.level", {}, custom_testing::gameExecutable());
    waitFor(broken);
    EXPECT_FALSE(broken.result());
    EXPECT_EQ(broken.failure(), "line 1: unknown entry \"garbage\"");

    custom_testing::writeText(dir / "big.level", custom_testing::shippedText("pack_2_level_9.level"));
    const auto begun = std::chrono::steady_clock::now();
    {
        custom::LevelProof proof(dir / "big.level", {}, custom_testing::gameExecutable());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        proof.cancel();
        waitFor(proof);
        EXPECT_FALSE(proof.result());
        EXPECT_EQ(proof.failure(), "the proof was cancelled");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
    EXPECT_FALSE(fs::exists(custom::proofPathFor(dir / "big.level")));
}

TEST(LevelProof, ProvesGivenTextAsTheLevelFileWhateverTheFileHolds) {
    // An editor's unsaved level: the file holds something else, which the proof never reads.
    TempDir dir;
    const fs::path level = dir / "edited.level";
    custom_testing::writeText(level, "garbage\n");
    const std::string text = untimedLevelOne();
    custom::LevelProof proof(level, text, {}, custom_testing::gameExecutable());
    waitFor(proof);
    ASSERT_TRUE(proof.result()) << proof.failure();
    EXPECT_TRUE(custom::validProof(level, text)) << "kept beside the file, for the text proven";
    EXPECT_FALSE(custom::validProof(level, "garbage\n"));
    EXPECT_EQ(testing_support::readFile(level), "garbage\n");

    custom::LevelProof broken(level, "garbage\n", {}, custom_testing::gameExecutable());
    waitFor(broken);
    EXPECT_FALSE(broken.result());
    EXPECT_EQ(broken.failure(), "line 1: unknown entry \"garbage\"");
}

}  // namespace
