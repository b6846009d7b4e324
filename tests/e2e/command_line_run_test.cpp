// Runs the real game executable headless, as a player's script or a CI job would.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/run_command.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

using RunResult = testing_support::CommandResult;

// A run that blocks (on a pipe, say) is stopped after two minutes and reported as status 124.
RunResult runGame(const std::string& args) {
    // The arguments are part of one command line that a shell splits, so a caller that needs
    // blanks or an empty argument puts its own quotes inside the string, as in --record ''.
    return testing_support::runCommand("timeout 120 " + std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt " +
                                       args);
}

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// game is started. An existing file of that name is replaced.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(GameRun, HeadlessTenFramesOnAnEmptyFolderLeavesTheTwoRows) {
    TempDir docs;
    const RunResult r = runGame("--headless --frames 10 --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    // The whole list is compared, so an extra row, another order or another storage type fails as
    // well as a wrong value.
    EXPECT_EQ(
        testing_support::storedRows(docs.str() + "/data.db"),
        (std::vector<testing_support::StoredRow>{{"num_levels_previously_available", "24", "integer"},
                                                 {"num_levels_previously_available_2", "10", "integer"}}));
}

TEST(GameRun, RandomBytesInTheStoreGiveOneLineAndAFreshStore) {
    TempDir docs;
    {
        // The braces around the stream close the file before the game opens it.
        std::ofstream f(docs / "data.db", std::ios::binary);
        // The product wraps as unsigned arithmetic and the cast keeps bits 13 to 20, so the same
        // 5000 bytes come out on every run: i = 0 gives 0 and i = 1 gives 187. With 0 as its first
        // byte the file cannot pass for an SQLite database, whose header begins with text.
        for (int i = 0; i < 5000; ++i) f.put(static_cast<char>((i * 2654435761u) >> 13));
    }
    const RunResult r = runGame("--headless --frames 10 --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("data.db"), std::string::npos) << r.output;
    EXPECT_EQ(testing_support::storedRows(docs.str() + "/data.db").size(), 2u);
    bool keptAside = false;
    // Directory entries come in no fixed order, so the result is gathered over all of them. Only
    // the beginning of the name is compared, which leaves the game free to add a suffix.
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
    // No --frames is given, so the run relies on the quit at frame 8 to end. The two pictures come
    // by different ways: shot.png from the script line at frame 5, last.png from the command line
    // option.
    const RunResult r =
        runGame("--headless --data-dir " + docs.str() + " --script " + (docs / "play.txt").string() +
                " --screenshot " + (docs / "last.png").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(docs / "shot.png"));
    EXPECT_TRUE(std::filesystem::exists(docs / "last.png"));
}

TEST(GameRun, MalformedScriptStopsBeforeTheRunWithOneMessage) {
    TempDir docs;
    // The first line is well formed and only the second has an unknown touch phase, so the message
    // has to point at the right line and not just at the file.
    writeFile(docs / "bad.txt", "1 touch 0 began 10 10\n2 touch 0 sideways 10 10\n");
    const RunResult r = runGame("--headless --frames 5 --data-dir " + docs.str() + " --script " +
                                (docs / "bad.txt").string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("bad.txt"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(docs / "data.db")) << "the run never started";
}

// Each --measure line's figure, by what it measures; a line printed twice shows as -1.
std::map<std::string, long long> measureLines(const std::string& output) {
    std::map<std::string, long long> marks;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag, what;
        long long ns = 0;
        // A line counts only if it reads as the word "measure", a name and a whole number.
        // Anything else the game prints is skipped, so other console lines do not disturb the
        // result.
        if (!(words >> tag >> what >> ns) || tag != "measure") continue;
        // Since C++17 the right side of an assignment is evaluated first, so count() looks at the
        // map before operator[] inserts the name. In the other order even a first line would be
        // taken for a repeat. Two "first-present" lines give the figure, then -1, and a third
        // keeps it at -1.
        marks[what] = marks.count(what) ? -1 : ns;
    }
    return marks;
}

TEST(GameRun, MeasureMarksTheFirstPresentOnceThenPeakMemoryAndShutdown) {
    TempDir docs;
    const RunResult r = runGame("--headless --frames 5 --measure --data-dir " + docs.str());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lines = measureLines(r.output);
    // Three entries together with the three names below mean exactly these marks and no others.
    ASSERT_EQ(lines.size(), 3u) << r.output;
    ASSERT_TRUE(lines.count("first-present") && lines.count("shutdown") && lines.count("peak-rss-kb"))
        << r.output;
    // This also catches a mark printed twice, because its -1 is not above 0.
    EXPECT_GT(lines.at("first-present"), 0) << r.output;
    // The two figures are compared as moments on one clock, not as the lengths of separate steps,
    // so the later mark must be the larger.
    EXPECT_GT(lines.at("shutdown"), lines.at("first-present")) << r.output;
    // At least the game's own code and SDL are resident; a 960 x 640 screen adds its pixels.
    EXPECT_GT(lines.at("peak-rss-kb"), 1024) << r.output;
}

TEST(GameRun, WithoutMeasureNothingIsMeasured) {
    TempDir docs;
    const RunResult r = runGame("--headless --frames 2 --data-dir " + docs.str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(measureLines(r.output).empty()) << r.output;
}

TEST(GameRun, HelpListsTheOptions) {
    const RunResult r = runGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--data-dir", "--assets", "--headless", "--frames", "--script", "--screenshot", "--measure"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    // The controls of every device, and the script lines that play them.
    for (const char* controls :
         {"touch", "mouse", "keyboard", "gamepad", "W A S D", "F11", "FRAME pad", "FRAME window"})
        EXPECT_NE(r.output.find(controls), std::string::npos) << controls;
}

TEST(GameRun, VersionPrintsTheProjectVersionAndHelpBeginsWithIt) {
    // The version macro has to expand to a string literal, because it is joined to its neighbours
    // at compile time.
    const std::string line = "Dunebolt " DUNEBOLT_PROJECT_VERSION "\n";
    const RunResult version = runGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, line);
    const RunResult help = runGame("--help");
    // substr stops at the end of a shorter text, so a help output that is too short fails the
    // comparison and does not throw.
    EXPECT_EQ(help.output.substr(0, line.size()), line) << help.output;
}

TEST(GameRun, DumpLevelDescribesPackOneLevelOne) {
    const RunResult r = runGame("--dump-level 1 1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"side\": \"right\""), std::string::npos) << r.output.substr(0, 400);
}

