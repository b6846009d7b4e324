#include "app/progress_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/data_files.h"

namespace app {

namespace {

constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS game (field, value INT);";
constexpr const char* DROP_TABLE = "DROP TABLE IF EXISTS game;";
constexpr const char* COUNT_ROWS = "SELECT COUNT(*) FROM game WHERE field = ?1;";
constexpr const char* INSERT_ROW = "INSERT INTO game (field, value) VALUES (?1, ?2);";
constexpr const char* UPDATE_ROWS = "UPDATE game SET field = ?1, value = ?2 WHERE field = ?1;";
constexpr const char* SELECT_VALUES = "SELECT value FROM game WHERE field = ?1;";
// Reads the whole schema, which shows damage (SQLite opens any file without reading it), and tells
// whether the table is there.
constexpr const char* COUNT_GAME_TABLES =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'game';";

// How every SQLite database file begins.
constexpr char SQLITE_MAGIC[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// The files SQLite keeps next to a database; a broken store moves together with them, so the
// journal still matches its database wherever both end up.
constexpr const char* COMPANION_SUFFIXES[] = {"-journal", "-wal", "-shm"};

// The %.14g text of a number, independent of the process locale (a "," decimal point would turn
// every fraction into text).
std::string numberText(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 14);
    return std::string(buffer, result.ptr);
}

std::string valueText(const DbValue& value) {
    return value.isNumber() ? numberText(value.asNumber()) : value.asText();
}

// One console line from a printf format.
template <typename... Args>
std::string lineOf(const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string line(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(line.data(), line.size() + 1, format, args...);
    return line;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Whether the file exists, is not empty, and does not start like an SQLite database. SQLite only
// reads a file when the first statement runs, and by then it has already replayed or discarded a
// journal lying next to it; a file that is plainly not a database is set aside before that, so its
// companions go with it untouched. An empty file is a new database to SQLite.
bool plainlyNotADatabase(const std::string& path) {
    std::string why;
    const int fd = openRegularFile(path, O_RDONLY, why);
    if (fd < 0) return false;  // missing or unreadable: SQLite creates it or reports why not
    char head[sizeof SQLITE_MAGIC] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    return got > 0 && (got < static_cast<ssize_t>(sizeof SQLITE_MAGIC) ||
                       std::memcmp(head, SQLITE_MAGIC, sizeof SQLITE_MAGIC) != 0);
}

// The first of the store's files (itself and its companions) that exists but is not a regular file,
// with what it is; SQLite would block on a pipe, or take a device for a database.
std::string unusableStoreFile(const std::string& base) {
    for (const std::string suffix : {"", "-journal", "-wal", "-shm"})
        if (const std::string kind = notARegularFile(base + suffix); !kind.empty())
            return base + suffix + " is " + kind;
    return "";
}

// quick_check reports its findings over several lines; the console gets one.
std::string oneLine(std::string text) {
    for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "; ");
    return text;
}

// Whether opening the store at `base` and reading it leaves every file as it is: the store is there,
// a database with a rollback journal (reading one kept with a write-ahead log makes its files), and
// no journal lies beside it to be played back.
bool readsWithoutChanges(const std::string& base) {
    std::string why;
    const int fd = openRegularFile(base, O_RDONLY, why);
    if (fd < 0) return false;
    unsigned char head[20] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    constexpr int WRITE_VERSION = 18, READ_VERSION = 19;  // 1: rollback journal, 2: write-ahead log
    if (got != static_cast<ssize_t>(sizeof head) ||
        std::memcmp(head, SQLITE_MAGIC, sizeof SQLITE_MAGIC) != 0 || head[WRITE_VERSION] != 1 ||
        head[READ_VERSION] != 1)
        return false;
    std::error_code ec;
    for (const char* suffix : COMPANION_SUFFIXES)
        if (std::filesystem::exists(std::filesystem::symlink_status(base + suffix, ec))) return false;
    return true;
}

bool anyExists(const std::string& base) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(base, ec))) return true;
    for (const char* suffix : COMPANION_SUFFIXES)
        if (std::filesystem::exists(std::filesystem::symlink_status(base + suffix, ec))) return true;
    return false;
}

