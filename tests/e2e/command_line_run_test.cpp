// Runs the real game executable headless, as a player's script or a CI job would.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error together
};

RunResult runGame(const std::string& args) {
    const std::string cmd = std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt " + args + " 2>&1";
    RunResult result;
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) result.output += buf.data();
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(GameRun, HeadlessTenFramesOnAnEmptyFolderLeavesTheTwoRows) {
    TempDir docs;
    const RunResult r = runGame("--headless --frames 10 --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(
        testing_support::storedRows(docs.str() + "/data.db"),
        (std::vector<testing_support::StoredRow>{{"num_levels_previously_available", "24", "integer"},
                                                 {"num_levels_previously_available_2", "10", "integer"}}));
}

TEST(GameRun, RandomBytesInTheStoreGiveOneLineAndAFreshStore) {
    TempDir docs;
    {
        std::ofstream f(docs / "data.db", std::ios::binary);
        for (int i = 0; i < 5000; ++i) f.put(static_cast<char>((i * 2654435761u) >> 13));
    }
    const RunResult r = runGame("--headless --frames 10 --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("data.db"), std::string::npos) << r.output;
    EXPECT_EQ(testing_support::storedRows(docs.str() + "/data.db").size(), 2u);
    bool keptAside = false;
    for (const auto& e : std::filesystem::directory_iterator(docs.path()))
        keptAside |= e.path().filename().string().rfind("data.db.broken", 0) == 0;
    EXPECT_TRUE(keptAside);
}

TEST(GameRun, ScriptTakesScreenshotsAndQuits) {
    TempDir docs;
    writeFile(docs / "play.txt",
              "# tap the screen, then look\n"
              "2 touch 0 began 240 160\n"
              "3 touch 0 ended 240 160\n"
              "5 screenshot " +
                  (docs / "shot.png").string() +
                  "\n"
                  "8 quit\n");
    const RunResult r =
        runGame("--headless --data-dir " + docs.str() + " --script " + (docs / "play.txt").string() +
                " --screenshot " + (docs / "last.png").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(docs / "shot.png"));
    EXPECT_TRUE(std::filesystem::exists(docs / "last.png"));
}

TEST(GameRun, MalformedScriptStopsBeforeTheRunWithOneMessage) {
    TempDir docs;
    writeFile(docs / "bad.txt", "1 touch 0 began 10 10\n2 touch 0 sideways 10 10\n");
    const RunResult r = runGame("--headless --frames 5 --data-dir " + docs.str() + " --script " +
                                (docs / "bad.txt").string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("bad.txt"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(docs / "data.db")) << "the run never started";
}

TEST(GameRun, HelpListsTheOptions) {
    const RunResult r = runGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--data-dir", "--assets", "--headless", "--frames", "--script", "--screenshot"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(GameRun, DumpLevelDescribesPackOneLevelOne) {
    const RunResult r = runGame("--dump-level 1 1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"side\": \"right\""), std::string::npos) << r.output.substr(0, 400);
}

}  // namespace