// Only newline characters are counted: a last line without one adds nothing, and empty output
// gives 0.
long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Each of these stops before anything runs, with one line and the status of a bad command line.
TEST(GameRun, BadCommandLinesAndScriptsAreRefusedWithOneLine) {
    TempDir docs;
    // The first three lines are valid. The fourth has "nan" as a coordinate, which the standard
    // number parsers accept as a floating point value, so the script reader has to refuse it on
    // purpose.
    writeFile(docs / "nan.txt",
              "5 touch 0 began 240 155\n6 touch 0 ended 240 155\n60 touch 1 began 240 200\n"
              "61 touch 1 ended nan 5\n");
    // On Linux a folder can be opened for reading and fails only when it is read, so it is a
    // different case from a missing script.
    std::filesystem::create_directory(docs / "folder");
    struct Case {
        std::string args;
        std::string named;  // what the line must mention
    };
    const std::string data = " --headless --frames 5 --data-dir " + docs.str();
    // 4294967297 is 2^32 + 1 and would become level 1 if cut to 32 bits; the number of twenty
    // nines does not fit in 64 bits either. The blanks inside the quoted window size are ones a
    // lenient number reader would skip. The last case leaves out the shared options because its
    // own --data-dir is the fault under test.
    for (const Case& c :
         {Case{"--script " + (docs / "nan.txt").string() + data, "line 4"},
          Case{"--script " + (docs / "folder").string() + data, "folder"},
          Case{"--dump-level 1 4294967297", "4294967297"},
          Case{"--frames 99999999999999999999" + data, "99999999999999999999"},
          Case{"--window ' 960x 640'" + data, "960x 640"}, Case{"--record ''" + data, "--record"},
          Case{"--screenshot ''" + data, "--screenshot"}, Case{"--script ''" + data, "--script"},
          Case{"--headless --frames 5 --data-dir ''", "--data-dir"}}) {
        const RunResult r = runGame(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        // The folder is shared by all the cases, so a store left by one of them would make the
        // later ones fail here too.
        EXPECT_FALSE(std::filesystem::exists(docs / "data.db")) << c.args << ": the run never started";
    }
}

TEST(GameRun, AFailedScreenshotGivesOneLine) {
    TempDir docs;
    const std::string nowhere = (docs / "no-such-folder" / "shot.png").string();
    writeFile(docs / "shot.txt", "2 screenshot " + nowhere + "\n");
    // The same unwritable path is tried as a command line option and as a script line. Its parent
    // folder does not exist, and the expected status 0 means that a lost picture does not fail the
    // run.
    for (const std::string& how :
         {"--frames 4 --screenshot " + nowhere, "--frames 4 --script " + (docs / "shot.txt").string()}) {
        const RunResult r = runGame("--headless --data-dir " + docs.str() + " " + how);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << how << "\n" << r.output;
        EXPECT_NE(r.output.find(nowhere), std::string::npos) << r.output;
    }
}

// Width and height from a PNG file's header; 0 x 0 for anything else.
std::pair<int, int> pngSize(const std::filesystem::path& path) {
    const std::string bytes = testing_support::readFile(path);
    // A PNG file opens with an 8-byte signature holding "PNG" at bytes 1 to 3, then the first
    // chunk's length and type. Width follows at byte 16 and height at byte 20, so 24 bytes are the
    // least that can be read. A missing or cut file gives 0 x 0, which matches no expected size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto at = [&bytes](std::size_t i) {
        int value = 0;
        // The numbers are stored with the highest byte first: 0, 0, 16, 0 gives 16 * 256 = 4096.
        // The cast keeps bytes above 127 from counting as negative where char is signed.
        for (std::size_t k = i; k < i + 4; ++k) value = value * 256 + static_cast<unsigned char>(bytes[k]);
        return value;
    };
    return {at(16), at(20)};
}

