/*
 * Checks how the game reaches the outside: scores and analytics written to log files, store pages,
 * ads and service settings. The fixture tests call the helpers on a rig that is never started and
 * read the resulting files or recorded addresses. The log tests use the log class directly and put
 * a folder, pipe, device or full disk in its way. There, dropped entries must cost one console
 * line in all, and nothing may block.
 */
#include "app/services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "app/app.h"
#include "app/outside_services.h"
#include "app/settings.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"

namespace {

using testing_support::readFile;

// The rig is declared before the reference because members are initialised in that order. Its
// clock stands at 0 until a test runs frames, which makes the times in the logs exact.
class ServicesTest : public ::testing::Test {
  protected:
    testing_support::GameRig rig;
    app::App& app = rig.app();
};

TEST_F(ServicesTest, LeaderboardGetsTheRoundedScoreAndItsSeparatedText) {
    rig.frames(3);  // 100 ms
    // The half rounds up to 10001. No frame runs between the two calls, so both entries carry the
    // time 100.
    app::util::updateOpenFeintScore(app, 10000.5);
    app::util::updateOpenFeintScore(app, 123456);
    EXPECT_EQ(readFile(rig.docs() + "/leaderboard.log"), "100\t10001\t10,001\n100\t123456\t123,456\n");
}

TEST_F(ServicesTest, AnalyticsEventsAreLoggedWithTheirTime) {
    app::util::logAnalyticsEvent(app, "Level 1 in level pack 1 started");
    rig.frames(30);
    app::util::logAnalyticsEvent(app, "Rate app button in main menu");
    EXPECT_EQ(readFile(rig.docs() + "/analytics.log"),
              "0\tLevel 1 in level pack 1 started\n1000\tRate app button in main menu\n");
}

// Both addresses are built from the settings, so these are filled in first. The platform name is
// read on each call, which lets one rig test both stores.
TEST_F(ServicesTest, RateAppOpensTheStorePageOfThePlatform) {
    app.settings.APPLE_APP_ID = "123456789";
    app.settings.ANDROID_PACKAGE_NAME = "com.dunebolt.desertbattles";
    app.platformName = "iOS";
    EXPECT_TRUE(app::util::rateApp(app));
    app.platformName = "Android";
    EXPECT_TRUE(app::util::rateApp(app));
    EXPECT_EQ(rig.engine().platform().openedUrls(),
              (std::vector<std::string>{"itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
                                        "viewContentsUserReviews?type=Purple+Software&id=123456789",
                                        "market://details?id=com.dunebolt.desertbattles"}));
}

TEST(RatingPage, OnlyAnHttpOrHttpsAddressWithAHostIsAWebAddress) {
    struct Case {
        const char* url;
        bool web;
    };
    for (const Case& c :
         {Case{"https://store.example/dunebolt", true}, Case{"http://store.example", true},
          Case{"HTTPS://Store.Example/x?id=1&b=2", true}, Case{"", false}, Case{"https://", false},
          Case{"https:///path", false}, Case{"https:store.example", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"itms-apps://itunes.apple.com/x", false},
          Case{"store.example/dunebolt", false}, Case{"https://store.example/a b", false},
          Case{"https://store.example/\n--x", false}, Case{" https://store.example", false},
          Case{"ftp://store.example", false}}) {
        EXPECT_EQ(app::util::isWebAddress(c.url), c.web) << c.url;
    }
}

TEST_F(ServicesTest, AdsDoNothingWhereTheyAreNotShown) {
    app.SHOW_ADS = false;
    app::util::showAd(app);
    EXPECT_FALSE(app.services.ads.isVisible());
    app.SHOW_ADS = true;
    app::util::showAd(app);
    EXPECT_TRUE(app.services.ads.isVisible());
    app::util::hideAd(app);
    EXPECT_FALSE(app.services.ads.isVisible());
}

TEST(ServiceSettings, SecretsComeFromTheSettingsFileOrTheEnvironment) {
    testing_support::TempDir dir;
    {
        std::FILE* f = std::fopen((dir / "settings.ini").c_str(), "w");
        std::fputs(
            "# service keys\nOF_PRODUCT_KEY = "
            "abc123\nFLURRY_APP_KEY=DESKTOPKEY\nFLURRY_APP_KEY_ANDROID=DROIDKEY\n",
            f);
        std::fclose(f);
    }
    // The comment line is skipped and the spaces around the equals sign are stripped. The same
    // file gives Android its own value through the key with the _ANDROID suffix. The title is not
    // in the file, so it keeps its default.
    auto desktop = app::loadServiceSettings(dir.str(), "Linux");
    EXPECT_EQ(desktop.OF_PRODUCT_KEY, "abc123");
    EXPECT_EQ(desktop.FLURRY_APP_KEY, "DESKTOPKEY");
    EXPECT_EQ(desktop.OF_TITLE, "Dunebolt");
    EXPECT_EQ(app::loadServiceSettings(dir.str(), "Android").FLURRY_APP_KEY, "DROIDKEY");
    ::setenv("DUNEBOLT_OF_PRODUCT_KEY", "fromenv", 1);
    // The environment wins over the file and is read on each load. The variable is removed
    // afterwards because later tests run in the same process.
    EXPECT_EQ(app::loadServiceSettings(dir.str(), "Linux").OF_PRODUCT_KEY, "fromenv");
    ::unsetenv("DUNEBOLT_OF_PRODUCT_KEY");
}

long lineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Things under a log's name that are not files: a plain open would block on the pipe (no reader) or
// write into the device; the entries are dropped with one line and the thing stays as it is.
TEST(LogFile, ANonRegularFileDropsItsEntriesWithOneLine) {
    struct Case {
        const char* kind;
        std::function<bool(const std::string&)> make;
    };
    for (const Case& c :
         {Case{"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
          Case{"named pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
          Case{"device", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }}}) {
        testing_support::TempDir dir;
        const std::string path = (dir / "analytics.log").string();
        ASSERT_TRUE(c.make(path)) << c.kind;
        // lstat looks at the link itself; stat would follow the device case to /dev/null and miss
        // a link that had been replaced by something else.
        struct stat before {};
        ::lstat(path.c_str(), &before);
        app::LogFile log(dir.str(), "analytics.log");
        testing::internal::CaptureStderr();
        log.append("0\tLevel 1 in level pack 1 started");
        log.append("10\tLevel 1 in level pack 1 failed");
        const std::string out = testing::internal::GetCapturedStderr();
        // Two entries were dropped but only the first is reported, so a bad path cannot flood the
        // console.
        EXPECT_EQ(lineCount(out), 1) << c.kind << ": " << out;
        EXPECT_NE(out.find(path), std::string::npos) << out;
        EXPECT_NE(out.find(c.kind), std::string::npos) << out;
        struct stat after {};
        ::lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.kind;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.kind;
    }
}

// A pipe that someone reads is still not a log: its reader would get the entries.
TEST(LogFile, APipeWithAReaderGetsNothing) {
    testing_support::TempDir dir;
    const std::string path = (dir / "leaderboard.log").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // Without O_NONBLOCK, opening the read end would wait for a writer and hang the test.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    app::LogFile log(dir.str(), "leaderboard.log");
    testing::internal::CaptureStderr();
    log.append("100\t10001\t10,001");
    const std::string out = testing::internal::GetCapturedStderr();
    char byte = 0;
    // The read gives 0 when no writer holds the pipe and -1 when one does but has sent nothing. A
    // result of 1 would mean that part of an entry got through.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing written into the pipe";
    ::close(reader);
    EXPECT_EQ(lineCount(out), 1) << out;
}

TEST(LogFile, AFullDiskDropsEntriesWithOneLineAndLeavesWholeLines) {
    testing_support::TempDir dir;
    app::LogFile log(dir.str(), "analytics.log");
    // A long first entry: the limit that fills this file leaves room for the captured console line.
    log.append("0\t" + std::string(8000, 'x'));
    const std::string first = readFile(dir / "analytics.log");
    testing::internal::CaptureStderr();
    {
        // The first entry takes 8003 bytes with its tab and line break, so the limit is 8008. The
        // next entry needs more than the 5 bytes left, and those 5 must not stay behind as a cut
        // line. The limit ends with the block.
        testing_support::FileSizeLimit full(first.size() + 5);  // room for part of the next line only
        log.append("2000\tLevel 1 in level pack 1 completed");
        log.append("2000\tUnlocked level 2 in level pack 1");
    }
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(out), 1) << out;
    EXPECT_NE(out.find("analytics.log"), std::string::npos) << out;
    EXPECT_EQ(readFile(dir / "analytics.log"), first) << "no entry cut short";
    log.append("3000\tLevel 2 in level pack 1 started");
    EXPECT_EQ(readFile(dir / "analytics.log"), first + "3000\tLevel 2 in level pack 1 started\n")
        << "entries are written again once there is room";
}

// Opening a pipe for reading normally waits for a writer, and there is none here, so a plain open
// would hang this test instead of failing it.
TEST(ServiceSettings, APipeNamedLikeTheSettingsFileIsNotWaitedFor) {
    testing_support::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "settings.ini").c_str(), 0644), 0);
    const auto settings = app::loadServiceSettings(dir.str(), "Linux");
    EXPECT_EQ(settings.OF_TITLE, "Dunebolt") << "the defaults";
    EXPECT_EQ(settings.OF_PRODUCT_KEY, "");
}

}  // namespace
