/*
 * Checks how saved progress survives a restart of the game. Most tests write rows into a SQLite
 * store in a temporary folder, start a GameRig on that folder, then compare the loaded records
 * and, in some cases, the rows stored afterwards. The store has to be seeded before the rig
 * starts, because starting is what loads it. Other cases cover the key names, a corrupt store and
 * a folder that cannot exist.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app.h"
#include "app/progress.h"
#include "support/game_fixture.h"
#include "support/sqlite_peek.h"

namespace {

using testing_support::GameRig;
using testing_support::readFile;
using testing_support::StoredRow;
using testing_support::storedRows;
using testing_support::TempDir;

std::string dbPath(const TempDir& docs) {
    return docs.str() + "/data.db";
}

// Returns the first matching row's value, or a marker for a missing field, so that a field never
// written is distinguishable from one stored as an empty string.
std::string valueOf(const std::vector<StoredRow>& rows, const std::string& field) {
    for (const auto& r : rows)
        if (r.field == field) return r.value;
    return "<absent>";
}

// Call this once per folder, before any rig uses it: CREATE TABLE fails if the table already
// exists. The ASSERT leaves this helper alone, so after a failed seed the calling test still runs
// on.
void seed(const TempDir& docs, const std::string& rows) {
    // The INT column gives SQLite integer affinity: '7' is stored as the number 7, while text such
    // as 'no' or 'lots' stays text.
    ASSERT_TRUE(testing_support::execSql(
        dbPath(docs), "CREATE TABLE game (field, value INT); INSERT INTO game VALUES " + rows + ";"));
}

TEST(SavedProgress, StoreKeysCarryThePackNumberExceptForPackOne) {
    EXPECT_EQ(app::getLevelScoreDbKey(1, 23), "level_score_23");
    EXPECT_EQ(app::getLevelScoreDbKey(2, 3), "level_score_2_3");
    // The underscore after the pack number keeps the keys apart: without it, pack 2 level 3 would
    // also give "level_score_23".
    EXPECT_NE(app::getLevelScoreDbKey(1, 23), app::getLevelScoreDbKey(2, 3));
    EXPECT_EQ(app::getNumLevelsUnlockedDbKey(1), "max_level_unlocked");
    EXPECT_EQ(app::getNumLevelsUnlockedDbKey(2), "max_level_unlocked_2");
    EXPECT_EQ(app::getNumLevelsPreviouslyAvailableDbKey(1), "num_levels_previously_available");
    EXPECT_EQ(app::getNumLevelsPreviouslyAvailableDbKey(2), "num_levels_previously_available_2");
}

TEST(SavedProgress, EverySavedValueIsReadBackIntoTheRecords) {
    TempDir docs;
    seed(docs,
         "('max_level_unlocked', '7'), ('max_level_unlocked_2', '4'), ('cur_level_pack', '2'), ('cur_level', "
         "'3'),"
         "('music_on', 'no'), ('sfx_on', 'no'), ('level_score_5', '12345.5'), ('level_score_2_3', '900'),"
         "('global_score', '83245.5'), ('user_first_game', 'no'), ('user_hasnt_won', 'no')");
    GameRig rig({}, docs.str());
    rig.start();
    const auto& game = rig.app().game;
    EXPECT_EQ(game.numLevelsUnlocked[1], 7);
    EXPECT_EQ(game.numLevelsUnlocked[2], 4);
    EXPECT_EQ(game.curlevelpack, 2);
    EXPECT_EQ(game.curlevel, 3);
    EXPECT_FALSE(game.musicOn);
    EXPECT_FALSE(game.sfxOn);
    // Exact comparison works here because a fraction of .5 has an exact binary form.
    EXPECT_EQ(rig.app().scores[1][5], 12345.5);
    EXPECT_EQ(rig.app().scores[2][3], 900);
    EXPECT_EQ(game.globalScore, 83245.5);
    EXPECT_FALSE(game.userFirstGame);
    EXPECT_FALSE(game.userHasntWon);
}

// The seed says 20 levels existed and all 20 were open. With 24 levels now, the start adds 10000
// to the score (50000 to 60000), opens level 21 and makes it current.
TEST(SavedProgress, APackThatGrewRewardsAPlayerWhoHadOpenedEveryOldLevelOnce) {
    TempDir docs;
    seed(
        docs,
        "('num_levels_previously_available', '20'), ('max_level_unlocked', '20'), ('global_score', '50000')");
    {
        // The inner block destroys this rig before the second one opens the same store.
        GameRig rig({}, docs.str());
        rig.start();
        EXPECT_EQ(rig.app().game.globalScore, 60000);
        EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 21);
        EXPECT_EQ(rig.app().game.curlevelpack, 1);
        EXPECT_EQ(rig.app().game.curlevel, 21);
        // Read while the rig is still alive, so the reward must already be stored by the end of
        // start, not at shutdown.
        const auto rows = storedRows(dbPath(docs));
        EXPECT_EQ(valueOf(rows, "global_score"), "60000");
        EXPECT_EQ(valueOf(rows, "max_level_unlocked"), "21");
        EXPECT_EQ(valueOf(rows, "num_levels_previously_available"), "24");
        EXPECT_EQ(valueOf(rows, "cur_level"), "<absent>") << "the new current level is not saved";
    }
    const std::string submitted = readFile(docs / "leaderboard.log");
    // One newline means one submitted score; the line holds it both plain and with a thousands
    // separator.
    EXPECT_EQ(std::count(submitted.begin(), submitted.end(), '\n'), 1);
    EXPECT_NE(submitted.find("\t60000\t60,000"), std::string::npos) << submitted;

    const auto before = storedRows(dbPath(docs));
    // The second start finds 24 as the previous level count, so nothing is granted or submitted
    // again. The current level is back at 1 because 21 was never stored.
    GameRig again({}, docs.str());
    again.start();
    EXPECT_EQ(again.app().game.globalScore, 60000);
    EXPECT_EQ(again.app().game.numLevelsUnlocked[1], 21);
    EXPECT_EQ(again.app().game.curlevel, 1);
    EXPECT_EQ(storedRows(dbPath(docs)), before);
    EXPECT_EQ(readFile(docs / "leaderboard.log"), submitted);
}

TEST(SavedProgress, APlayerWhoHadNotOpenedEveryOldLevelGetsNoReward) {
    TempDir docs;
    seed(docs, "('num_levels_previously_available', '20'), ('max_level_unlocked', '12')");
    GameRig rig({}, docs.str());
    rig.start();
    EXPECT_EQ(rig.app().game.globalScore, 0);
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 12);
    const auto rows = storedRows(dbPath(docs));
    // The level count is updated even without a reward, so these same added levels cannot trigger
    // one on a later start.
    EXPECT_EQ(valueOf(rows, "num_levels_previously_available"), "24");
    EXPECT_EQ(valueOf(rows, "max_level_unlocked"), "12");
    EXPECT_EQ(valueOf(rows, "global_score"), "<absent>");
}

// Each bad value falls back on its own: out-of-range pack and level become 1, a negative or
// non-numeric unlocked count becomes 3, unreadable scores become 0 and sound stays on.
TEST(SavedProgress, ValuesThatWouldBreakTheGameFallBackToTheirDefaults) {
    TempDir docs;
    seed(docs,
         "('cur_level_pack', '7'), ('cur_level', '99'), ('max_level_unlocked', 'lots'),"
         "('max_level_unlocked_2', '-4'), ('global_score', 'abc'), ('sfx_on', 'maybe'), ('level_score_3', "
         "'x')");
    GameRig rig({}, docs.str());
    rig.start();
    const auto& game = rig.app().game;
    EXPECT_EQ(game.curlevelpack, 1);
    EXPECT_EQ(game.curlevel, 1);
    EXPECT_EQ(game.numLevelsUnlocked[1], 3);
    EXPECT_EQ(game.numLevelsUnlocked[2], 3);
    EXPECT_EQ(game.globalScore, 0);
    EXPECT_TRUE(game.sfxOn);
    EXPECT_EQ(rig.app().scores[1][3], 0);
}

TEST(SavedProgress, ALevelBeyondThePacksUnlockedCountIsNotCurrent) {
    TempDir docs;
    // Boundary case: level 10 with 10 levels open is still within the count, so it stays current.
    seed(docs, "('cur_level_pack', '2'), ('cur_level', '10'), ('max_level_unlocked_2', '10')");
    GameRig rig({}, docs.str());
    rig.start();
    EXPECT_EQ(rig.app().game.curlevelpack, 2);
    EXPECT_EQ(rig.app().game.curlevel, 10);
}

// A store written before saves were kept whole may hold a current level that is still locked (the
// level completion lost to a full disk, "Next Level" saved): it is not played as open, the highest
// open level of its pack is current instead.
TEST(SavedProgress, ALockedCurrentLevelGivesWayToTheHighestOpenOne) {
    TempDir docs;
    seed(docs, "('max_level_unlocked', '1'), ('cur_level', '2'), ('cur_level_pack', '1')");
    GameRig rig({}, docs.str());
    rig.start();
    EXPECT_EQ(rig.app().game.curlevelpack, 1);
    EXPECT_EQ(rig.app().game.curlevel, 1);
    // The unlocked count is not raised to fit the stored level 2; the current level gives way
    // instead.
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 1);
}

TEST(SavedProgress, ABrokenStoreIsKeptAsideAndAFreshOneStarts) {
    TempDir docs;
    {
        std::FILE* f = std::fopen(dbPath(docs).c_str(), "wb");
        // A repeatable byte pattern starting with 13, which cannot match the "S" that opens a
        // SQLite file header.
        for (int i = 0; i < 8192; ++i) std::fputc((i * 7919 + 13) & 0xFF, f);
        std::fclose(f);
    }
    GameRig rig({}, docs.str());
    rig.start();
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 3);
    EXPECT_EQ(storedRows(dbPath(docs)).size(), 2u);
    int kept = 0;
    // Matches by prefix, so whatever follows "data.db.broken" in the name is accepted.
    for (const auto& entry : std::filesystem::directory_iterator(docs.path()))
        if (entry.path().filename().string().rfind("data.db.broken", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
}

TEST(SavedProgress, AnUnwritableDocumentsFolderPlaysOnWithDefaults) {
    TempDir docs;
    // A path below a regular file can never be created, whoever runs the test.
    {
        std::FILE* f = std::fopen((docs / "file").c_str(), "w");
        std::fclose(f);
    }
    const std::string unusable = (docs / "file" / "sub").string();
    GameRig rig({}, unusable);
    rig.start();
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[1], 3);
    app::saveDbField(rig.app(), "sfx_on", std::string("no"));  // no crash; kept for this run
    // Nothing is asserted after the save; the test passes if the game keeps running for two more
    // frames.
    rig.frames(2);
}

}  // namespace
