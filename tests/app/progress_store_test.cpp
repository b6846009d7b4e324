/*
 * Tests the store that keeps the player's progress in an SQLite file, from single values to
 * batches and raises. A typical test opens a store in a temporary folder, saves through it, and
 * then reads the file by a separate connection, so that what the store believes and what the disk
 * holds are checked apart. Trouble is made for real: damaged bytes, a lock held by another
 * connection, a limit on file size, a pipe in the file's place. Console output is captured around
 * such steps, since one failure should give one line. Stores are often closed by a scope or a
 * reset before the file is examined.
 */
#include "app/progress_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "app/progress.h"
#include "support/file_size_limit.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace app {
// GoogleTest finds this by the argument's namespace, so it has to stand in app. The kind is
// printed with the value, since the number 42 and the text "42" would otherwise look the same in a
// failure.
void PrintTo(const DbValue& v, std::ostream* os) {
    if (v.isNumber())
        *os << "number " << v.asNumber();
    else
        *os << "text \"" << v.asText() << "\"";
}
}  // namespace app

namespace {

namespace fs = std::filesystem;
using app::DbValue;
using app::ProgressStore;
using app::ProgressStoreOptions;
using testing_support::execSql;
using testing_support::readFile;
using testing_support::StoredRow;
using testing_support::storedRows;
using testing_support::TempDir;

std::string dbPath(const TempDir& docs) {
    return docs.str() + "/data.db";
}

// Binary mode and an explicit length keep zero bytes and line ends as given; an existing file is
// cut to the new content.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on each run, so a failure can be repeated, and different
// seeds let the tests tell files apart.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Runs `body` with the console's error stream captured and returns what it printed.
std::string consoleOf(const std::function<void()>& body) {
    // GoogleTest allows one capture of stderr at a time, so the body must not call consoleOf
    // itself.
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

// Counts line ends, not pieces of text: a message that lacks its final newline is not counted.
long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Files in the folder other than the store itself: what a damaged store was set aside as.
std::vector<std::string> setAsideFiles(const TempDir& docs) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(docs.path())) {
        const std::string name = entry.path().filename().string();
        // Comparing rfind with position 0 is a test for the prefix. Journal files that were set
        // aside carry the same prefix and are listed too.
        if (name.rfind("data.db.broken-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives SQLite's own verdict on the file, "ok" when it finds nothing wrong, read through a
// connection opened as a reader.
std::string quickCheck(const std::string& path) {
    return testing_support::checkStore(path, testing_support::OpenAs::reader);
}

// ---------------------------------------------------------------------------------------------------
// Values, rows and statements

TEST(ProgressStore, ValuesComeBackWithTheTypeTheColumnGaveThem) {
    // The value handed in, the value a later run reads, and the text and type SQLite reports for
    // the row. They are listed apart because rounding and the column's type can change a value on
    // its way.
    struct Case {
        const char* key;
        DbValue saved;
        DbValue read;
        const char* storedText;
        const char* storedType;
    };
    // The INT column stores any number without loss of its whole value as an integer: 7.0 becomes
    // 7, while 2.5 stays real. Rounding comes first, so 12345678901234567 becomes
    // 12345678901235000 and is stored as an integer, and 0.1 + 0.2 becomes 0.3. Text that does not
    // read as a number stays text.
    const Case cases[] = {
        {"level_score_5", 5000, 5000, "5000", "integer"},
        {"level_score_6", 2.5, 2.5, "2.5", "real"},
        {"level_score_7", -3, -3, "-3", "integer"},
        // 15 and more significant digits are rounded to 14 on the way in.
        {"level_score_8", 1234567.891234567, 1234567.8912346, "1234567.8912346", "real"},
        {"global_score", 12345678901234567.0, 12345678901235000.0, "12345678901235000", "integer"},
        {"level_score_9", 0.1 + 0.2, 0.3, "0.3", "real"},
        {"music_on", "no", "no", "no", "text"},
        {"sfx_on", "yes", "yes", "yes", "text"},
        {"empty", "", "", "", "text"},
        // The affinity works on what is written, not on what the caller meant.
        {"text_that_reads_as_a_number", "42", 42, "42", "integer"},
        {"text_with_a_whole_fraction", "7.0", 7, "7", "integer"},
    };
    TempDir docs;
    {
        // The store is closed at the end of this scope, so the values below come from the file and
        // not from anything this object remembers.
        ProgressStore store(docs.str());
        for (const auto& c : cases) store.saveDbField(c.key, c.saved);
    }
    const auto rows = storedRows(dbPath(docs));
    // Without equal counts the loop would read past the end of rows. Each key is new, so row i
    // belongs to case i.
    ASSERT_EQ(rows.size(), std::size(cases));
    ProgressStore reopened(docs.str());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(rows[i], (StoredRow{c.key, c.storedText, c.storedType})) << c.key;
        // The default is a text that no case uses, so a row that is not found cannot pass for a
        // stored value.
        const DbValue back = reopened.readDbField(c.key, "<default>");
        EXPECT_EQ(back, c.read) << c.key;
        // Looks at the kind by itself: "42" goes in as text and must come back as a number.
        EXPECT_EQ(back.isNumber(), c.read.isNumber()) << c.key;
    }
}

TEST(ProgressStore, TheTableHasAnUntypedFieldAndAnIntegerValueColumn) {
    TempDir docs;
    { ProgressStore store(docs.str()); }
    // Uses SQLite directly, since the store offers no view of its table's definition.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath(docs).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'game';", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // SQLite keeps the definition as it was written. The untyped field column leaves keys
    // unconverted, and INT is what makes numbers of numeric text. The comparison stands before the
    // finalize, which ends the life of the returned text.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                 "CREATE TABLE game (field, value INT)");
    // The statement has to go first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(ProgressStore, SavingAKeyTwiceLeavesOneRowWithTheSecondValue) {
    TempDir docs;
    ProgressStore store(docs.str());
    store.saveDbField("cur_level", 3);
    store.saveDbField("cur_level_pack", 1);
    store.saveDbField("cur_level", 4);
    store.saveDbField("sfx_on", "yes");
    store.saveDbField("sfx_on", "no");
    // The rows stand in the order of the first saves, so a second save has to change its row in
    // place; deleting and inserting again would move cur_level to the end.
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"cur_level", "4", "integer"},
                                                                {"cur_level_pack", "1", "integer"},
                                                                {"sfx_on", "no", "text"}}));
    EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(4));
}

