// The automatic player through the game's own command line: a run recorded with --record and played
// again with --script ends the same way, with the same store and the same analytics and leaderboard
// lines, so the player did nothing a finger could not.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

int runGame(const std::string& args, std::string& output) {
    const std::string cmd = std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt " + args + " 2>&1";
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) output += buf.data();
    const int raw = ::pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The shots column of the run's table line ("pack level won time/target lives shots ..."); -1 without
// a won line.
int shotsInTable(const std::string& out) {
    const auto at = out.find(" won ");
    if (at == std::string::npos) return -1;
    std::istringstream line(out.substr(at + 5));
    std::string time;
    int lives = 0, shots = -1;
    line >> time >> lives >> shots;
    return shots;
}

TEST(AutoplayRecord, ARecordedRunPlayedAgainEndsTheSameWithTheSameStoreAndLogs) {
    struct Case {
        const char* level;
        const char* seed;
    };
    for (const Case c : {Case{"1 1", "1"}, Case{"2 1", "2"}}) {
        TempDir played, replayed;
        const std::string recording = (played / "run.txt").string();
        std::string out;
        const int status = runGame(std::string("--headless --autoplay ") + c.level + " --seed " + c.seed +
                                       " --record " + recording + " --data-dir " + played.str(),
                                   out);
        // Both levels are won with shots fired, so the replay has taps to reproduce and a score
        // (accuracy included) to match.
        ASSERT_EQ(status, 0) << out;
        EXPECT_GE(shotsInTable(out), 1) << out;
        const std::string script = testing_support::readFile(recording);
        EXPECT_NE(script.find(" touch 1 began "), std::string::npos) << c.level;
        EXPECT_NE(script.find(" touch 2 ended "), std::string::npos) << c.level;
        EXPECT_NE(script.find(" quit"), std::string::npos) << c.level;

        std::string again;
        ASSERT_EQ(runGame(std::string("--headless --level ") + c.level + " --script " + recording +
                              " --data-dir " + replayed.str(),
                          again),
                  0)
            << again;
        EXPECT_EQ(testing_support::storedRows(played.str() + "/data.db"),
                  testing_support::storedRows(replayed.str() + "/data.db"))
            << c.level;
        const std::string analytics = testing_support::readFile(played / "analytics.log");
        EXPECT_NE(analytics.find("started"), std::string::npos) << c.level;
        EXPECT_EQ(analytics, testing_support::readFile(replayed / "analytics.log")) << c.level;
        EXPECT_EQ(testing_support::readFile(played / "leaderboard.log"),
                  testing_support::readFile(replayed / "leaderboard.log"))
            << c.level;
        EXPECT_NE(analytics.find("completed"), std::string::npos) << c.level;
    }
}

TEST(AutoplayRecord, TheExitStatusSaysHowTheLevelEnded) {
    TempDir docs;
    std::string out;
    const int status = runGame("--headless --autoplay 1 1 --data-dir " + docs.str(), out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("   1     1 won "), std::string::npos) << out;
    // Stopped by --frames before the level's end (on its loading screen, or in play): neither won nor
    // lost, and the table line says so.
    for (const char* frames : {"10", "200"}) {
        std::string cut;
        EXPECT_EQ(
            runGame("--headless --autoplay 1 1 --frames " + std::string(frames) + " --data-dir " + docs.str(),
                    cut),
            5)
            << cut;
        EXPECT_NE(cut.find("   1     1 cut "), std::string::npos) << cut;
    }
    std::string bad;
    EXPECT_EQ(runGame("--headless --autoplay 3 1 --data-dir " + docs.str(), bad), 2) << bad;
    EXPECT_EQ(runGame("--headless --autoplay all --record x.txt --data-dir " + docs.str(), bad), 2) << bad;
}

}  // namespace