// Resets a statement and its bindings when a use of it ends, so no read lock outlives the call.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The number of rows of `key` (-1 when the count failed, with its result code in `rc`).
long long countRows(sqlite3_stmt* count, const std::string& key, int& rc) {
    StatementUse use(count);
    bindText(count, 1, key);
    rc = sqlite3_step(count);
    if (rc != SQLITE_ROW) return -1;
    rc = SQLITE_OK;
    return sqlite3_column_int64(count, 0);
}

}  // namespace

bool meansDamagedFile(int sqliteResultCode) {
    const int primary = sqliteResultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool beatsStoredNumber(double candidate, double stored) {
    const double magnitude = std::max(std::fabs(candidate), std::fabs(stored));
    const double unit = magnitude > 0 ? std::pow(10.0, std::floor(std::log10(magnitude)) - 13) : 0;
    return candidate > stored + unit;
}

namespace {

DbRaised raiseFrom(const DbRaise& raise, double stored, double total) {
    if (!beatsStoredNumber(raise.value, stored)) return {false, stored, total};
    return {true, raise.value, total + (raise.value - stored) * raise.totalPerRise + raise.totalBonus};
}

}  // namespace

DbRaised raiseHeld(const DbRaise& raise) {
    return raiseFrom(raise, raise.heldValue, raise.heldTotal);
}

struct ProgressStore::Statements {
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* select = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {count, insert, update, select}) sqlite3_finalize(s);
    }
};

struct ProgressStore::Failure {
    int rc = SQLITE_OK;
    std::string message;
    bool failed() const { return rc != SQLITE_OK; }
};

namespace {

// Runs one fixed statement to its end. Damage shows up here: SQLite opens any file without reading it.
int runToEnd(sqlite3* db, const char* sql, std::string* firstRowText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstRowText) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstRowText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

ProgressStore::ProgressStore(const std::string& folder, ProgressStoreOptions options)
    : path_(folder + "/" + FILE_NAME), options_(std::move(options)), holding_(options_.holdConsoleLines) {
    if (const std::string unusable = unusableStoreFile(path_); !unusable.empty()) {
        openInMemory();
        say(lineOf("WARNING: Cannot use the progress store: %s; progress is kept in memory for this run\n",
                   unusable.c_str()));
        return;
    }
    // Opening a store that is not there creates it, and a journal left beside one is played back
    // into it; both wait until the files may change.
    if (!readsWithoutChanges(path_) && !mayChangeFiles()) {
        giveUp();
        return;
    }
    const Failure first =
        plainlyNotADatabase(path_) ? Failure{SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)} : openAt(path_);
    if (!first.failed()) return;
    closeConnection();
    if (givenUp_) return;

    if (!meansDamagedFile(first.rc)) {
        openInMemory();
        say(lineOf(
            "WARNING: Cannot use the progress store %s (%s); progress is kept in memory for this run\n",
            path_.c_str(), first.message.c_str()));
        return;
    }

    if (!mayChangeFiles()) {
        giveUp();
        return;
    }
    std::string moveError;
    setAsidePath_ = moveAside(moveError);
    if (setAsidePath_.empty()) {
        openInMemory();
        say(lineOf(
            "WARNING: The progress store %s is damaged (%s) and cannot be moved aside (%s); progress is "
            "kept in memory for this run\n",
            path_.c_str(), first.message.c_str(), moveError.c_str()));
        return;
    }
    const Failure fresh = openAt(path_);
    if (!fresh.failed()) {
        say(lineOf("WARNING: The progress store %s is damaged (%s); kept it as %s and started a new store\n",
                   path_.c_str(), first.message.c_str(), setAsidePath_.c_str()));
        return;
    }
    closeConnection();
    openInMemory();
    say(lineOf(
        "WARNING: The progress store %s is damaged (%s); kept it as %s, but a new store cannot be started "
        "(%s); progress is kept in memory for this run\n",
        path_.c_str(), first.message.c_str(), setAsidePath_.c_str(), fresh.message.c_str()));
}