TEST(ProgressStore, EverySaveIsOnDiskAtOnce) {
    TempDir docs;
    ProgressStore store(docs.str());
    store.saveDbField("global_score", 10000);
    // Another connection sees it while the store is still open: nothing waits for a commit or a close.
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"global_score", "10000", "integer"}}));
}

TEST(ProgressStore, ARunOfReadsHoldsTheFileOnceUntilItEnds) {
    TempDir docs;
    ProgressStore store(docs.str());
    store.saveDbField("cur_level", 4);
    store.beginReads();
    EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(4));
    // A key without a row gives its default inside a run as well, and must not end the run early.
    EXPECT_EQ(store.readDbField("sfx_on", "yes"), DbValue("yes"));
    // The run's reads share one lock, held between them: another connection cannot write meanwhile.
    EXPECT_FALSE(execSql(dbPath(docs), "UPDATE game SET value = 7 WHERE field = 'cur_level';"));
    EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(4));
    store.endReads();
    // The same update as before now succeeds, which shows that ending the run let go of the file
    // and not merely that the statement was wrong.
    EXPECT_TRUE(execSql(dbPath(docs), "UPDATE game SET value = 7 WHERE field = 'cur_level';"));
    // The other connection's 7 is seen, so values read during the run are not served again after
    // it.
    EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(7));
    store.saveDbField("cur_level", 8);
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"cur_level", "8", "integer"}}));
}

TEST(ProgressStore, DuplicatedRowsWarnAndTheLastRowWins) {
    TempDir docs;
    // The rows for cur_level are 2, 5 and 3, with another key between them. The expected 3 is the
    // last in the table, so neither the first nor the greatest row would pass.
    ASSERT_TRUE(execSql(dbPath(docs),
                        "CREATE TABLE game (field, value INT);"
                        "INSERT INTO game VALUES ('cur_level', '2'), ('sfx_on', 'no'), ('cur_level', '5'),"
                        "('cur_level', '3');"));
    ProgressStore store(docs.str());
    // Starts with a value that is neither the default nor in the table, so a body that did not run
    // would be noticed.
    DbValue read = 0;
    const std::string out = consoleOf([&] { read = store.readDbField("cur_level", 1); });
    EXPECT_EQ(read, DbValue(3));
    EXPECT_EQ(out, "WARNING: Found more than 1 entry found for field = cur_level in DB\n");

    EXPECT_EQ(consoleOf([&] { EXPECT_EQ(store.readDbField("sfx_on", "yes"), DbValue("no")); }), "")
        << "one row: no warning";

    // A save over duplicates rewrites every one of them.
    store.saveDbField("cur_level", 9);
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"cur_level", "9", "integer"},
                                                                {"sfx_on", "no", "text"},
                                                                {"cur_level", "9", "integer"},
                                                                {"cur_level", "9", "integer"}}));
}

TEST(ProgressStore, AMissingKeyOrANullValueGivesTheDefault) {
    TempDir docs;
    // The row for "nothing" exists but holds NULL, which has to be treated as a missing row: the
    // read gives its default of 7.
    ASSERT_TRUE(execSql(dbPath(docs),
                        "CREATE TABLE game (field, value INT); INSERT INTO game VALUES ('nothing', NULL);"));
    ProgressStore store(docs.str());
    const std::string out = consoleOf([&] {
        EXPECT_EQ(store.readDbField("num_levels_previously_available", 10000), DbValue(10000));
        EXPECT_EQ(store.readDbField("user_first_game", "yes"), DbValue("yes"));
        EXPECT_EQ(store.readDbField("nothing", 7), DbValue(7));
        EXPECT_EQ(store.readDbField("level_score", 0), DbValue(0))
            << "no prefix matching: level_score_1 is another key";
    });
    EXPECT_EQ(out, "");
}

TEST(ProgressStore, KeysAndValuesAreBoundNeverPartOfTheStatement) {
    TempDir docs;
    ProgressStore store(docs.str());
    // Put into the statement as text, the quote would end the string and the rest would run as
    // SQL. The value does the same with both kinds of quote.
    const std::string key = "x'; DROP TABLE game; --";
    const std::string value = "it's \"quoted\" ; DELETE FROM game;";
    store.saveDbField("keep", 1);
    store.saveDbField(key, value);
    // The first save adds the row and the second finds it, so both ways of saving meet the awkward
    // key.
    store.saveDbField(key, value);
    EXPECT_EQ(store.readDbField(key, ""), DbValue(value));
    EXPECT_EQ(store.readDbField("keep", 0), DbValue(1));
    // One row for "keep" and one for the odd key. A third would mean that the second save had not
    // recognised the key.
    EXPECT_EQ(storedRows(dbPath(docs)).size(), 2u);
}

TEST(ProgressStore, TheEraseFlagStartsEveryValueFromItsDefault) {
    TempDir docs;
    {
        ProgressStore store(docs.str());
        store.saveDbField("max_level_unlocked", 12);
    }
    {
        // Opening without the flag keeps the 12, so the loss further down is due to the flag and
        // not to reopening.
        ProgressStore kept(docs.str());
        EXPECT_EQ(kept.readDbField("max_level_unlocked", 3), DbValue(12));
    }
    ProgressStoreOptions erase;
    erase.eraseAtStart = true;
    ProgressStore erased(docs.str(), erase);
    // The stored 12 is gone, so the caller's 3 is returned; the next check shows that the rows are
    // really deleted from the file.
    EXPECT_EQ(erased.readDbField("max_level_unlocked", 3), DbValue(3));
    EXPECT_TRUE(storedRows(dbPath(docs)).empty());
    erased.saveDbField("max_level_unlocked", 4);
    EXPECT_EQ(erased.readDbField("max_level_unlocked", 3), DbValue(4)) << "the table is there again";
}

TEST(ProgressStore, AClosedStoreIgnoresSavesAndReadsDefaults) {
    TempDir docs;
    ProgressStore store(docs.str());
    store.saveDbField("cur_level", 2);
    store.close();
    EXPECT_FALSE(store.isOpen());
    // One save to a key that is in the file and one to a new key: neither may reach it after
    // closing.
    store.saveDbField("cur_level", 8);
    store.saveDbField("new_key", 1);
    // The file still holds 2, but a closed store does not open it again and gives the default.
    EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(1));
    store.close();  // twice is fine
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"cur_level", "2", "integer"}}));
}

// ---------------------------------------------------------------------------------------------------
// Damaged files