// A window of 16384 pixels square took about 3 GB; the headless screen is at most 4096 square.
TEST(GameRun, AWindowLargerThanTheGameCanShowIsMadeSmallerWithOneLine) {
    TempDir docs;
    writeFile(docs / "big.txt",
              "2 window resize 16384 2000\n4 screenshot " + (docs / "script.png").string() + "\n5 quit\n");
    struct Case {
        std::string how;
        std::string shot;
        std::pair<int, int> size;
    };
    // Each side is limited by itself, without keeping the proportions: 16384 x 2000 becomes 4096 x
    // 2000. The first case sets the size at the start, the second resizes a running game at frame
    // 2 and takes its picture at frame 4.
    for (const Case& c :
         {Case{"--frames 3 --window 16384x16384 --screenshot " + (docs / "window.png").string(),
               "window.png",
               {4096, 4096}},
          Case{"--script " + (docs / "big.txt").string(), "script.png", {4096, 2000}}}) {
        const RunResult r = runGame("--headless --data-dir " + docs.str() + " " + c.how);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(lineCount(r.output), 1) << c.how << "\n" << r.output;
        EXPECT_NE(r.output.find("16384"), std::string::npos) << r.output;
        EXPECT_EQ(pngSize(docs / c.shot), c.size) << c.how;
    }
}

bool isFifo(const std::filesystem::path& path) {
    struct stat st {};
    // stat follows symbolic links and fails for a missing file, so a pipe that was removed or
    // replaced by a regular file gives false.
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Named pipes under the store's, the logs' and the settings' names: nothing blocks, each unusable
// file says so once, and nothing is moved or removed.
TEST(GameRun, PipesInTheDataFolderNeitherBlockNorGetTouched) {
    TempDir docs;
    // Nobody holds the other end of these pipes, so a plain blocking open for reading or for
    // writing alone would wait forever.
    for (const char* name : {"data.db", "analytics.log", "leaderboard.log", "settings.ini"})
        ASSERT_EQ(::mkfifo((docs / name).c_str(), 0644), 0) << name;
    const std::string script = std::string(DUNEBOLT_SOURCE_DIR) + "/tests/e2e/level1_playthrough.txt";
    // A played level is needed here, since a run that only shows the menu would give the game no
    // level events or new best to log.
    const RunResult r = runGame("--headless --script " + script + " --data-dir " + docs.str());
    ASSERT_EQ(r.status, 0) << "124 means it blocked: " << r.output;
    // The settings, the store, the analytics log (the level's events) and the leaderboard log (the
    // new best).
    EXPECT_EQ(lineCount(r.output), 4) << r.output;
    for (const char* name : {"settings.ini", "data.db", "analytics.log", "leaderboard.log"})
        EXPECT_NE(r.output.find(docs.str() + "/" + name), std::string::npos) << name << "\n" << r.output;
    for (const char* name : {"data.db", "analytics.log", "leaderboard.log", "settings.ini"})
        EXPECT_TRUE(isFifo(docs / name)) << name;
    // Only the folder for the player's own levels is added, empty, as on every first start.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs.path()), {}), 5) << "nothing else added";
    EXPECT_TRUE(std::filesystem::is_empty(docs / "levels"));
}

TEST(GameRun, ASocketNamedLikeTheStoreKeepsTheRunInMemory) {
    TempDir docs;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (docs / "data.db").string();
    // The path must be strictly shorter than the field: copy() writes no terminator, and the zero
    // after the path comes from the empty initialiser of addr.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    // Binding is what creates the socket file under the store's name. The descriptor stays open
    // until the run is over.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const RunResult r = runGame("--headless --frames 10 --data-dir " + docs.str());
    ::close(fd);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("socket"), std::string::npos) << r.output;
}

