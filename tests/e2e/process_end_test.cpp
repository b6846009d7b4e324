// How the game's process ends after a player's quit: a release build ends at once once the durable
// part is done, a sanitizer build through every destructor. Either way what the run wrote is whole on
// disk when the process is gone: the store's rows committed and the store closed, the analytics and
// leaderboard logs, the font memo a first start makes, and what it printed.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/analytics_events.h"
#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Each line of a log, checking that the file holds whole lines only (it ends with a newline).
std::vector<std::string> wholeLines(const std::filesystem::path& log) {
    const std::string text = testing_support::readFile(log);
    EXPECT_FALSE(text.empty()) << log;
    EXPECT_EQ(text.back(), '\n') << log << " ends inside a line";
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A first-ever start (empty data and cache folders) wins pack 1 level 1 by its script, goes on to
// level 2 and quits there: the script's last line.
TEST(ProcessEnd, AWinAndAQuitLeaveTheStoreTheLogsAndTheFontMemoWhole) {
    TempDir docs;
    const std::string script = std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/level1_playthrough.txt";
    const auto [status, output] = testing_support::runCommand(
        "XDG_CACHE_HOME=" + (docs / "cache").string() + " timeout 120 " + DUNEBOLT_BINARY_DIR +
        "/dunebolt --headless --measure --script " + script + " --data-dir " + docs.str());
    ASSERT_EQ(status, 0) << output;
    // Printed before the process ended, through a pipe (fully buffered), so written out at the end.
    EXPECT_NE(output.find("measure shutdown "), std::string::npos) << output;

    const std::string store = docs.str() + "/data.db";
    EXPECT_EQ(testing_support::checkStore(store, testing_support::OpenAs::reader, true), "ok");
    for (const char* left : {"data.db-journal", "data.db-wal"})
        EXPECT_FALSE(std::filesystem::exists(docs / left)) << left << " left: the store was not closed";
    double best = 0, global = 0;
    std::string current;
    for (const auto& row : testing_support::storedRows(store)) {
        if (row.field == "level_score_1") best = std::stod(row.value);
        if (row.field == "global_score") global = std::stod(row.value);
        if (row.field == "cur_level") current = row.value;
    }
    EXPECT_GT(best, 5000);
    EXPECT_EQ(global, best);
    EXPECT_EQ(current, "2");

    wholeLines(docs / "analytics.log");
    EXPECT_EQ(
        testing_support::analyticsEvents(docs / "analytics.log"),
        (std::vector<std::string>{"Level 1 in level pack 1 started", "Level 1 in level pack 1 completed",
                                  "Level 2 in level pack 1 started"}));
    // One submission: ms, the global score as a whole number, its display text.
    const std::vector<std::string> submitted = wholeLines(docs / "leaderboard.log");
    ASSERT_EQ(submitted.size(), 1u);
    std::istringstream fields(submitted[0]);
    long long ms = 0, score = 0;
    fields >> ms >> score;
    EXPECT_EQ(score, std::llround(global)) << submitted[0];

    // The fonts this first start looked up are remembered for the next one: the menu's once its first
    // frame is out, and by the end those first asked for later (the level's intro line).
    const std::string memo = testing_support::readFile(docs / "cache/dunebolt/font-paths");
    EXPECT_NE(memo.find("\tHelvetica-Bold\t"), std::string::npos) << "the level's font is not remembered:\n"
                                                                  << memo;
}

}  // namespace