// A real store file with enough rows to span several pages, as the damage cases start from it.
std::string realStoreBytes() {
    TempDir docs;
    {
        ProgressStore store(docs.str());
        // One thousand and a half per step mixes the stored types: 1000.5 for the first key is
        // real, 2001 for the second is an integer.
        for (int i = 1; i <= 400; ++i) store.saveDbField("level_score_" + std::to_string(i), i * 1000.5);
    }
    // Read after the scope above has closed the store, so the bytes are those of a finished file.
    return readFile(dbPath(docs));
}

// One way of spoiling a store. The function gets the bytes of a sound file by value and returns
// the bytes to write; the name becomes part of the test's name, so it has to consist of letters,
// digits or underscores.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

// Shows the case's name in GoogleTest's messages in place of the raw bytes of the object.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Pages count from 0, so page 2 covers bytes 8192 to 12287. The start and length are cut to the
// file's size: a page beyond the end changes nothing, and the length of the file stays as it was.
std::string zeroPage(std::string bytes, std::size_t page) {
    const std::size_t pageSize = 4096;
    const std::size_t from = std::min(bytes.size(), page * pageSize);
    const std::size_t length = std::min(bytes.size() - from, pageSize);
    return bytes.replace(from, length, length, '\0');
}

class DamagedStore : public testing::TestWithParam<Damage> {};

// Runs once for each kind of damage. The constructor has to notice the damage, move the file aside
// and open a new one; the rest follows the moved bytes, the console line and the new store.
TEST_P(DamagedStore, IsSetAsideWholeAndAFreshStoreStarts) {
    // Static, so the several hundred saves behind these bytes are done once for all cases run in
    // the same process.
    static const std::string real = realStoreBytes();
    // More than 16384 bytes means at least part of a fifth page, so page 2 lies in the middle and
    // a cut at 8315 bytes really shortens the file.
    ASSERT_GT(real.size(), 4u * 4096) << "the damage cases need a store of several pages";
    const std::string broken = GetParam().apply(real);

    TempDir docs;
    writeFile(dbPath(docs), broken);
    std::unique_ptr<ProgressStore> store;
    const std::string out = consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str()); });

    EXPECT_EQ(lineCount(out), 1) << out;
    EXPECT_NE(out.find(dbPath(docs)), std::string::npos) << out;
    // Damage costs the old progress but not the ability to save: the new store is a file in the
    // usual place, not one in memory.
    EXPECT_FALSE(store->inMemory());
    ASSERT_FALSE(store->setAsidePath().empty());
    EXPECT_NE(out.find(store->setAsidePath()), std::string::npos)
        << "the line says where the file went: " << out;
    EXPECT_EQ(readFile(store->setAsidePath()), broken) << "kept byte for byte";
    EXPECT_EQ(setAsideFiles(docs).size(), 1u);

    // The sound file had 1000.5 under this key, so the 0 shows that nothing was carried over from
    // the damaged one.
    EXPECT_EQ(store->readDbField("level_score_1", 0), DbValue(0)) << "a fresh store";
    store->saveDbField("level_score_1", 5000);
    EXPECT_EQ(store->readDbField("level_score_1", 0), DbValue(5000));
    // Closes the store, so the check below sees the file as the next run would find it.
    store.reset();
    EXPECT_EQ(quickCheck(dbPath(docs)), "ok");
    EXPECT_EQ(consoleOf([&] { ProgressStore again(docs.str()); }), "")
        << "the new store opens quietly next time";
}

// The kinds range from a file that is no database at all to one in which a single count is wrong.
// Some strike the header, where opening can already fail, and others strike later pages, which
// have to be looked at before they are noticed.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfDamage, DamagedStore,
    testing::Values(Damage{"RandomBytes", [](std::string) { return randomBytes(12288, 7); }},
                    Damage{"BadHeader",
                           [](std::string b) {
                               // The replacement is as long as the 16 bytes it covers, so nothing
                               // behind it moves and only the file's signature is wrong.
                               b.replace(0, 16, "Not a database!!");
                               return b;
                           }},
                    Damage{"TruncatedToHalf", [](std::string b) { return b.substr(0, b.size() / 2); }},
                    Damage{"TruncatedMidPage", [](std::string b) { return b.substr(0, 2 * 4096 + 123); }},
                    Damage{"TruncatedInsideTheHeader", [](std::string b) { return b.substr(0, 10); }},
                    Damage{"FirstPageZeroed", [](std::string b) { return zeroPage(std::move(b), 0); }},
                    Damage{"MiddlePageZeroed", [](std::string b) { return zeroPage(std::move(b), 2); }},
                    // Structurally readable, so only quick_check's report tells.
                    Damage{"FreeListCountWrong",
                           [](std::string b) {
                               // The free list's page count, big-endian at offset 36.
                               return b.replace(36, 4, std::string("\0\0\0\3", 4));
                           }},
                    Damage{"LastPageZeroed",
                           [](std::string b) {
                               // Pages count from 0, so a file of six pages, 24576 bytes, gives
                               // 24576 / 4096 - 1 = 5.
                               const std::size_t last = b.size() / 4096 - 1;
                               return zeroPage(std::move(b), last);
                           }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

// SQLite ties journal files to a store by name alone. Left in place, the old ones would be taken
// for the new store's; moved under other names, they would be lost to anyone trying to recover the
// damaged one.
TEST(ProgressStore, ADamagedStoreGoesAsideTogetherWithItsJournalFiles) {
    TempDir docs;
    // Each file gets its own seed and length, so a mix-up between them would show in the
    // comparisons.
    const std::string broken = randomBytes(8192, 11);
    const std::string journal = randomBytes(3000, 12);
    const std::string wal = randomBytes(4000, 13);
    const std::string shm = randomBytes(32768, 14);
    writeFile(dbPath(docs), broken);
    writeFile(dbPath(docs) + "-journal", journal);
    writeFile(dbPath(docs) + "-wal", wal);
    writeFile(dbPath(docs) + "-shm", shm);

    std::unique_ptr<ProgressStore> store;
    const std::string out = consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str()); });
    EXPECT_EQ(lineCount(out), 1) << out;
    const std::string aside = store->setAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readFile(aside), broken);
    // The suffixes follow the set-aside name, which keeps the files together as a store and its
    // journals.
    EXPECT_EQ(readFile(aside + "-journal"), journal);
    EXPECT_EQ(readFile(aside + "-wal"), wal);
    EXPECT_EQ(readFile(aside + "-shm"), shm);
    store->saveDbField("cur_level", 2);
    EXPECT_EQ(store->readDbField("cur_level", 1), DbValue(2));
    EXPECT_NE(readFile(dbPath(docs) + "-wal"), wal) << "the old write-ahead log is not next to the new store";
}

