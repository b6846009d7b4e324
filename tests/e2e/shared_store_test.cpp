// The progress store against what happens around the game: two real games saving on one data folder,
// and a disk that fills up under a level completion and then has room again. Each time, what a later
// start shows is what the players saw saved.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::shellQuoted;
using testing_support::TempDir;

const std::string GAME = std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt";

// A game run in the background, its console in a file; it can be stopped and resumed at will.
class GameProcess {
  public:
    GameProcess(const std::vector<std::string>& args, const std::string& consolePath) {
        std::vector<std::string> all = {GAME};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ <= 0 || ended_) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void stop() {
        ::kill(pid_, SIGSTOP);
        int status = 0;
        ::waitpid(pid_, &status, WUNTRACED);
    }
    void resume() { ::kill(pid_, SIGCONT); }
    /// The exit status once it has ended; -1 when it was killed.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

std::map<std::string, std::string> rowsOf(const std::string& db) {
    std::map<std::string, std::string> rows;
    for (const auto& row : testing_support::storedRows(db)) rows[row.field] = row.value;
    return rows;
}

bool holds(const std::string& db, const std::string& field) {
    return rowsOf(db).count(field) > 0;
}

// No connection holds any lock on the store: a stopped game holds none that would make the other's
// saves wait.
bool storeIsFree(const std::string& db) {
    sqlite3* handle = nullptr;
    bool free = false;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        free = sqlite3_exec(handle, "BEGIN EXCLUSIVE; ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return free;
}

void stopWhileTheStoreIsFree(GameProcess& game, const std::string& db) {
    for (;;) {
        game.stop();
        if (storeIsFree(db)) return;
        game.resume();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// A store whose first three levels are not yet all open: winning level 1 opens level 2 and earns
// the unlock bonus.
void seedStore(const std::string& folder) {
    ASSERT_TRUE(testing_support::execSql(folder + "/data.db",
                                         "CREATE TABLE game (field, value INT);"
                                         "INSERT INTO game VALUES ('max_level_unlocked', '1');"));
}

// The global score's meaning: the stored bests, and 10000 for every level opened beyond the one
// the seeded store had open.
double bestsAndBonuses(const std::map<std::string, std::string>& rows) {
    double sum = 0;
    for (const auto& [field, value] : rows)
        if (field.rfind("level_score_", 0) == 0) sum += std::atof(value.c_str());
    return sum + 10000 * (std::atof(rows.at("max_level_unlocked").c_str()) - 1);
}

// The two games: the automatic player, and its human mode, which wins level 1 more slowly (the
// normal player plays that level alike with every seed).
std::vector<std::string> autoplay(const std::string& player, const std::string& folder) {
    std::vector<std::string> args{"--headless", "--autoplay", "1", "1", "--seed", "1", "--data-dir", folder};
    if (player == "human") args.push_back("--human");
    return args;
}

testing_support::CommandResult runGame(const std::vector<std::string>& args) {
    std::string command = "timeout 120 " + shellQuoted(GAME);
    for (const std::string& a : args) command.append(" ").append(shellQuoted(a));
    return testing_support::runCommand(command);
}

// Two games on one folder both win level 1 of pack 1 with different scores: the one that saves
// second was started before the first finished (and read the store before it saved). In either
// order the stored best is the higher, level 2 is open and its bonus counted once, and the global
// score is the stored bests plus the stored unlocks' bonuses.
TEST(TwoGamesOnOneFolder, BothWinLevelOneAndTheStoreKeepsTheHigherBestAndOneBonus) {
    std::map<std::string, std::string> alone;  // each game's best when it plays alone
    for (const std::string player : {"normal", "human"}) {
        TempDir docs;
        seedStore(docs.str());
        const auto r = runGame(autoplay(player, docs.str()));
        ASSERT_EQ(r.status, 0) << r.output;
        alone[player] = rowsOf(docs.str() + "/data.db")["level_score_1"];
    }
    ASSERT_NE(alone["normal"], alone["human"]);
    const std::string higher =
        std::atof(alone["normal"].c_str()) > std::atof(alone["human"].c_str()) ? "normal" : "human";

    for (const auto& [first, second] : {std::pair{"normal", "human"}, std::pair{"human", "normal"}}) {
        SCOPED_TRACE(std::string(first) + " saves first, " + second + " second");
        bool played = false;
        for (int attempt = 0; attempt < 5 && !played; ++attempt) {
            TempDir docs;
            const std::string db = docs.str() + "/data.db";
            seedStore(docs.str());
            GameProcess later(autoplay(second, docs.str()), (docs / "later.txt").string());
            ASSERT_TRUE(later.started());
            // Its start has read the store once it saved the level counts there.
            ASSERT_TRUE(waitUntil([&] { return holds(db, "num_levels_previously_available"); }));
            stopWhileTheStoreIsFree(later, db);
            if (holds(db, "level_score_1")) {  // it had won already: not the case under test
                later.resume();
                later.wait();
                continue;
            }
            const auto sooner = runGame(autoplay(first, docs.str()));
            ASSERT_EQ(sooner.status, 0) << sooner.output;
            ASSERT_EQ(rowsOf(db)["level_score_1"], alone[first]);
            later.resume();
            ASSERT_EQ(later.wait(), 0) << readFile(docs / "later.txt");
            played = true;

            const auto rows = rowsOf(db);
            EXPECT_EQ(rows.at("level_score_1"), alone[higher]);
            EXPECT_EQ(rows.at("max_level_unlocked"), "2");
            EXPECT_NEAR(std::atof(rows.at("global_score").c_str()), bestsAndBonuses(rows), 1e-6)
                << "global_score " << rows.at("global_score") << ", best " << rows.at("level_score_1");
        }
        EXPECT_TRUE(played) << "the later game always won before the other could start";
    }
}

// ---------------------------------------------------------------------------------------------------
// A full disk

// A filesystem of its own, small enough to fill, mounted for the test's lifetime.
class SmallFilesystem {
  public:
    explicit SmallFilesystem(const std::filesystem::path& at) : at_(at) {
        std::filesystem::create_directories(at_);
        const auto r = testing_support::runCommand("mount -t tmpfs -o size=1m tmpfs " + shellQuoted(at_));
        mounted_ = r.status == 0;
        why_ = r.output;
    }
    ~SmallFilesystem() {
        if (mounted_) testing_support::runCommand("umount -l " + shellQuoted(at_));
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return why_; }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

// Writes `path` until the filesystem has no byte left.
void fillUp(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(65536, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

// The automatic player's win of pack 1 level 1 as a script, then "Next Level" (the completion
// popup's focused row) long after the popup is up, a while of level 2, and the end.
std::string winThenNextLevel(const TempDir& scratch) {
    const std::string recording = (scratch / "win.txt").string();
    const auto r = runGame({"--headless", "--autoplay", "1", "1", "--seed", "1", "--record", recording,
                            "--data-dir", (scratch / "recorded").string()});
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream in(readFile(recording));
    std::string script;
    long quitFrame = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" quit") != std::string::npos) {
            quitFrame = std::atol(line.c_str());
            continue;
        }
        script += line + "\n";
    }
    const long next = quitFrame + 600;
    // The first Return shows the outline on "Next Level", the second presses it.
    for (const long at : {next, next + 10})
        script += std::to_string(at) + " key Return down\n" + std::to_string(at + 1) + " key Return up\n";
    script += std::to_string(next + 200) + " quit\n";
    const std::string path = (scratch / "play.txt").string();
    std::ofstream(path) << script;
    return path;
}

// A later start: the main menu as it shows (with the global score), then "Start Game", which plays
// the current level.
struct Restart {
    std::string menu;          // the menu's screenshot, PNG bytes
    std::string levelStarted;  // the analytics line of the level it played
};

Restart restart(const std::string& folder, const TempDir& scratch, const std::string& name) {
    const std::string shot = (scratch / (name + ".png")).string();
    const std::string script = (scratch / (name + ".txt")).string();
    std::ofstream(script)
        << "30 screenshot " << shot
        << "\n31 key Return down\n32 key Return up\n41 key Return down\n42 key Return up\n150 quit\n";
    const std::size_t before = readFile(folder + "/analytics.log").size();
    const auto r = runGame({"--headless", "--script", script, "--data-dir", folder});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string analytics = readFile(folder + "/analytics.log").substr(before);
    const auto at = analytics.find("\tLevel ");
    const std::string line = at == std::string::npos ? "" : analytics.substr(at + 1);
    return {readFile(shot), line.substr(0, line.find('\n'))};
}

// The level of "Level L in level pack P started", with its pack.
std::pair<int, int> packAndLevel(const std::string& started) {
    int level = 0, pack = 0;
    std::sscanf(started.c_str(), "Level %d in level pack %d", &level, &pack);
    return {pack, level};
}

// On a small filesystem: level 1's completion fails to save on a full disk, room comes back, "Next
// Level" is chosen, the game quits and starts again. The store then holds what a run on a roomy disk
// holds, the restarted menu shows the same, and "Start Game" plays an open level.
TEST(FullDisk, AWinThatFailedToSaveIsSavedWithTheNextSaveAndTheRestartAgrees) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem to fill needs root";
    TempDir scratch;
    SmallFilesystem small(scratch / "small");
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << small.whyNot();
    const std::string play = winThenNextLevel(scratch);

    // The same play where the disk has room.
    const std::string roomy = (scratch / "roomy").string();
    std::filesystem::create_directories(roomy);
    seedStore(roomy);
    const auto reference =
        runGame({"--headless", "--level", "1", "1", "--script", play, "--data-dir", roomy});
    ASSERT_EQ(reference.status, 0) << reference.output;
    const auto roomyRows = rowsOf(roomy + "/data.db");
    ASSERT_EQ(roomyRows.at("cur_level"), "2");
    ASSERT_EQ(roomyRows.at("max_level_unlocked"), "2");

    bool played = false;
    for (int attempt = 0; attempt < 5 && !played; ++attempt) {
        const std::filesystem::path docs = scratch / "small" / ("docs" + std::to_string(attempt));
        std::filesystem::create_directories(docs);
        const std::string db = (docs / "data.db").string();
        seedStore(docs.string());
        const std::string console = (scratch / "console.txt").string();
        GameProcess game({"--headless", "--level", "1", "1", "--script", play, "--data-dir", docs.string()},
                         console);
        ASSERT_TRUE(game.started());
        // The level has started and saved that its tips were shown: the next save is the win's.
        ASSERT_TRUE(waitUntil([&] { return holds(db, "user_first_game"); }));
        stopWhileTheStoreIsFree(game, db);
        if (holds(db, "level_score_1")) {  // it had won already: not the case under test
            game.resume();
            game.wait();
            continue;
        }
        fillUp(docs / "filler");
        game.resume();
        ASSERT_TRUE(waitUntil([&] { return readFile(console).find("could not save") != std::string::npos; }))
            << readFile(console);
        stopWhileTheStoreIsFree(game, db);
        EXPECT_FALSE(holds(db, "level_score_1"));
        EXPECT_EQ(rowsOf(db)["cur_level"], "1") << "\"Next Level\" is still to come";
        std::filesystem::remove(docs / "filler");
        game.resume();
        ASSERT_EQ(game.wait(), 0) << readFile(console);
        played = true;

        const std::string out = readFile(console);
        // One warning from the store (the logs on the same disk say their own).
        std::size_t warnings = 0;
        for (auto at = out.find("could not save a value"); at != std::string::npos;
             at = out.find("could not save a value", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 1u) << out;
        EXPECT_NE(out.find("saved now"), std::string::npos) << out;
        EXPECT_EQ(rowsOf(db), roomyRows) << "the store holds what the player saw saved";

        const Restart seen = restart(docs.string(), scratch, "small-restart");
        const Restart expected = restart(roomy, scratch, "roomy-restart");
        EXPECT_EQ(seen.levelStarted, expected.levelStarted);
        EXPECT_TRUE(seen.menu == expected.menu) << "the menus differ (the global score)";
        const auto [pack, level] = packAndLevel(seen.levelStarted);
        const auto rows = rowsOf(db);
        const std::string unlockedKey = pack == 1 ? "max_level_unlocked" : "max_level_unlocked_2";
        ASSERT_GE(pack, 1) << seen.levelStarted;
        EXPECT_LE(level, std::atoi(rows.count(unlockedKey) ? rows.at(unlockedKey).c_str() : "3"))
            << "a locked level was played: " << seen.levelStarted;
    }
    EXPECT_TRUE(played) << "the game always won before the disk could be filled";
}

}  // namespace
