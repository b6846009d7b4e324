// The store read on a thread of its own, begun before start-up: it changes no file until start-up
// begins, and its console lines come out where start-up takes it, in the order they would have had.

#include "app/progress_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/app.h"
#include "app/startup.h"
#include "screens/scenes.h"
#include "support/game_fixture.h"
#include "support/sqlite_peek.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRig;
using testing_support::StoredRow;
using testing_support::storedRows;
using testing_support::TempDir;

std::string dbPath(const TempDir& docs) {
    return docs.str() + "/data.db";
}

// ASSERT_TRUE returns from this helper alone: after a failure the calling test still runs on.
// Values are given as quoted text and the INT column turns numeric text into numbers.
void seed(const TempDir& docs, const std::string& rows) {
    ASSERT_TRUE(testing_support::execSql(
        dbPath(docs), "CREATE TABLE game (field, value INT); INSERT INTO game VALUES " + rows + ";"));
}

// Sorted because a directory is listed in no fixed order, and the lists are compared before and
// after.
std::vector<std::string> filesIn(const TempDir& docs) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(docs.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProgressReading, OneNeverTakenLeavesEveryFileAsItWasAndSaysNothing) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
    };
    // Each state is one that an ordinary opening could answer by changing the folder: creating a
    // store or its table, setting a damaged file aside, dealing with a journal, or saving a
    // reward.
    const Case cases[] = {
        {"no store yet", [](const TempDir&) {}},
        {"a damaged store",
         [](const TempDir& docs) {
             std::ofstream(dbPath(docs), std::ios::binary) << std::string(4096, 'x');
         }},
        {"a journal beside the store",
         [](const TempDir& docs) {
             seed(docs, "('global_score', '5')");
             std::ofstream(dbPath(docs) + "-journal", std::ios::binary) << std::string(512, '\0');
         }},
        {"a store kept with a write-ahead log",
         [](const TempDir& docs) {
             // With a write-ahead log even a connection that only reads can create the -wal and
             // -shm files, which the comparison of file names would show.
             ASSERT_TRUE(testing_support::execSql(
                 dbPath(docs), "PRAGMA journal_mode = WAL; CREATE TABLE game (field, value INT);"));
         }},
        {"a reward due",
         [](const TempDir& docs) {
             seed(docs, "('num_levels_previously_available', '20'), ('max_level_unlocked', '20')");
         }},
        {"a store without the table", [](const TempDir& docs) {
             ASSERT_TRUE(testing_support::execSql(dbPath(docs), "CREATE TABLE other (a);"));
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir docs;
        c.prepare(docs);
        // Taken after prepare, so the files that the preparation itself leaves behind count as the
        // starting state.
        const std::vector<std::string> files = filesIn(docs);
        const std::string bytes = testing_support::readFile(dbPath(docs));
        testing::internal::CaptureStderr();
        {
            // The inner scope ends the reading before the console capture is closed and the folder
            // is looked at, so whatever its thread did has happened by then.
            app::ProgressReading reading(app::progressReadingPlan(docs.str(), {}));
        }  // the game never started: the reading gives up and its thread ends here
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(filesIn(docs), files);
        EXPECT_EQ(testing_support::readFile(dbPath(docs)), bytes);
    }
}

TEST(ProgressReading, ItsLinesComeOutAtStartUpAmongTheLeaderboardsAsTheyWereMet) {
    TempDir docs;
    // The reward's score goes to a leaderboard log that cannot be written (a folder under its name),
    // between a warning about a key read before the reward and one about a key read after it.
    seed(docs,
         "('num_levels_previously_available', '20'), ('max_level_unlocked', '20'), ('global_score', '7'),"
         "('global_score', '50000'), ('user_first_game', 'no'), ('user_first_game', 'no')");
    // A folder under the log's name makes opening it for writing fail, even for root, which file
    // permissions would not do.
    fs::create_directories(docs / "leaderboard.log");
    testing::internal::CaptureStderr();
    // Begun before the rig exists, so the warnings arise ahead of start-up and have to be held
    // until it takes the reading.
    auto reading = app::startReadingProgress(docs.str(), {});
    GameRig rig({}, docs.str());
    app::startUp(rig.app(), {testing_support::levelsDir(), screens::defineScenes, reading});
    const std::string console = testing::internal::GetCapturedStderr();

    // Searching for the position of each text, not only its presence, is what lets the order be
    // compared below.
    const std::size_t before = console.find("more than 1 entry found for field = global_score");
    const std::size_t leaderboard = console.find("Cannot write " + (docs / "leaderboard.log").string());
    const std::size_t after = console.find("more than 1 entry found for field = user_first_game");
    ASSERT_NE(before, std::string::npos) << console;
    ASSERT_NE(leaderboard, std::string::npos) << console;
    ASSERT_NE(after, std::string::npos) << console;
    EXPECT_LT(before, leaderboard);
    EXPECT_LT(leaderboard, after);
    // Two warnings and one failed log: each line comes out once, not both when it was read and
    // when it was taken.
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 3) << console;
    // The last of the duplicated rows counts, so the score starts from 50000, not 7, and the
    // reward adds 10000. The same reward raises the unlocked levels from 20 to 21.
    EXPECT_EQ(rig.app().game.globalScore, 60000);
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 21);
    EXPECT_FALSE(rig.app().game.userFirstGame);
}

TEST(ProgressReading, OneBegunForAnotherFolderIsGivenUpAndStartUpReadsItsOwn) {
    TempDir elsewhere;
    TempDir docs;
    seed(docs, "('global_score', '1234')");
    // This reading is for an empty folder, while the rig plays in docs. Taking it by mistake would
    // give a global score other than the 1234 stored there.
    auto reading = app::startReadingProgress(elsewhere.str(), {});
    GameRig rig({}, docs.str());
    app::startUp(rig.app(), {testing_support::levelsDir(), screens::defineScenes, reading});
    EXPECT_EQ(rig.app().game.globalScore, 1234);
    // Giving up the reading must not leave a new store in the folder it was meant for.
    EXPECT_TRUE(filesIn(elsewhere).empty());
    // Saving through the game and then reading the file by another connection shows that the open
    // store belongs to docs and can be written.
    app::saveDbField(rig.app(), "sfx_on", std::string("no"));
    bool saved = false;
    for (const StoredRow& row : storedRows(dbPath(docs)))
        saved = saved || (row.field == "sfx_on" && row.value == "no");
    EXPECT_TRUE(saved) << "the store taken is the game's own";
}

}  // namespace