// Writes local time in the form 20270101-120000, the stamp used in set-aside names. The 15
// characters and the closing zero fit the buffer easily.
std::string stampIn(int secondsFromNow) {
    const std::time_t t = std::time(nullptr) + secondsFromNow;
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

TEST(ProgressStore, SettingAsideNeverOverwritesAnything) {
    TempDir docs;
    // Files already holding the names a set-aside would pick now or in the next seconds.
    std::vector<std::string> decoys;
    // Covers the current second and the next two, since the clock may move on between writing
    // these files and opening the store.
    for (int s = 0; s < 3; ++s) {
        const std::string name = dbPath(docs) + ".broken-" + stampIn(s);
        writeFile(name, "decoy");
        // Here the name ending in -2 is itself free, but the journal belonging to it is taken. A
        // search that looked only at the main name could settle on it and later overwrite this
        // file.
        writeFile(name + "-2-journal", "decoy");
        decoys.push_back(name);
        decoys.push_back(name + "-2-journal");
    }
    std::vector<std::string> asides;
    for (unsigned round = 0; round < 3; ++round) {
        // A different seed per round makes each set-aside file recognisable by its content.
        const std::string broken = randomBytes(5000, 100 + round);
        writeFile(dbPath(docs), broken);
        std::string out;
        {
            std::unique_ptr<ProgressStore> store;
            out = consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str()); });
            // The path is noted while the store exists; the store then closes, so that the next
            // round can put a new damaged file in its place.
            asides.push_back(store->setAsidePath());
        }
        EXPECT_EQ(lineCount(out), 1) << out;
        // Compared in the round itself, while the bytes that were written are at hand.
        EXPECT_EQ(readFile(asides.back()), broken);
    }
    for (const auto& d : decoys) EXPECT_EQ(readFile(d), "decoy") << d;
    // std::unique notices equal neighbours only, so the names are sorted first. It returns the end
    // when there was nothing to drop.
    std::sort(asides.begin(), asides.end());
    EXPECT_EQ(std::unique(asides.begin(), asides.end()), asides.end()) << "three damaged files, three names";
    for (const auto& a : asides) EXPECT_EQ(std::find(decoys.begin(), decoys.end(), a), decoys.end()) << a;
}

TEST(ProgressStore, AnEmptyFileIsANewStoreNotDamage) {
    TempDir docs;
    // To SQLite a file of zero bytes is a database without tables. Nothing would be gained by
    // setting it aside, so the store fills it without a console line.
    writeFile(dbPath(docs), "");
    const std::string out = consoleOf([&] {
        ProgressStore store(docs.str());
        store.saveDbField("cur_level", 2);
    });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(setAsideFiles(docs).empty());
    EXPECT_EQ(storedRows(dbPath(docs)).size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Files that cannot be used, which are not damage

TEST(ProgressStore, OnlyDamageCodesMeanADamagedFile) {
    // A code on the wrong side of this line is costly: a full disk or a lock taken for damage
    // would move a good store away.
    struct Case {
        int code;
        bool damaged;
    };
    // Extended codes carry their primary code in the low byte. SQLITE_CORRUPT_INDEX is 11 + 3 *
    // 256 = 779, and 779 & 255 gives 11, SQLITE_CORRUPT, so it counts as damage; the I/O and busy
    // variants stay with their own families.
    for (const Case c :
         {Case{SQLITE_CORRUPT, true}, Case{SQLITE_NOTADB, true}, Case{SQLITE_CORRUPT_INDEX, true},
          Case{SQLITE_CORRUPT_SEQUENCE, true}, Case{SQLITE_FULL, false}, Case{SQLITE_IOERR, false},
          Case{SQLITE_IOERR_SHORT_READ, false}, Case{SQLITE_IOERR_WRITE, false},
          Case{SQLITE_IOERR_FSYNC, false}, Case{SQLITE_BUSY, false}, Case{SQLITE_BUSY_RECOVERY, false},
          Case{SQLITE_LOCKED, false}, Case{SQLITE_CANTOPEN, false}, Case{SQLITE_READONLY, false},
          Case{SQLITE_PERM, false}, Case{SQLITE_NOMEM, false}, Case{SQLITE_ERROR, false},
          Case{SQLITE_OK, false}}) {
        EXPECT_EQ(app::meansDamagedFile(c.code), c.damaged)
            << sqlite3_errstr(c.code) << " (" << c.code << ")";
    }
}

// A folder the store cannot create its file in. As root a mode of 0500 does not stop writes, so there
// the folder is one below a regular file, which nobody can create.
std::string unwritableFolder(const TempDir& tmp) {
    if (::geteuid() != 0) {
        fs::create_directory(tmp / "locked");
        // Reading and entering stay allowed, so the folder can be looked into, but no file can be
        // created in it.
        fs::permissions(tmp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        return (tmp / "locked").string();
    }
    writeFile(tmp / "plain-file", "x");
    return (tmp / "plain-file" / "sub").string();
}

TEST(ProgressStore, AnUnwritableFolderKeepsTheRunsProgressInMemory) {
    TempDir tmp;
    const std::string folder = unwritableFolder(tmp);
    std::unique_ptr<ProgressStore> store;
    const std::string out = consoleOf([&] { store = std::make_unique<ProgressStore>(folder); });
    EXPECT_EQ(lineCount(out), 1) << out;
    // The line has to name the file that could not be used, so that the player can find the cause.
    EXPECT_NE(out.find(folder + "/data.db"), std::string::npos) << out;
    EXPECT_TRUE(store->inMemory());
    // A store in memory counts as open: callers go on saving and reading without a special case.
    EXPECT_TRUE(store->isOpen());
    EXPECT_TRUE(store->setAsidePath().empty());

    // The loss was reported at the opening; the reads and saves that follow have to be silent.
    const std::string later = consoleOf([&] {
        EXPECT_EQ(store->readDbField("cur_level", 1), DbValue(1));
        store->saveDbField("cur_level", 5);
        store->saveDbField("sfx_on", "no");
        EXPECT_EQ(store->readDbField("cur_level", 1), DbValue(5)) << "saves hold for the rest of the run";
        EXPECT_EQ(store->readDbField("sfx_on", "yes"), DbValue("no"));
    });
    EXPECT_EQ(later, "");
    EXPECT_FALSE(fs::exists(folder + "/data.db"));
}

TEST(ProgressStore, AStoreFileThatIsAFolderIsLeftAlone) {
    TempDir docs;
    // A folder in the file's place cannot be opened as a database, yet it is no damaged store, so
    // it must be neither renamed nor replaced.
    fs::create_directory(dbPath(docs));
    std::unique_ptr<ProgressStore> store;
    const std::string out = consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str()); });
    EXPECT_EQ(lineCount(out), 1) << out;
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(fs::is_directory(dbPath(docs)));
    EXPECT_TRUE(setAsideFiles(docs).empty());
}

