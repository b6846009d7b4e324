// Headless screenshots at 960 × 640 (double-resolution art) of the menu in both layouts, the pack
// chooser, the level chooser and the loading screen, reached by tapping through the real game. The
// PNGs go to $DUNEBOLT_SCREENSHOT_DIR when it is set (for looking at them), otherwise to a temporary
// folder. The pixels checked are the ones each screen's behaviour changes.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "menu_rig.h"
#include "screens/menu.h"
#include "screens/popup_menu.h"
#include "screens/scenes.h"
#include "support/sqlite_peek.h"

namespace {

using menu_rig::RigOptions;
using menu_rig::SceneRig;

class Shots : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("DUNEBOLT_SCREENSHOT_DIR");
        outDir = dir && *dir ? std::filesystem::path(dir) : tmp.path();
        std::filesystem::create_directories(outDir);
    }
    void TearDown() override {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    }

    static RigOptions big(const std::string& platform = "", const std::string& environment = "",
                          const std::string& docs = "") {
        return {960, 640, platform, environment, docs};
    }

    SDL_Surface* shoot(SceneRig& rig, const std::string& name) {
        const std::string file = (outDir / name).string();
        EXPECT_TRUE(rig.engine().saveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        surfaces.push_back(rgba);
        return rgba;
    }

    /// The screen pixel at a content point (2 screen pixels per content pixel).
    static const Uint8* at(SDL_Surface* s, float x, float y) {
        return static_cast<const Uint8*>(s->pixels) + static_cast<int>(y * 2) * s->pitch +
               static_cast<int>(x * 2) * 4;
    }
    static int difference(SDL_Surface* a, SDL_Surface* b, float x, float y) {
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(at(a, x, y)[ch] - at(b, x, y)[ch]));
        return d;
    }
    /// The largest difference over a box of content pixels (left, top, width, height), sampled per pixel.
    static int largestDifference(SDL_Surface* a, SDL_Surface* b, engine::Rect box) {
        int d = 0;
        for (float y = box.y; y < box.y + box.height; y += 1)
            for (float x = box.x; x < box.x + box.width; x += 1) d = std::max(d, difference(a, b, x, y));
        return d;
    }
    static int brightness(SDL_Surface* s, float x, float y) {
        return (at(s, x, y)[0] + at(s, x, y)[1] + at(s, x, y)[2]) / 3;
    }

    testing_support::TempDir tmp;
    std::filesystem::path outDir;
    std::vector<SDL_Surface*> surfaces;
};

TEST_F(Shots, MenuWithItsSwitchesOnAndOff) {
    SceneRig rig(big());
    rig.start();
    rig.frames(1, true);
    SDL_Surface* on = shoot(rig, "menu.png");
    rig.tapButton("SfxOff.png");
    rig.tapButton("MusicOff.png");
    rig.frames(1, true);
    SDL_Surface* off = shoot(rig, "menu_sound_off.png");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    ASSERT_EQ(on->w, 960);
    // The "off" images show over the switches, and only there.
    EXPECT_GT(largestDifference(on, off, {410, 0, 36, 59}), 64);
    EXPECT_GT(largestDifference(on, off, {446, 0, 34, 59}), 64);
    EXPECT_EQ(largestDifference(on, off, {0, 60, 480, 260}), 0);
    EXPECT_EQ(largestDifference(on, off, {0, 0, 409, 60}), 0);
}

