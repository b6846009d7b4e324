#include <gtest/gtest.h>

#include "app/app.h"
#include "app/outside_services.h"
#include "support/game_fixture.h"

namespace {

using testing_support::readFile;

class ServicesTest : public ::testing::Test {
  protected:
    testing_support::GameRig rig;
    app::App& app = rig.app();
};

TEST_F(ServicesTest, LeaderboardGetsTheRoundedScoreAndItsSeparatedText) {
    rig.frames(3);  // 100 ms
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

TEST_F(ServicesTest, RateAppOpensTheStorePageOfThePlatform) {
    app.settings.APPLE_APP_ID = "123456789";
    app.settings.ANDROID_PACKAGE_NAME = "com.dunebolt.desertbattles";
    app.platformName = "Linux";
    EXPECT_TRUE(app::util::rateApp(app));
    app.platformName = "Android";
    EXPECT_TRUE(app::util::rateApp(app));
    EXPECT_EQ(rig.engine().platform().openedUrls(),
              (std::vector<std::string>{"itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
                                        "viewContentsUserReviews?type=Purple+Software&id=123456789",
                                        "market://details?id=com.dunebolt.desertbattles"}));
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
    auto desktop = app::loadServiceSettings(dir.str(), "Linux");
    EXPECT_EQ(desktop.OF_PRODUCT_KEY, "abc123");
    EXPECT_EQ(desktop.FLURRY_APP_KEY, "DESKTOPKEY");
    EXPECT_EQ(desktop.OF_TITLE, "Dunebolt");
    EXPECT_EQ(app::loadServiceSettings(dir.str(), "Android").FLURRY_APP_KEY, "DROIDKEY");
    ::setenv("DUNEBOLT_OF_PRODUCT_KEY", "fromenv", 1);
    EXPECT_EQ(app::loadServiceSettings(dir.str(), "Linux").OF_PRODUCT_KEY, "fromenv");
    ::unsetenv("DUNEBOLT_OF_PRODUCT_KEY");
}

}  // namespace