// Another connection holding the file's exclusive lock, as a second copy of the game might.
class ExclusiveLock {
  public:
    // BEGIN EXCLUSIVE fails when another connection holds the file, so a test has to check
    // locked() before it relies on the lock.
    explicit ExclusiveLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        release();
        sqlite3_close(db_);
    }
    bool locked() const { return locked_; }
    // May be called more than once: the flag keeps the destructor from committing again after a
    // test has released the lock early. Nothing was written in the transaction, so the commit
    // leaves the file's content unchanged.
    void release() {
        if (locked_) sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
        locked_ = false;
    }

  private:
    sqlite3* db_ = nullptr;
    // True from a successful BEGIN until release, and so also the sign that a transaction is open.
    bool locked_ = false;
};

TEST(ProgressStore, AFileLockedForTooLongIsNotDamageAndIsNeverMoved) {
    TempDir docs;
    {
        ProgressStore store(docs.str());
        store.saveDbField("max_level_unlocked", 9);
    }
    // Taken before the lock, since a file locked exclusively may not be readable everywhere, and
    // before the second store has had any chance to touch it.
    const std::string before = readFile(dbPath(docs));
    ExclusiveLock lock(dbPath(docs));
    ASSERT_TRUE(lock.locked());

    ProgressStoreOptions shortWait;
    // A short wait keeps the test quick; the lock is held far longer than this, so the opening is
    // certain to run out of time.
    shortWait.busyTimeoutMs = 200;
    std::unique_ptr<ProgressStore> store;
    const std::string out =
        consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str(), shortWait); });
    EXPECT_EQ(lineCount(out), 1) << out;
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(store->setAsidePath().empty());
    EXPECT_TRUE(setAsideFiles(docs).empty());
    // Goes to memory only. The 4 must not appear in the file, which the last check proves by
    // reading 9.
    store->saveDbField("max_level_unlocked", 4);
    EXPECT_EQ(store->readDbField("max_level_unlocked", 3), DbValue(4));

    // Released before the store is closed: even with the file free again, closing must not write
    // the run's progress into it.
    lock.release();
    store.reset();
    EXPECT_EQ(readFile(dbPath(docs)), before) << "the locked file was neither moved nor written";
    EXPECT_EQ(ProgressStore(docs.str()).readDbField("max_level_unlocked", 3), DbValue(9));
}

TEST(ProgressStore, ABrieflyLockedFileIsWaitedFor) {
    TempDir docs;
    {
        ProgressStore store(docs.str());
        store.saveDbField("max_level_unlocked", 9);
    }
    // Held by pointer and released from the other thread while the constructor below is waiting.
    auto lock = std::make_unique<ExclusiveLock>(dbPath(docs));
    ASSERT_TRUE(lock->locked());
    std::thread releaser([&] {
        // Long enough for the opening to meet the lock, and meant to be shorter than the store's
        // default waiting time, which is used here.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        lock->release();
    });
    std::unique_ptr<ProgressStore> store;
    const std::string out = consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str()); });
    // Joined before the lock is destroyed at the end of the test, since the thread uses it.
    releaser.join();
    EXPECT_EQ(out, "");
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->readDbField("max_level_unlocked", 3), DbValue(9));
}

TEST(ProgressStore, ASaveThatFailsIsReportedOnceAndTheRunGoesOn) {
    TempDir docs;
    ProgressStoreOptions shortWait;
    // Each access that meets the lock waits this long before it fails, and several do so below.
    shortWait.busyTimeoutMs = 50;
    ProgressStore store(docs.str(), shortWait);
    store.saveDbField("cur_level", 2);
    ExclusiveLock lock(dbPath(docs));
    ASSERT_TRUE(lock.locked());
    // Two saves and a read fail here, but the player should be told once and not at each attempt.
    const std::string out = consoleOf([&] {
        store.saveDbField("cur_level", 3);
        store.saveDbField("cur_level", 4);
        EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(1)) << "an unreadable value takes its default";
    });
    EXPECT_EQ(lineCount(out), 1) << out;
    lock.release();
    EXPECT_TRUE(setAsideFiles(docs).empty());
    // The lock is gone, so this save reaches the file and the read gives its 5 in place of the
    // default.
    store.saveDbField("cur_level", 5);
    EXPECT_EQ(store.readDbField("cur_level", 1), DbValue(5)) << "saves work again once the lock is gone";
}

TEST(ProgressStore, AFullDiskFailsTheSavesWithOneLineAndDamagesNothing) {
    TempDir docs;
    ProgressStore store(docs.str());
    store.saveDbField("level_score_3", 100);
    const std::vector<StoredRow> before = storedRows(dbPath(docs));
    const std::string out = consoleOf([&] {
        // Room for the captured console line, not for the journal's first page.
        testing_support::FileSizeLimit full(1024);
        // The limit lasts until the end of the body, so both saves meet it: one to a key that has
        // a row and one to a new key.
        store.saveDbField("level_score_3", 9000);
        store.saveDbField("global_score", 19000);
    });
    EXPECT_EQ(lineCount(out), 1) << out;
    // The old 100 is still there and no row was added, so a save that fails halfway is undone as a
    // whole.
    EXPECT_EQ(storedRows(dbPath(docs)), before);
    EXPECT_EQ(quickCheck(dbPath(docs)), "ok");
    EXPECT_TRUE(setAsideFiles(docs).empty()) << "a full disk is not damage";
    // The limit ended with the body above, so the same call now has room. The file then has this
    // row and the one for level_score_3.
    store.saveDbField("global_score", 19000);
    EXPECT_EQ(storedRows(dbPath(docs)).size(), 2u) << "saves work again once there is room";
}

// ---------------------------------------------------------------------------------------------------
// Files that are not regular files

struct OddFile {
    const char* name;
    const char* file;  // which of the store's files it stands in for
    std::function<bool(const std::string&)> make;
    const char* kind;  // what the console line calls it
};

