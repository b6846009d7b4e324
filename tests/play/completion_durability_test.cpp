// Saves that belong together survive a kill whole or not at all. A child process wins a level (or
// starts up with a pack that grew, earning the reward for new levels) while this process kills it with
// SIGKILL: once just before every file operation SQLite makes in the save window (the child stops
// there and is killed), and at timed moments spread over the whole window. After every kill the store
// passes integrity_check and holds exactly the state from before the saves or the state after them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "level_rig.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::StoredRow;
using testing_support::storedRows;
using testing_support::TempDir;

// ---------------------------------------------------------------------------------------------------
// Kill points: a file system layer over SQLite's own that counts the operations that change the disk
// (writes, truncations, syncs, deletions) once armed, and stops the process before a chosen one.
// Used in the child only; C callbacks need the state at namespace scope.

struct KillPoints {
    bool armed = false;
    long operations = 0;
    long stopBefore = 0;  // 0: never stop
    int reportFd = -1;
};
KillPoints killPoints;

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
sqlite3_io_methods countingIo;

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<CountingFile*>(f)->real;
}

// Before an operation that changes the disk: the parent hears 'k' and kills the process here.
void operationAhead() {
    if (!killPoints.armed) return;
    if (++killPoints.operations != killPoints.stopBefore) return;
    const char stopped = 'k';
    if (::write(killPoints.reportFd, &stopped, 1) != 1) ::_exit(4);
    for (;;) ::pause();
}

void installKillPoints() {
    realVfs = sqlite3_vfs_find(nullptr);
    countingIo = sqlite3_io_methods{};
    countingIo.iVersion = 1;
    countingIo.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    countingIo.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), buf, n, at);
    };
    countingIo.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        operationAhead();
        return real(f)->pMethods->xWrite(real(f), buf, n, at);
    };
    countingIo.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        operationAhead();
        return real(f)->pMethods->xTruncate(real(f), size);
    };
    countingIo.xSync = [](sqlite3_file* f, int flags) {
        operationAhead();
        return real(f)->pMethods->xSync(real(f), flags);
    };
    countingIo.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    };
    countingIo.xLock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
    countingIo.xUnlock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
    countingIo.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    countingIo.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    countingIo.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    countingIo.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };

    countingVfs = *realVfs;
    countingVfs.zName = "kill-points";
    countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
    countingVfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<CountingFile*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->real->pMethods = nullptr;
        const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &countingIo : nullptr;
        return rc;
    };
    countingVfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        operationAhead();  // deleting the journal is what commits a transaction
        return realVfs->xDelete(realVfs, name, syncDir);
    };
    sqlite3_vfs_register(&countingVfs, 1);
}

// ---------------------------------------------------------------------------------------------------
// The child: the game, up to the saves and through them.

enum class Saves { LevelCompletion, StartUpReward };

void PrintTo(Saves saves, std::ostream* os) {
    *os << (saves == Saves::LevelCompletion ? "LevelCompletion" : "StartUpReward");
}

// The store's state before the saves that do not come from the game's own start-up.
void prepareStore(Saves saves, const std::string& docs) {
    if (saves != Saves::StartUpReward) return;
    ASSERT_TRUE(testing_support::execSql(
        docs + "/data.db",
        "CREATE TABLE game (field, value INT);"
        "INSERT INTO game VALUES ('num_levels_previously_available', '20'), ('max_level_unlocked', '20'),"
        "('global_score', '61000.5'), ('level_score_20', '12000.5'), ('cur_level', '20');"));
}

void arm(int reportFd) {
    const char armed = 'a';
    if (::write(reportFd, &armed, 1) != 1) ::_exit(4);
    killPoints.armed = true;
}

[[noreturn]] void runChild(Saves saves, const std::string& docs, long stopBefore, int reportFd) {
    killPoints.stopBefore = stopBefore;
    killPoints.reportFd = reportFd;
    installKillPoints();
    bool done = false;
    if (saves == Saves::LevelCompletion) {
        level_rig::LevelRig rig({}, docs);
        rig.enterLevel(1, 3);  // the first win of the last open level: best, global score, bonus, unlock
        rig.destroyAllEnemies();
        arm(reportFd);
        rig.moveTankOutThroughDoor();
        rig.frames(1);
        done = rig.app().levelScore.newLevelUnlocked;
    } else {
        arm(reportFd);
        testing_support::GameRig rig({}, docs);
        rig.start();
        done = rig.app().game.numLevelsUnlocked[1] == 21;
    }
    killPoints.armed = false;
    const char finished = 'd';
    if (::write(reportFd, &finished, 1) != 1 ||
        ::write(reportFd, &killPoints.operations, sizeof killPoints.operations) !=
            static_cast<ssize_t>(sizeof killPoints.operations))
        ::_exit(4);
    ::_exit(done ? 0 : 3);  // no clean-up: a kill would not have given any either
}

// ---------------------------------------------------------------------------------------------------
// The parent.

struct ChildRun {
    bool finished = false;  // the child got through the saves (not killed before it said so)
    long operations = 0;    // file operations in the save window, when finished
    double windowMs = 0;    // from arming to finishing
    int status = -1;
};

