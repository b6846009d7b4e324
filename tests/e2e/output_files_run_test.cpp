// The files a run writes at the player's request (--record, --screenshot, a script's screenshot
// lines), through the real game: never a pipe or a device, never one of the game's own files, and a
// recording that meets a full disk keeps whole lines only.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "app/input_script.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::shellQuoted;
using testing_support::TempDir;

// Killed after eight seconds (status 124), inside the hang guards' own timeout, so that a run blocked
// on a pipe never outlives its test.
testing_support::CommandResult runGame(const std::string& args) {
    return testing_support::runCommand("timeout 8 " + std::string(DUNEBOLT_BINARY_DIR) +
                                       "/dunebolt --headless " + args);
}

long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A pipe under the recording's name held the run at its open forever.
TEST(OutputFilesHangGuard, ARecordingOntoAPipeIsRefusedWithOneLine) {
    TempDir docs;
    ASSERT_EQ(::mkfifo((docs / "run.txt").c_str(), 0644), 0);
    const auto r =
        runGame("--frames 5 --data-dir " + docs.str() + " --record " + (docs / "run.txt").string());
    EXPECT_EQ(r.status, 2) << "124 means it blocked: " << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("named pipe"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(docs / "data.db")) << "nothing was played";
}

// So did one under a screenshot's name, given on the command line or in a script.
TEST(OutputFilesHangGuard, AScreenshotOntoAPipeIsRefusedWithOneLine) {
    TempDir docs;
    ASSERT_EQ(::mkfifo((docs / "shot.png").c_str(), 0644), 0);
    writeFile(docs / "play.txt", "2 screenshot " + (docs / "shot.png").string() + "\n3 quit\n");
    for (const std::string& how : {"--frames 5 --screenshot " + (docs / "shot.png").string(),
                                   "--script " + (docs / "play.txt").string()}) {
        const auto r = runGame("--data-dir " + docs.str() + " " + how);
        EXPECT_EQ(r.status, 2) << how << ": 124 means it blocked: " << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << how << "\n" << r.output;
        EXPECT_NE(r.output.find("named pipe"), std::string::npos) << r.output;
    }
}

// Each way of naming one of the data folder's files stops the run with one line, and leaves every
// file as it was: a recording written over data.db lost all progress at the next start.
TEST(OutputFiles, NoRecordingOrScreenshotIsWrittenOverTheGameOwnFiles) {
    TempDir docs, mine;
    ASSERT_EQ(runGame("--frames 5 --data-dir " + docs.str()).status, 0);
    writeFile(docs / "analytics.log", "1\tmenu\n");
    writeFile(docs / "leaderboard.log", "2\t10000\tten\n");
    fs::create_directory(docs / "sub");
    fs::create_symlink(docs / "data.db", mine / "link.txt");
    fs::create_symlink(docs / "data.db-journal", mine / "journal.txt");  // not there until a save
    fs::create_hard_link(docs / "data.db", mine / "hard.txt");
    fs::create_hard_link(docs / "leaderboard.log", mine / "hard.png");
    writeFile(mine / "shots.txt", "2 screenshot " + (docs / "analytics.log").string() + "\n3 quit\n");
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(docs.path()))
        before[entry.path().filename().string()] = readFile(entry.path());

    const std::string data = "--frames 5 --data-dir " + docs.str() + " ";
    for (const std::string& how :
         {"--record " + (docs / "data.db").string(), "--record " + (docs / "sub" / ".." / "data.db").string(),
          "--record " + (mine / "link.txt").string(), "--record " + (mine / "journal.txt").string(),
          "--record " + (mine / "hard.txt").string(),
          "--autoplay 1 1 --record " + (docs / "leaderboard.log").string(),
          "--screenshot " + (mine / "hard.png").string(), "--script " + (mine / "shots.txt").string()}) {
        const auto r = runGame(data + how);
        EXPECT_EQ(r.status, 2) << how << "\n" << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << how << "\n" << r.output;
        EXPECT_NE(r.output.find("data folder"), std::string::npos) << how << "\n" << r.output;
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(docs.path()))
        after[entry.path().filename().string()] = readFile(entry.path());
    EXPECT_EQ(after, before);
}

// A filesystem of one page in memory, mounted for one test.
class SmallFilesystem {
  public:
    explicit SmallFilesystem(const fs::path& at) : at_(at) {
        fs::create_directory(at);
        mounted_ = testing_support::runCommand("mount -t tmpfs -o size=4k tmpfs " + shellQuoted(at.string()))
                       .status == 0;
    }
    ~SmallFilesystem() {
        if (mounted_) testing_support::runCommand("umount " + shellQuoted(at_.string()));
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;
    bool mounted() const { return mounted_; }

  private:
    fs::path at_;
    bool mounted_ = false;
};

// The automatic player's run of level 1 takes about 8 KB of script, twice what the disk holds. The
// file stopped in the middle of a line, with no word, and its replay was refused.
TEST(OutputFiles, ARecordingOnAFullDiskSaysSoOnceAndKeepsWholeLines) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
    TempDir docs;
    const SmallFilesystem disk(docs / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const fs::path recording = docs / "disk" / "run.txt";
    const auto r = runGame("--autoplay 1 1 --data-dir " + docs.str() + " --record " + recording.string());
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string warning = "WARNING: Cannot write the recording " + recording.string();
    EXPECT_EQ(r.output.find("WARNING"), r.output.find(warning)) << r.output;
    EXPECT_EQ(r.output.rfind("WARNING"), r.output.find(warning)) << "one warning only:\n" << r.output;
    const std::string text = readFile(recording);
    ASSERT_GT(text.size(), 1000u) << "the disk's page was used";
    EXPECT_EQ(text.back(), '\n');
    std::string error;
    const auto events = app::parseInputScript(text, recording.string(), error);
    ASSERT_TRUE(events) << error;
    EXPECT_GT(events->size(), 10u);
    const auto replay =
        runGame("--level 1 1 --frames 120 --data-dir " + docs.str() + " --script " + recording.string());
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(replay.output, "");
}

// The name is quoted the way --script quotes its own: a newline in it made a second console line.
TEST(OutputFiles, TheRecordingWarningQuotesItsNameOnOneLine) {
    TempDir docs;
    const std::string name = (docs / "no\nsuch" / "run.txt").string();
    const auto r = runGame("--frames 5 --data-dir " + docs.str() + " --record " + shellQuoted(name));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("no\\nsuch"), std::string::npos) << r.output;
}

}  // namespace