void PrintTo(const OddFile& f, std::ostream* os) {
    *os << f.name;
}

bool makeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

// Parameterised by the odd file; the test has the whole folder to itself apart from that file.
class NonRegularStoreFile : public testing::TestWithParam<OddFile> {};

// A pipe would block the opening forever and a device would pass for an endless file: the run keeps
// its progress in memory, says so once, and leaves the thing where and what it is.
TEST_P(NonRegularStoreFile, KeepsTheRunInMemoryAndIsLeftAlone) {
    TempDir docs;
    const std::string odd = docs.str() + "/" + GetParam().file;
    ASSERT_TRUE(GetParam().make(odd));
    // lstat looks at the name itself. For the link to a device, stat would describe the device and
    // miss a replaced link.
    struct stat before {};
    ASSERT_EQ(::lstat(odd.c_str(), &before), 0);

    std::unique_ptr<ProgressStore> store;
    const std::string out = consoleOf([&] { store = std::make_unique<ProgressStore>(docs.str()); });
    EXPECT_EQ(lineCount(out), 1) << out;
    // The line has to name the file at fault, which for the journal cases is not data.db.
    EXPECT_NE(out.find(odd), std::string::npos) << out;
    EXPECT_NE(out.find(GetParam().kind), std::string::npos) << out;
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(store->setAsidePath().empty());
    store->saveDbField("cur_level", 4);
    EXPECT_EQ(store->readDbField("cur_level", 1), DbValue(4)) << "saves hold for the rest of the run";
    // Closes the store first, so that the checks below also cover what closing might do to the
    // file.
    store.reset();

    struct stat after {};
    ASSERT_EQ(::lstat(odd.c_str(), &after), 0);
    // The mode holds the kind of file as well as its permissions; the inode would change if the
    // file had been removed and made again under the same name.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino) << "neither moved nor replaced";
    // Only the odd file is in the folder. In the journal cases this also shows that no data.db was
    // started beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(docs.path()), {}), 1) << "nothing else was created";
}

// The cases cover the store's own name and those of its journal files, because SQLite opens these
// by itself when it finds them.
INSTANTIATE_TEST_SUITE_P(
    PipesSocketsDevices, NonRegularStoreFile,
    testing::Values(OddFile{"PipeAsTheStore", "data.db", makeFifo, "named pipe"},
                    OddFile{"PipeAsTheJournal", "data.db-journal", makeFifo, "named pipe"},
                    OddFile{"PipeAsTheWriteAheadLog", "data.db-wal", makeFifo, "named pipe"},
                    OddFile{"SocketAsTheStore", "data.db",
                            [](const std::string& path) {
                                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                sockaddr_un addr{};
                                addr.sun_family = AF_UNIX;
                                // copy adds no closing zero. The structure starts out zeroed and
                                // the last byte is left alone, so the name stays terminated; a
                                // longer path would be cut.
                                path.copy(addr.sun_path, sizeof addr.sun_path - 1);
                                // It is bind that creates the file, so its result tells whether
                                // there is anything to test.
                                const bool bound =
                                    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
                                ::close(fd);  // the socket file stays
                                return bound;
                            },
                            "socket"},
                    // A link to a device is what an ordinary user can make; the store follows links.
                    OddFile{"LinkToADeviceAsTheStore", "data.db",
                            [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; },
                            "device"}),
    [](const testing::TestParamInfo<OddFile>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------------
// Batches

TEST(ProgressStore, ABatchReachesTheFileWholeWhenItEnds) {
    TempDir docs;
    ProgressStore store(docs.str());
    // Saved outside a batch and so committed at once; it is what another connection should see
    // while the batch is open.
    store.saveDbField("level_score_3", 100);
    store.beginBatch();
    store.saveDbField("level_score_3", 9000);
    store.beginBatch();  // nested: only the outermost batch commits
    store.saveDbField("global_score", 19000);
    store.endBatch();
    // The inner batch has ended but the outer one has not, so this save still belongs to it and
    // must not commit on its own.
    store.saveDbField("max_level_unlocked", 4);
    EXPECT_EQ(store.readDbField("global_score", 0), DbValue(19000)) << "the batch reads its own saves";
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"level_score_3", "100", "integer"}}))
        << "another connection sees nothing of an open batch";
    store.endBatch();
    // The first row was changed in place and the two new keys follow in the order of their saves.
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"level_score_3", "9000", "integer"},
                                                                {"global_score", "19000", "integer"},
                                                                {"max_level_unlocked", "4", "integer"}}));
    store.saveDbField("cur_level", 2);
    EXPECT_EQ(storedRows(dbPath(docs)).size(), 4u) << "after the batch each save commits on its own again";
}

// A batch whose commit runs behind: whatever uses the store next waits for it, so the file holds the
// batch before any later save, a read sees it, and closing leaves nothing unwritten.
TEST(ProgressStore, ABatchCommittedBehindIsOnTheFileBeforeTheStoreIsUsedAgain) {
    const std::vector<StoredRow> batch{{"level_score_3", "9000", "integer"},
                                       {"global_score", "19000", "integer"}};
    // Each entry is a first use of the store after the batch. They leave the expected rows as they
    // are: the repeated save writes the 19000 that the batch already holds, and the second batch
    // is empty.
    const std::vector<std::pair<const char*, std::function<void(ProgressStore&)>>> nextUses{
        {"waited for", [](ProgressStore& s) { s.finishWrites(); }},
        {"a read", [](ProgressStore& s) { EXPECT_EQ(s.readDbField("global_score", 0), DbValue(19000)); }},
        {"a save of the same key", [](ProgressStore& s) { s.saveDbField("global_score", 19000); }},
        {"another batch",
         [](ProgressStore& s) {
             // A second commit behind the first has to queue up after it, even with nothing in it.
             s.beginBatch();
             s.endBatch(true);
             s.finishWrites();
         }},
        {"closing", [](ProgressStore& s) { s.close(); }},
    };
    for (const auto& [name, use] : nextUses) {
        SCOPED_TRACE(name);
        TempDir docs;
        ProgressStore store(docs.str());
        store.beginBatch();
        store.saveDbField("level_score_3", 9000);
        store.saveDbField("global_score", 19000);
        // With true the call may return before the commit is done, so the file must not be read
        // until the store has been used again.
        store.endBatch(true);
        use(store);
        // The use above was enough to settle the commit; nothing else in the loop waits for it
        // before the file is read.
        EXPECT_FALSE(store.writesPending());
        EXPECT_EQ(storedRows(dbPath(docs)), batch);
        EXPECT_EQ(quickCheck(dbPath(docs)), "ok");
    }
}