TEST(GameRun, WithoutADisplayARunThatIsNotHeadlessSaysSoInOneLine) {
    TempDir docs;
    // runGame keeps the environment; this run takes the display away.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
                            std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt --frames 5 --data-dir " +
                            docs.str() + " 2>&1";
    std::string output;
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) output += buf.data();
    const int raw = ::pclose(pipe);
    // pclose gives a wait status, not an exit code, so it is unpacked first; a command ended by a
    // signal shows as -1. A run that hung would show as 124 from timeout.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

TEST(GameRun, KeysDuringTheLoadingScreenAreIgnoredAndTheLevelStarts) {
    TempDir docs;
    const auto shot = docs / "later.png";
    // The tap on Start begins and ends within frame 5, and the keys and the pad button follow from
    // frame 12 to 26. The picture at frame 90 can exist only if none of them ended the run.
    writeFile(docs / "keys.txt",
              "5 touch 0 began 240 155\n5 touch 0 ended 240 155\n"  // Start
              "12 key Escape down\n13 key Escape up\n"
              "20 key Backspace down\n21 key Backspace up\n"
              "25 pad b down\n26 pad b up\n"
              "90 screenshot " +
                  shot.string() + "\n91 quit\n");
    const RunResult r =
        runGame("--headless --script " + (docs / "keys.txt").string() + " --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << "the run went on to the later frame";
    std::ifstream log(docs / "analytics.log");
    // Stream buffer iterators keep blanks and newlines. If the log is missing the text is empty,
    // and the search below fails with a plain message.
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Level 1 in level pack 1 started"), std::string::npos) << text;
}

TEST(GameRun, QuitFromTheMenuWithKeysEndsTheRunAtOnceWithTheStoreClosed) {
    TempDir docs;
    const auto tooLate = docs / "too_late.png";
    // The screenshot at frame 200 is a tripwire: it is taken only if the run outlives the Quit at
    // frame 8. The --frames 300 below then ends such a run, so the test fails quickly without
    // waiting for the timeout.
    writeFile(docs / "quit.txt",
              "3 key Escape down\n4 key Escape up\n"  // "Quit Dunebolt?", on Cancel
              "6 key Left down\n6 key Left up\n"      // to Quit
              "8 key Return down\n9 key Return up\n"
              "200 screenshot " +
                  tooLate.string() + "\n");
    const RunResult r = runGame("--headless --frames 300 --script " + (docs / "quit.txt").string() +
                                " --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(tooLate)) << "the run ended at the Quit";
    // SQLite removes its journal and write-ahead files when a database is closed properly, so one
    // left behind would mean the store was still open at exit.
    for (const char* left : {"data.db-journal", "data.db-wal"})
        EXPECT_FALSE(std::filesystem::exists(docs / left)) << left;
    EXPECT_FALSE(testing_support::storedRows(docs.str() + "/data.db").empty());
}

// The drive and the shots themselves are checked in the level (desktop controls tests).
TEST(GameRun, APadStartsALevelFromTheMenuAndPlaysIt) {
    TempDir docs;
    const auto after = docs / "after.png";
    // Stick and trigger values hold until a later line changes them: the left stick is pushed
    // fully from frame 61 to 90 and the trigger is held from 91 to 93. The drive starts well after
    // the press at frame 5 to leave time for the loading screen.
    writeFile(docs / "pad.txt",
              "3 pad dpdown down\n3 pad dpdown up\n"  // shows the focus on Start
              "5 pad a down\n6 pad a up\n"
              "61 pad lefty -1\n90 pad lefty 0\n"
              "91 pad righttrigger 1\n93 pad righttrigger 0\n"
              "100 screenshot " +
                  after.string() + "\n101 quit\n");
    const RunResult r =
        runGame("--headless --script " + (docs / "pad.txt").string() + " --data-dir " + docs.str());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream log(docs / "analytics.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The log shows that the pad started the level, and the picture at frame 100 that the run was
    // still going after the drive and the shot.
    EXPECT_NE(text.find("Level 1 in level pack 1 started"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(after)) << "the run went on in the level";
}

}  // namespace
