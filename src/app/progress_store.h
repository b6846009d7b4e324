#pragma once
// The progress store: one SQLite file "data.db" holding the table `game` of (field, value) rows.
// Every save is one statement that commits on its own, except inside a batch: the saves that belong
// together (one level completion, the start-up reward) commit as one transaction, so a crash leaves
// the file as it was before them or with all of them. Reads give numbers back as numbers through the
// value column's integer affinity.
//
// A batch may commit behind the caller (endBatch(true)): its statements run at once, and its commit,
// which waits for the disk, runs on a thread of its own while the game goes on. Every later use of
// the store, its closing and finishWrites() wait for that commit first, so writes keep their order
// and nothing is left unwritten at exit.
//
// A save that fails is not forgotten: the run's records keep what the player saw, and every save not
// yet on the file (a failed batch whole, with what failed after it) is written again, in its order,
// inside the next save's transaction, so the file only ever holds a state the player saw saved.
//
// Numbers that only grow (a level's best, an unlocked count) are raised, never overwritten, and the
// global score that counts them is raised by what they gain, reading the file inside the save's
// transaction: two games saving on one folder each add their own gains, and neither loses the other's.
//
// A damaged file is moved aside (never deleted) and a new store started; a folder or file that cannot
// be used (unwritable, locked for too long, I/O error, or a folder, pipe, socket or device under the
// store's name or its journal's) is left untouched and the run keeps its progress in memory. Either way one
// console line says what happened and the game carries on.

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/db_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace app {

struct ProgressStoreOptions {
    /// Drop the table before creating it, so every value starts from its default.
    bool eraseAtStart = false;
    /// How long a statement waits for another connection's lock before giving up, milliseconds.
    int busyTimeoutMs = 2000;
    /// Keep the console lines instead of printing them, until `takeHeldConsoleLines`: for a store
    /// opened on a thread that must not print.
    bool holdConsoleLines = false;
    /// Asked, on the opening thread, before the opening first changes a file (creates the store or
    /// its table, plays a journal back, empties the table, moves a damaged store aside); it may wait.
    /// False leaves every file as it is and the store closed. Empty: the files may change.
    std::function<bool()> mayChangeFiles;
};

/// Raises a number that only grows and the total that counts it: a level's best and the global score
/// (each unit of the rise adds one to the total), or an unlocked count and its bonus (a rise adds the
/// bonus once). The held numbers are this run's own, for where the store holds none or cannot be read.
/// A raise that does not save its number only adds to the total while the stored number is below
/// `value`: an unlock bonus, saved before the unlock that a later save of the same batch raises.
struct DbRaise {
    std::string key;
    double value = 0;         ///< what the number under `key` is raised to when it beats it
    double heldValue = 0;     ///< this run's number under `key`
    std::string totalKey;     ///< the total that counts the number; empty: none
    double heldTotal = 0;     ///< this run's total
    double totalPerRise = 0;  ///< what each unit of the rise adds to the total
    double totalBonus = 0;    ///< what a rise adds to the total once
    bool savesValue = true;   ///< false: the number under `key` is left to a later save
};

/// What a raise left: whether the number rose, and the number and the total it then stands at.
struct DbRaised {
    bool rose = false;
    double value = 0;
    double total = 0;
};

/// Whether `candidate` is above `stored` by more than the store's rounding: numbers are kept as
/// 14-significant-digit text, so a number read back may lie half a unit of that digit below the same
/// number computed now, and it must be beaten by more than a whole unit.
bool beatsStoredNumber(double candidate, double stored);

/// `raise` worked out on its held numbers alone, as without a store.
DbRaised raiseHeld(const DbRaise& raise);

/// True for the SQLite result codes (primary or extended) that mean the file itself is damaged or is
/// not a database. Full disks, I/O errors, locks and refused opens are not damage.
bool meansDamagedFile(int sqliteResultCode);

class ProgressStore {
  public:
    /// The store's file name inside the documents folder.
    static constexpr const char* FILE_NAME = "data.db";

    /// Opens (creating when missing) `folder`/data.db and its table. Never fails: see the file comment.
    explicit ProgressStore(const std::string& folder, ProgressStoreOptions options = {});
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    /// Stores `value` under `key`: inserted when the key is new, otherwise every row of the key is
    /// updated. Numbers are written as their %.14g text. Does nothing once closed.
    void saveDbField(const std::string& key, const DbValue& value);
    /// Raises the number under `key` as `raise` says, in the open batch or in a transaction of its own,
    /// and gives what it left. A number that is missing or not a number counts as the held one. When
    /// the save fails (or the store is closed), the result is worked out on the held numbers.
    DbRaised raiseDbField(const DbRaise& raise);
    /// The value stored under `key` (number or text by its stored type), or `fallback` when there is
    /// none. A key held by several rows prints a warning and gives the last row's value.
    DbValue readDbField(const std::string& key, const DbValue& fallback);

    /// Starts a batch: the saves until the matching endBatch() reach the file together or not at all.
    /// Batches nest; only the outermost one commits. A save that fails inside a batch gives up the
    /// whole batch (its other saves are not written), so the file never holds part of it; the batch is
    /// written again whole with the next save.
    void beginBatch();
    /// Ends a batch. `commitBehind`: the outermost batch's commit runs on a thread of its own, and
    /// its outcome (a failure's console line, what is written again) is taken by finishWrites() or
    /// the next use of the store.
    void endBatch(bool commitBehind = false);
    /// Waits for a commit running behind (see endBatch) and takes its outcome. Does nothing when
    /// none runs.
    void finishWrites();
    /// Whether a commit runs behind (or has finished without its outcome taken yet).
    bool writesPending() const { return pendingCommit_.valid(); }

    /// Starts a run of reads that take the file's lock once, not each (start-up reads some fifty
    /// values), and see it as it is at the first of them. Ends with endReads(); not inside a batch,
    /// and no batch may begin before it ends.
    void beginReads();
    void endReads();

    /// Closes the connection; later saves do nothing and reads give their fallback. Saves that failed
    /// are tried once more first, unless a batch is open (it reaches the file whole or not at all, so
    /// none of them is written). Idempotent.
    void close();

    bool isOpen() const { return db_ != nullptr; }
    /// True when the file could not be used and this run's progress lives in memory only.
    bool inMemory() const { return inMemory_; }
    /// The store file's full path (folder/data.db), also when the store is in memory.
    const std::string& path() const { return path_; }
    /// Where a damaged file was moved at opening; empty when nothing was moved.
    const std::string& setAsidePath() const { return setAsidePath_; }
    /// Whether the opening stopped short because `mayChangeFiles` said no.
    bool givenUp() const { return givenUp_; }

    /// The console lines held so far (`holdConsoleLines`), in the order they came.
    const std::string& heldConsoleLines() const { return held_; }
    /// Hands over the held lines, unprinted; from then on every line is printed when it comes.
    std::string takeHeldConsoleLines();

    /// Whether a connection may be opened on one thread and used on another, one at a time (SQLite
    /// built thread-safe).
    static bool connectionsMayChangeThreads();

  private:
    struct Statements;
    struct Failure;
    struct Saved {
        std::string key;
        DbValue value;
    };
    /// One save as it is written again: a value overwrites, a raise reads the file anew.
    using Change = std::variant<Saved, DbRaise>;

    DbRaised change(const Change& change);
    int apply(const Change& change, DbRaised& outcome);
    int applyRaise(const DbRaise& raise, DbRaised& outcome);
    int applyUnsaved(DbRaised& lastOutcome);
    bool writeUnsaved(DbRaised& lastOutcome);
    int write(const std::string& key, const DbValue& value);
    int readNumber(const std::string& key, double& number);
    int readLast(const std::string& key, std::optional<DbValue>& last);
    bool batchLive() const;
    void failed(const char* what, int rc);
    void committed(int rc);
    void saved();

    Failure openAt(const std::string& location);
    void closeConnection();
    void openInMemory();
    std::string moveAside(std::string& error);
    void reportFailure(const char* what, int rc);
    bool mayChangeFiles();
    void giveUp();
    void say(const std::string& line);

    std::string path_;
    std::string setAsidePath_;
    ProgressStoreOptions options_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    bool inMemory_ = false;
    bool failureReported_ = false;
    bool givenUp_ = false;
    bool holding_ = false;
    std::string held_;
    int batchDepth_ = 0;
    bool batchOpen_ = false;  ///< the outermost batch's transaction is running
    bool readsOpen_ = false;  ///< a run of reads' transaction is running
    /// The saves since the last commit that reached the file, in their order: the open batch's, and
    /// those that failed, which the next save's transaction writes again first.
    std::vector<Change> unsaved_;
    bool unsavedFailed_ = false;  ///< some of `unsaved_` failed to reach the file
    /// The result code of the commit running behind; the connection is its thread's until taken.
    std::future<int> pendingCommit_;
};

}  // namespace app