TEST(ProgressStore, ABatchThatCannotBeWrittenLeavesTheFileAsItWas) {
    TempDir docs;
    ProgressStoreOptions shortWait;
    shortWait.busyTimeoutMs = 50;
    ProgressStore store(docs.str(), shortWait);
    store.saveDbField("level_score_3", 100);
    // The state both failed batches have to leave untouched: a single row with 100.
    const std::vector<StoredRow> before = storedRows(dbPath(docs));

    // Another connection holds the file, so the batch cannot start.
    std::string out = consoleOf([&] {
        ExclusiveLock lock(dbPath(docs));
        ASSERT_TRUE(lock.locked());
        // The batch cannot get the file within its 50 ms. From here on it has failed, and its
        // saves are held instead of written.
        store.beginBatch();
        store.saveDbField("level_score_3", 9000);
        lock.release();  // the next save could be written, but would be half a batch
        store.saveDbField("global_score", 19000);
        store.endBatch();
    });
    EXPECT_EQ(storedRows(dbPath(docs)), before);
    EXPECT_EQ(lineCount(out), 1) << out;

    // The disk fills up as the next batch starts, which writes the first one again.
    {
        // With a limit of one byte the journal cannot be written at all, so the second batch fails
        // at its start.
        testing_support::FileSizeLimit full(1);
        store.beginBatch();
        store.saveDbField("level_score_3", 9000);
    }
    // There is room again, but the batch has already failed, so this save is held with it and the
    // file stays as it was even after endBatch.
    store.saveDbField("global_score", 19000);
    store.endBatch();
    EXPECT_EQ(storedRows(dbPath(docs)), before);

    EXPECT_EQ(quickCheck(dbPath(docs)), "ok");
    // An ordinary save outside a batch is what brings the held saves back. They go first, so
    // level_score_3 changes from 100 to 9000, global_score is added and cur_level comes last.
    store.saveDbField("cur_level", 2);
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"level_score_3", "9000", "integer"},
                                                                {"global_score", "19000", "integer"},
                                                                {"cur_level", "2", "integer"}}))
        << "the next save writes the failed batches again with it";
}

// A level completion's batch fails at its commit on a full disk; "Next Level" is then saved once
// there is room again. The file must never hold the later save without the batch before it (the
// current level beyond the open ones, the win and its bonus gone): the batch is written again whole
// in the next save's transaction, and so is a batch that failed while the disk was still full. A
// commit that ran behind fails the same, and is reported when the next save waits for it.
class FailedBatch : public testing::TestWithParam<bool> {};

TEST_P(FailedBatch, IsWrittenAgainWholeInsideTheNextSave) {
    const bool commitBehind = GetParam();
    TempDir docs;
    ProgressStore store(docs.str());
    store.saveDbField("max_level_unlocked", 1);
    const std::vector<StoredRow> before = storedRows(dbPath(docs));
    const std::string full = consoleOf([&] {
        testing_support::FileSizeLimit noRoom(1024);
        store.beginBatch();
        store.saveDbField("level_score_1", 14404.5);
        store.saveDbField("global_score", 24404.5);
        store.saveDbField("max_level_unlocked", 2);
        store.endBatch(commitBehind);  // the journal cannot grow: the commit fails
        // A save after the failed batch, still without room. It must not overtake the batch, so it
        // is held behind it; with a commit behind, this is also where the failure is noticed,
        // inside the capture.
        store.saveDbField("user_hasnt_won", "no");
    });
    // The failed batch and the failed save after it share one line.
    EXPECT_EQ(lineCount(full), 1) << full;
    EXPECT_EQ(storedRows(dbPath(docs)), before);
    EXPECT_EQ(quickCheck(dbPath(docs)), "ok");

    const std::string room = consoleOf([&] { store.saveDbField("cur_level", 2); });
    // The held saves come in their original order and before the new one. max_level_unlocked
    // already had a row, so it keeps the first place and goes from 1 to 2.
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"max_level_unlocked", "2", "integer"},
                                                                {"level_score_1", "14404.5", "real"},
                                                                {"global_score", "24404.5", "real"},
                                                                {"user_hasnt_won", "no", "text"},
                                                                {"cur_level", "2", "integer"}}));
    EXPECT_EQ(lineCount(room), 1) << "one line says the progress is saved again: " << room;
    EXPECT_NE(room.find("saved now"), std::string::npos) << room;

    // A batch that fails after recovering is reported again, and also written again.
    const std::string again = consoleOf([&] {
        testing_support::FileSizeLimit noRoom(1024);
        store.beginBatch();
        store.saveDbField("level_score_2", 9000);
        store.endBatch(commitBehind);
        // Makes a commit that runs behind meet the limit. Without the wait it might run after the
        // limit has ended, and succeed.
        store.finishWrites();  // while the disk is still full
    });
    EXPECT_EQ(lineCount(again), 1) << again;
    // This time the recovery comes with a batch instead of a single save, and has to carry the
    // held one along as well.
    store.beginBatch();
    store.saveDbField("cur_level", 3);
    store.endBatch(commitBehind);
    store.finishWrites();
    // The five rows from before and level_score_2. cur_level changed from 2 to 3 in its own row.
    EXPECT_EQ(storedRows(dbPath(docs)).size(), 6u);
    EXPECT_EQ(store.readDbField("level_score_2", 0), DbValue(9000));
}

INSTANTIATE_TEST_SUITE_P(CommittedAtOnceOrBehind, FailedBatch, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Gives readable test names in place of the numbers GoogleTest would
                             // use.
                             return std::string(info.param ? "Behind" : "AtOnce");
                         });