TEST_F(Shots, TheMenuShownAgainLooksAsAtItsFirstShow) {
    // Its pictures are freed while another scene is shown and made again from their files.
    SceneRig rig(big());
    rig.start();
    rig.frames(1, true);
    SDL_Surface* first = shoot(rig, "menu_first.png");
    rig.engine().scenes().gotoScene(screens::SCENE_LOAD, engine::SceneEffect::None);
    rig.frames(2, true);
    EXPECT_FALSE(rig.engine().renderer().hasImage(screens::MENU_START_BUTTON));
    rig.engine().scenes().gotoScene(screens::SCENE_MENU, engine::SceneEffect::None);
    rig.frames(2, true);
    SDL_Surface* again = shoot(rig, "menu_again.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(largestDifference(first, again, {0, 0, 480, 320}), 0);
}

TEST_F(Shots, MenuWithTheBanner) {
    SceneRig rig(big("Android", "simulator"));
    rig.start();
    rig.frames(1, true);
    SDL_Surface* shot = shoot(rig, "menu_ads.png");
    ASSERT_NE(shot, nullptr);
    // The banner's stand-in is black across its strip; the buttons stand above it.
    EXPECT_LT(brightness(shot, 240, 300), 4);
    EXPECT_LT(brightness(shot, 100, 280), 4);
    EXPECT_GT(brightness(shot, 440, 300), 4) << "beside the banner the background shows";
}

TEST_F(Shots, RateShowsOnlyWithAStorePage) {
    SceneRig without(big());
    without.start();
    without.frames(1, true);
    SDL_Surface* plain = shoot(without, "menu_without_rate.png");
    RigOptions options = big();
    options.settings = menu_rig::STORE_PAGE_SETTING;
    SceneRig with(options);
    with.start();
    with.frames(1, true);
    SDL_Surface* rate = shoot(with, "menu.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(rate, nullptr);
    const auto& at = screens::MENU_LAYOUT_NO_ADS.rateApp;
    EXPECT_GT(largestDifference(plain, rate, {at.x - 33, at.y - 32, 66, 64}), 64);
    EXPECT_EQ(largestDifference(plain, rate, {0, 0, at.x - 34, 320}), 0) << "nothing else changes";
}

// The board over the dimmed menu, with the bests of a store file: level 1 full, 2 half, 3 none.
TEST_F(Shots, HighScoresBoard) {
    testing_support::TempDir docs;
    ASSERT_TRUE(
        testing_support::execSql(docs.str() + "/data.db",
                                 "CREATE TABLE game (field, value INT);"
                                 "INSERT INTO game VALUES ('level_score_1', 15000), ('level_score_2', 7500),"
                                 " ('global_score', 52500), ('num_levels_previously_available', 24),"
                                 " ('num_levels_previously_available_2', 10);"));
    SceneRig rig(big("", "", docs.str()));
    rig.start();
    rig.frames(1, true);
    SDL_Surface* menu = shoot(rig, "menu_for_board.png");
    rig.tapButton("HighScoresButton.png");
    rig.frames(1, true);
    SDL_Surface* board = shoot(rig, "high_scores_board.png");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_LT(brightness(board, 20, 160), brightness(menu, 20, 160)) << "the menu is dimmed beside the frame";

    // The first page's three bars, top to bottom, sampled at their left quarter.
    std::vector<engine::Point> bars;
    std::function<void(const engine::Group&)> find = [&](const engine::Group& g) {
        for (const auto& child : g.children()) {
            auto group = std::dynamic_pointer_cast<engine::Group>(child);
            if (!group) continue;
            auto image = group->numChildren()
                             ? std::dynamic_pointer_cast<engine::Image>(group->children().front())
                             : nullptr;
            if (image && image->file == "ScoreFilled.png")
                bars.push_back(group->localToContent({-69.0f / 4, 0}));
            else
                find(*group);
        }
    };
    find(*screens::shownPopup(rig.app()));
    ASSERT_EQ(bars.size(), 6u) << "three levels of each pack";
    const int full = brightness(board, bars[0].x, bars[0].y), half = brightness(board, bars[1].x, bars[1].y),
              none = brightness(board, bars[2].x, bars[2].y);
    EXPECT_EQ(full, half) << "half a bar fills its left quarter";
    EXPECT_NE(half, none);
}

TEST_F(Shots, PackChooser) {
    SceneRig rig(big());
    rig.start();
    rig.tapButton("LevelSelectButton.png");
    rig.runFor(250);
    rig.frames(1, true);
    SDL_Surface* rest = shoot(rig, "level_pack_select.png");
    // A finger held on pack 1 shows its pressed image.
    auto pack1 = rig.button("LevelPack1Button.png");
    const engine::Point c = SceneRig::centre(*pack1);
    rig.engine().input().queueTouch(0, engine::TouchPhase::Began, c.x, c.y);
    rig.frames(1, true);
    SDL_Surface* pressed = shoot(rig, "level_pack_select_pressed.png");
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(pressed, nullptr);
    int changed = 0;
    for (float x = 80; x <= 190; x += 10) changed += difference(rest, pressed, x, 166) > 8;
    EXPECT_GT(changed, 0);
    EXPECT_EQ(difference(rest, pressed, 341, 174), 0) << "pack 2 keeps its look";
}

TEST_F(Shots, LevelChooserPagesOfPackOne) {
    testing_support::TempDir docs;
    ASSERT_TRUE(
        testing_support::execSql(docs.str() + "/data.db",
                                 "CREATE TABLE game (field, value INT);"
                                 "INSERT INTO game VALUES ('level_score_1', 15000), ('level_score_2', 7500),"
                                 " ('max_level_unlocked', 14), ('num_levels_previously_available', 24),"
                                 " ('num_levels_previously_available_2', 10);"));
    SceneRig rig(big("", "", docs.str()));
    rig.start();
    rig.tapButton("LevelSelectButton.png");
    rig.runFor(250);
    rig.tapButton("LevelPack1Button.png");
    rig.runFor(250);
    rig.frames(1, true);
    SDL_Surface* page1 = shoot(rig, "level_select_pack1_page1.png");
    rig.tapButton("LevelsRightButton.png");
    rig.runFor(350);
    rig.frames(1, true);
    SDL_Surface* page2 = shoot(rig, "level_select_pack1_page2.png");
    ASSERT_NE(page1, nullptr);
    ASSERT_NE(page2, nullptr);
    // Card 1 (top left) is open; on page 2 the same place holds level 13, also open, while the card
    // in the same place on the second row (level 17) is locked and shows the lock.
    const float windowX = 26 + 49.5f, row2 = 130 + 38.5f;
    EXPECT_GT(difference(page1, page2, windowX, row2), 8) << "level 5 open, level 17 locked";
    // The star bars: level 1 full, level 2 half, level 3 empty, at the bars' left quarter.
    const float starsY = 40 + 83 - 18 + 6.5f, quarter = 48.5f - 17;
    const int full = brightness(page1, 26 + quarter, starsY), half = brightness(page1, 136 + quarter, starsY),
              none = brightness(page1, 246 + quarter, starsY);
    EXPECT_EQ(full, half) << "half a bar fills its left quarter";
    EXPECT_NE(half, none);
}

TEST_F(Shots, LoadingScreenHalfWay) {
    SceneRig rig(big());
    rig.start();
    rig.engine().scenes().gotoScene("sceneLoad", engine::SceneEffect::None);
    rig.frames(1, true);
    SDL_Surface* first = shoot(rig, "scene_load_start.png");
    rig.runFor(500);
    rig.frames(1, true);
    SDL_Surface* half = shoot(rig, "scene_load.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(half, nullptr);
    // The left part of the bar has been revealed; its right end is still the empty trough.
    EXPECT_GT(difference(first, half, 160, 249), 8);
    EXPECT_EQ(difference(first, half, 335, 249), 0);
    // The tank has left its start and stands about half way along the bar.
    EXPECT_GT(difference(first, half, 146, 249), 8);
    EXPECT_GT(difference(first, half, 146 + (337 - 146) * 0.53f, 249), 8);
}

}  // namespace