bool ProgressStore::mayChangeFiles() {
    if (givenUp_) return false;
    if (!options_.mayChangeFiles || options_.mayChangeFiles()) return true;
    givenUp_ = true;
    return false;
}

void ProgressStore::giveUp() {
    givenUp_ = true;
    closeConnection();
}

void ProgressStore::say(const std::string& line) {
    if (holding_) {
        held_ += line;
    } else {
        std::fputs(line.c_str(), stderr);
    }
}

std::string ProgressStore::takeHeldConsoleLines() {
    holding_ = false;
    return std::exchange(held_, {});
}

bool ProgressStore::connectionsMayChangeThreads() {
    return sqlite3_threadsafe() != 0;
}

ProgressStore::~ProgressStore() {
    close();
}

ProgressStore::Failure ProgressStore::openAt(const std::string& location) {
    int rc = sqlite3_open_v2(location.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The message of a failed open is the one SQLite gives for the code (the handle may be null).
        return {rc, sqlite3_errstr(rc)};
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);

    const auto fail = [this](int code) { return Failure{code, sqlite3_errmsg(db_)}; };
    std::string tables;
    if ((rc = runToEnd(db_, COUNT_GAME_TABLES, &tables)) != SQLITE_OK) return fail(rc);
    std::string verdict;
    if ((rc = runToEnd(db_, "PRAGMA quick_check;", &verdict)) != SQLITE_OK) return fail(rc);
    if (verdict != "ok") return {SQLITE_CORRUPT, oneLine(verdict)};
    const bool changesTable = options_.eraseAtStart || tables == "0";
    if (changesTable && location != ":memory:" && !mayChangeFiles()) return {SQLITE_ABORT, "not started"};
    if (options_.eraseAtStart && (rc = runToEnd(db_, DROP_TABLE)) != SQLITE_OK) return fail(rc);
    if (changesTable && (rc = runToEnd(db_, CREATE_TABLE)) != SQLITE_OK) return fail(rc);

    auto statements = std::make_unique<Statements>();
    for (auto [sql, stmt] :
         {std::pair{COUNT_ROWS, &statements->count}, std::pair{INSERT_ROW, &statements->insert},
          std::pair{UPDATE_ROWS, &statements->update}, std::pair{SELECT_VALUES, &statements->select}}) {
        if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
            return fail(rc);
    }
    statements_ = std::move(statements);
    return {};
}