// Two games on one folder each raise a level's best and the global score that counts it against what
// the file holds inside the save's transaction, in either order: the higher best stays, the global
// score gains only what the best gained, and an unlocked count's bonus comes once, with its rise.
TEST(ProgressStore, RaisesKeepTheHigherBestAndCountOnlyWhatTheyGained) {
    for (const bool betterFirst : {true, false}) {
        SCOPED_TRACE(betterFirst ? "the better run saves first" : "the worse run saves first");
        TempDir docs;
        // Both connections stay open on one file throughout, so each must look at the file again
        // and not rely on what it read earlier.
        ProgressStore a(docs.str()), b(docs.str());
        a.saveDbField("global_score", 5000);  // level 2's best
        a.saveDbField("level_score_2", 5000);
        a.saveDbField("max_level_unlocked", 1);
        ProgressStore& first = betterFirst ? a : b;
        ProgressStore& second = betterFirst ? b : a;
        // The fractions .75 and .5 are exact in binary, so the sums below can be compared for
        // equality.
        const double firstTotal = betterFirst ? 14404.75 : 8797.5;
        const double secondTotal = betterFirst ? 8797.5 : 14404.75;
        // A level completion's saves, from what each run read at its start (best 0, global score
        // 5000, one level open), before the other saved anything.
        struct Completion {
            // What each raise reports back: whether the stored value rose, the value now stored
            // and the total that goes with it.
            app::DbRaised best, bonus, unlock;
        };
        const auto complete = [](ProgressStore& store, double total) {
            store.beginBatch();
            Completion c;
            // The three raises share a batch, so each sees what the one before it changed. The
            // bonus depends on the level not being open yet, so it has to come before the unlocked
            // count is raised.
            c.best = store.raiseDbField(app::bestScoreRaise(1, 1, total, 0, 5000));
            c.bonus = store.raiseDbField(app::unlockBonusRaise(1, 2, 1, c.best.total));
            c.unlock = store.raiseDbField(app::unlockedCountRaise(1, 2, 1));
            store.endBatch();
            return c;
        };

        const Completion one = complete(first, firstTotal);
        EXPECT_TRUE(one.best.rose);
        // The stored best was 0, so the whole result is gained: 5000 + 14404.75 = 19404.75 for the
        // better run, or 13797.5 for the worse. The bonus then adds 10000.
        EXPECT_EQ(one.best.total, 5000 + firstTotal);
        EXPECT_TRUE(one.bonus.rose);
        EXPECT_EQ(one.bonus.total, 15000 + firstTotal);
        EXPECT_TRUE(one.unlock.rose);

        const Completion two = complete(second, secondTotal);
        // A worse second run changes nothing. A better one replaces 8797.5 by 14404.75 and adds
        // just the difference, 5607.25, to the global score: 23797.5 + 5607.25 = 29404.75.
        EXPECT_EQ(two.best.rose, !betterFirst);
        // Holds in both orders: a run that did not raise the best is told the higher one from the
        // file, not its own.
        EXPECT_EQ(two.best.value, 14404.75);
        EXPECT_FALSE(two.bonus.rose) << "the level is open already: no second bonus";
        EXPECT_FALSE(two.unlock.rose);
        EXPECT_EQ(two.unlock.value, 2);
        EXPECT_EQ(two.bonus.total, 5000 + 14404.75 + 10000) << "the run takes what the file holds";

        // Read through the first connection, whichever run saved last, so it must see the other's
        // writes too.
        EXPECT_EQ(a.readDbField("level_score_1", 0), DbValue(14404.75));
        EXPECT_EQ(a.readDbField("global_score", 0), DbValue(5000 + 14404.75 + 10000));
        EXPECT_EQ(a.readDbField("max_level_unlocked", 0), DbValue(2));
    }
}

// A raise that failed on a full disk reads the file anew when it is written again: what another game
// stored meanwhile still counts, and the run's own result is the held one until then.
TEST(ProgressStore, AFailedRaiseIsWorkedOutAgainWhenItIsWritten) {
    TempDir docs;
    ProgressStore a(docs.str()), b(docs.str());
    // Asks for a best of 9000 under level_score_1, counted into global_score, from a run that read
    // 0 for both.
    const app::DbRaise best{"level_score_1", 9000, 0, "global_score", 0, 1, 0};
    app::DbRaised held;
    const std::string out = consoleOf([&] {
        testing_support::FileSizeLimit noRoom(1024);
        // The result is kept outside the body, since a failed raise still has to give the run
        // numbers to go on with.
        held = a.raiseDbField(best);
    });
    EXPECT_EQ(lineCount(out), 1) << out;
    EXPECT_TRUE(held.rose);
    EXPECT_EQ(held.total, 9000) << "worked out on the held numbers";
    EXPECT_TRUE(storedRows(dbPath(docs)).empty());
    // The second game has room and stores 12000, so the file no longer matches what the first game
    // assumed when its raise failed.
    b.raiseDbField({"level_score_1", 12000, 0, "global_score", 0, 1, 0});
    // This save writes the held raise first. Its console line is captured and dropped, as the
    // numbers are what matters here.
    consoleOf([&] { a.saveDbField("cur_level", 2); });
    // 9000 is no longer a rise over 12000, so neither value moves. Writing the held numbers as
    // they were would have put 9000 over the better result in both rows.
    EXPECT_EQ(a.readDbField("level_score_1", 0), DbValue(12000));
    EXPECT_EQ(a.readDbField("global_score", 0), DbValue(12000));
}

// Room came back but the player quit without saving anything more: closing tries once more.
TEST(ProgressStore, ClosingWritesTheSavesThatFailed) {
    TempDir docs;
    {
        ProgressStore store(docs.str());
        store.saveDbField("max_level_unlocked", 1);
        consoleOf([&] {
            testing_support::FileSizeLimit noRoom(1024);
            store.beginBatch();
            store.saveDbField("level_score_1", 14404.5);
            store.saveDbField("max_level_unlocked", 2);
            store.endBatch();
        });
        // Only the row from before the batch is there, so the rows found at the end must have been
        // written by closing.
        EXPECT_EQ(storedRows(dbPath(docs)).size(), 1u);
        // The limit is gone by now. Closing by hand, inside a capture, keeps the line about the
        // recovery out of the test's output.
        consoleOf([&] { store.close(); });
    }
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"max_level_unlocked", "2", "integer"},
                                                                {"level_score_1", "14404.5", "real"}}));
}

// The counterpart of the test above: a batch that ended and failed is written at closing, but one
// still open is incomplete, and half a level's result must not reach the file.
TEST(ProgressStore, ClosingInsideABatchWritesNoneOfIt) {
    TempDir docs;
    {
        ProgressStore store(docs.str());
        store.saveDbField("level_score_3", 100);
        store.beginBatch();
        store.saveDbField("level_score_3", 9000);
        store.saveDbField("global_score", 19000);
        store.close();
        // Ending the batch on a closed store has to do nothing, since the game may reach this call
        // after the store was closed.
        store.endBatch();
    }
    // The value from before the batch is back, and global_score has no row.
    EXPECT_EQ(storedRows(dbPath(docs)), (std::vector<StoredRow>{{"level_score_3", "100", "integer"}}));
}

}  // namespace