bool readByte(int fd, char& c) {
    return ::read(fd, &c, 1) == 1;
}

// Runs one child. stopBefore > 0 kills it when it stops before that file operation; killAfterUs >= 0
// kills it that long after it armed; neither lets it finish.
ChildRun runOnce(Saves saves, const std::string& docs, long stopBefore, long killAfterUs) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        runChild(saves, docs, stopBefore, fds[1]);
    }
    ::close(fds[1]);
    ChildRun run;
    char c = 0;
    if (readByte(fds[0], c) && c == 'a') {
        const auto armedAt = std::chrono::steady_clock::now();
        if (killAfterUs >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
            ::kill(child, SIGKILL);
        } else if (readByte(fds[0], c)) {
            if (c == 'k') {
                ::kill(child, SIGKILL);
            } else if (c == 'd' && ::read(fds[0], &run.operations, sizeof run.operations) ==
                                       static_cast<ssize_t>(sizeof run.operations)) {
                run.finished = true;
                run.windowMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - armedAt)
                        .count();
            }
        }
    }
    ::close(fds[0]);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    run.status = raw;
    return run;
}

// integrity_check on a connection that may write, as the game's next start would open the store: a
// journal left by the kill is rolled back first.
std::string integrityCheck(const std::string& path) {
    return testing_support::checkStore(path, testing_support::OpenAs::nextStart, true);
}

std::string describe(const std::vector<StoredRow>& rows) {
    std::string text;
    for (const auto& r : rows) text += r.field + "=" + r.value + " ";
    return text;
}

class SavesUnderKill : public testing::TestWithParam<Saves> {};

TEST_P(SavesUnderKill, LeaveTheStoreAsBeforeOrAsAfterNeverBetween) {
    const Saves saves = GetParam();
    const auto fresh = [saves](TempDir& docs) { prepareStore(saves, docs.str()); };

    // The whole saves once, counting their file operations and timing the window.
    TempDir whole;
    fresh(whole);
    const ChildRun reference = runOnce(saves, whole.str(), 0, -1);
    ASSERT_TRUE(reference.finished && WIFEXITED(reference.status) && WEXITSTATUS(reference.status) == 0)
        << "the child did not get through the saves: status " << reference.status;
    ASSERT_GT(reference.operations, 0);
    const std::vector<StoredRow> after = storedRows(whole.str() + "/data.db");

    // Stopped before its first operation: the state before.
    TempDir first;
    fresh(first);
    ASSERT_FALSE(runOnce(saves, first.str(), 1, -1).finished);
    ASSERT_EQ(integrityCheck(first.str() + "/data.db"), "ok");
    const std::vector<StoredRow> before = storedRows(first.str() + "/data.db");
    ASSERT_NE(before, after) << "the saves change the store";

    int kills = 1, asBefore = 1, asAfter = 0;
    const auto check = [&](TempDir& docs, const std::string& moment) {
        const std::string path = docs.str() + "/data.db";
        EXPECT_EQ(integrityCheck(path), "ok") << moment;
        const std::vector<StoredRow> rows = storedRows(path);
        if (rows == before) {
            ++asBefore;
        } else if (rows == after) {
            ++asAfter;
        } else {
            ADD_FAILURE() << "killed " << moment << ", the store holds part of the saves:\n  "
                          << describe(rows) << "\nbefore: " << describe(before)
                          << "\nafter:  " << describe(after);
        }
    };

    // Before each file operation of the window in turn.
    for (long op = 2; op <= reference.operations; ++op) {
        TempDir docs;
        fresh(docs);
        const ChildRun run = runOnce(saves, docs.str(), op, -1);
        EXPECT_FALSE(run.finished) << "operation " << op;
        ++kills;
        check(docs, "before file operation " + std::to_string(op));
    }

    // At moments spread evenly over the window and a little past it.
    const int timed = std::max(15, 25 - static_cast<int>(reference.operations));
    for (int i = 0; i < timed; ++i) {
        const long us = std::lround(reference.windowMs * 1000 * 1.2 * (i + 0.5) / timed);
        TempDir docs;
        fresh(docs);
        runOnce(saves, docs.str(), 0, us);
        ++kills;
        check(docs, std::to_string(us) + " us into the window");
    }

    std::printf(
        "%s: %d kills (%ld before file operations, %d timed over a %.1f ms window): %d left the "
        "state before, %d the state after\n",
        saves == Saves::LevelCompletion ? "level completion" : "start-up reward", kills, reference.operations,
        timed, reference.windowMs, asBefore, asAfter);
    EXPECT_GE(kills, 25);
    EXPECT_EQ(asBefore + asAfter, kills);
}

INSTANTIATE_TEST_SUITE_P(OneCompletionOneReward, SavesUnderKill,
                         testing::Values(Saves::LevelCompletion, Saves::StartUpReward),
                         [](const testing::TestParamInfo<Saves>& info) {
                             return testing::PrintToString(info.param);
                         });

}  // namespace