void ProgressStore::closeConnection() {
    statements_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void ProgressStore::openInMemory() {
    inMemory_ = true;
    if (openAt(":memory:").failed()) closeConnection();  // out of memory: saves do nothing
}

std::string ProgressStore::moveAside(std::string& error) {
    const std::string base = path_ + ".broken-" + timestamp();
    std::string target = base;
    for (int n = 2; anyExists(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    std::vector<std::string> moved = {""};
    for (const char* suffix : COMPANION_SUFFIXES) {
        const std::string companion = path_ + suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) continue;
        std::filesystem::rename(companion, target + suffix, ec);
        if (ec) {
            // A journal left behind would be played back into a new store, so the old store is put
            // back whole and the run goes on in memory.
            error = companion + ": " + ec.message();
            std::error_code back;
            for (const auto& s : moved) std::filesystem::rename(target + s, path_ + s, back);
            return "";
        }
        moved.emplace_back(suffix);
    }
    return target;
}

void ProgressStore::reportFailure(const char* what, int rc) {
    if (failureReported_) return;
    failureReported_ = true;
    say(lineOf("WARNING: The progress store %s could not %s (%s); later failures are not reported\n",
               path_.c_str(), what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
}

bool ProgressStore::batchLive() const {
    return batchOpen_ && db_ && !sqlite3_get_autocommit(db_);
}

void ProgressStore::failed(const char* what, int rc) {
    reportFailure(what, rc);  // before the rollback, which replaces SQLite's message
    unsavedFailed_ = true;
    if (db_ && !sqlite3_get_autocommit(db_)) runToEnd(db_, "ROLLBACK;");
}

void ProgressStore::saved() {
    unsaved_.clear();
    if (!unsavedFailed_) return;
    unsavedFailed_ = false;
    failureReported_ = false;  // a later failure is news again
    say(lineOf("The progress store %s saves again; what it could not save before is saved now\n",
               path_.c_str()));
}

void ProgressStore::beginBatch() {
    finishWrites();
    if (batchDepth_++ > 0 || !statements_) return;
    int rc = runToEnd(db_, "BEGIN IMMEDIATE;");
    batchOpen_ = rc == SQLITE_OK;
    DbRaised ignored;
    if (batchOpen_) rc = applyUnsaved(ignored);
    if (rc != SQLITE_OK) failed("save a value", rc);
}

void ProgressStore::endBatch(bool commitBehind) {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !batchOpen_) return;
    const bool live = batchLive();
    batchOpen_ = false;
    if (!live) return;  // given up: its saves wait for the next save
    if (commitBehind && connectionsMayChangeThreads()) {
        // Nothing else uses the connection until finishWrites() has taken the result.
        pendingCommit_ = std::async(std::launch::async, [db = db_] { return runToEnd(db, "COMMIT;"); });
        return;
    }
    committed(runToEnd(db_, "COMMIT;"));
}

void ProgressStore::finishWrites() {
    if (pendingCommit_.valid()) committed(pendingCommit_.get());
}

void ProgressStore::committed(int rc) {
    if (rc == SQLITE_OK) return saved();
    failed("save a value", rc);
}

void ProgressStore::beginReads() {
    finishWrites();
    if (!statements_ || batchDepth_ > 0 || readsOpen_) return;
    // A deferred transaction: nothing is locked until the first read, and a failed start only
    // leaves every read on its own, as without it.
    readsOpen_ = runToEnd(db_, "BEGIN DEFERRED;") == SQLITE_OK;
}

void ProgressStore::endReads() {
    if (!readsOpen_) return;
    readsOpen_ = false;
    if (db_ && !sqlite3_get_autocommit(db_)) runToEnd(db_, "COMMIT;");
}

int ProgressStore::write(const std::string& key, const DbValue& value) {
    int rc = SQLITE_OK;
    const long long rows = countRows(statements_->count, key, rc);
    if (rows < 0) return rc;
    sqlite3_stmt* write = rows == 0 ? statements_->insert : statements_->update;
    StatementUse use(write);
    bindText(write, 1, key);
    bindText(write, 2, valueText(value));
    rc = sqlite3_step(write);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ProgressStore::readLast(const std::string& key, std::optional<DbValue>& last) {
    sqlite3_stmt* select = statements_->select;
    StatementUse use(select);
    bindText(select, 1, key);
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        switch (sqlite3_column_type(select, 0)) {
            case SQLITE_INTEGER:
                last = DbValue(static_cast<double>(sqlite3_column_int64(select, 0)));
                break;
            case SQLITE_FLOAT:
                last = DbValue(sqlite3_column_double(select, 0));
                break;
            case SQLITE_NULL:
                break;  // a NULL gives no value; the store itself never writes one
            default: {  // TEXT, or a BLOB someone else wrote: its bytes as text
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 0));
                last = DbValue(std::string(bytes ? bytes : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(select, 0))));
                break;
            }
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ProgressStore::readNumber(const std::string& key, double& number) {
    std::optional<DbValue> last;
    const int rc = readLast(key, last);
    if (rc == SQLITE_OK && last && last->isNumber() && std::isfinite(last->asNumber()))
        number = last->asNumber();
    return rc;
}

int ProgressStore::applyRaise(const DbRaise& raise, DbRaised& outcome) {
    double stored = raise.heldValue;
    double total = raise.heldTotal;
    int rc = readNumber(raise.key, stored);
    if (rc == SQLITE_OK && !raise.totalKey.empty()) rc = readNumber(raise.totalKey, total);
    if (rc != SQLITE_OK) return rc;
    outcome = raiseFrom(raise, stored, total);
    if (!outcome.rose) return SQLITE_OK;
    if (raise.savesValue) rc = write(raise.key, outcome.value);
    if (rc == SQLITE_OK && !raise.totalKey.empty() && outcome.total != total)
        rc = write(raise.totalKey, outcome.total);
    return rc;
}

int ProgressStore::apply(const Change& change, DbRaised& outcome) {
    if (const Saved* save = std::get_if<Saved>(&change)) return write(save->key, save->value);
    return applyRaise(std::get<DbRaise>(change), outcome);
}

int ProgressStore::applyUnsaved(DbRaised& lastOutcome) {
    for (const Change& change : unsaved_)
        if (const int rc = apply(change, lastOutcome); rc != SQLITE_OK) return rc;
    return SQLITE_OK;
}

DbRaised ProgressStore::change(const Change& change) {
    finishWrites();
    const DbRaise* raise = std::get_if<DbRaise>(&change);
    const DbRaised held = raise ? raiseHeld(*raise) : DbRaised{};
    if (!statements_) return held;
    DbRaised outcome = held;
    if (batchDepth_ > 0) {
        unsaved_.push_back(change);
        // A batch whose transaction could not start or was given up writes nothing more, or the file
        // would hold part of it; the next save writes it whole.
        if (!batchLive()) return held;
        if (const int rc = apply(change, outcome); rc != SQLITE_OK) {
            failed("save a value", rc);
            return held;
        }
        return outcome;
    }
    if (unsaved_.empty() && !raise) {
        if (const int rc = apply(change, outcome); rc != SQLITE_OK) {
            unsaved_.push_back(change);
            failed("save a value", rc);
        }
        return held;
    }
    // What failed before goes first, then this save, all in one transaction.
    unsaved_.push_back(change);
    if (!writeUnsaved(outcome)) return held;
    return raise ? outcome : held;
}

bool ProgressStore::writeUnsaved(DbRaised& lastOutcome) {
    int rc = runToEnd(db_, "BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK) rc = applyUnsaved(lastOutcome);
    if (rc == SQLITE_OK) rc = runToEnd(db_, "COMMIT;");
    if (rc != SQLITE_OK) {
        failed("save a value", rc);
        return false;
    }
    saved();
    return true;
}

void ProgressStore::saveDbField(const std::string& key, const DbValue& value) {
    change(Saved{key, value});
}

DbRaised ProgressStore::raiseDbField(const DbRaise& raise) {
    return change(raise);
}

DbValue ProgressStore::readDbField(const std::string& key, const DbValue& fallback) {
    finishWrites();
    if (!statements_) return fallback;
    int rc = SQLITE_OK;
    const long long rows = countRows(statements_->count, key, rc);
    if (rows < 0) {
        reportFailure("read a value", rc);
        return fallback;
    }
    if (rows > 1) say(lineOf("WARNING: Found more than 1 entry found for field = %s in DB\n", key.c_str()));
    std::optional<DbValue> last;
    if ((rc = readLast(key, last)) != SQLITE_OK) reportFailure("read a value", rc);
    return last ? *last : fallback;
}

void ProgressStore::close() {
    finishWrites();
    // Saves that failed get a last try; closing with a batch open rolls it back instead, as a batch
    // reaches the file whole or not at all.
    DbRaised ignored;
    if (statements_ && batchDepth_ == 0 && !unsaved_.empty()) writeUnsaved(ignored);
    batchOpen_ = false;
    readsOpen_ = false;
    unsaved_.clear();
    unsavedFailed_ = false;
    closeConnection();
}

}  // namespace app
