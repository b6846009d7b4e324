// Headless screenshots of the game's four popups at 960 × 640 (double-resolution art), over a level
// floor. The PNGs go to $DUNEBOLT_SCREENSHOT_DIR when it is set (for looking at them), otherwise to a
// temporary folder. The pixels checked: the dimmed floor around the popup, and the frame under it.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "scoring/score.h"
#include "screens/popup_menu.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

// Renders each popup with a headless engine and app, then compares pixels between two screenshots
// read back from disk. The base fixture builds the engine, the app and the floor image, and offers
// helpers to take a screenshot and to read a pixel. The parameterised test shoots the bare floor
// first, because that picture is the reference for the dimming, then shows the popup and shoots
// again. A second test shoots the pause popup before and after a touch begins on one of its
// buttons. Every surface a test gets from the fixture is its own to free.
struct ShotCase {
    const char* file;
    const char* title;
    std::vector<std::string> labels;
    bool score;
    double bonus;
    const char* popupType = screens::POPUP_TYPE_IN_GAME;
    const char* message = "";
};

/// The screenshot's file name without ".png".
void PrintTo(const ShotCase& c, std::ostream* os) {
    // The result also serves as the test's parameter name, where GoogleTest accepts only letters,
    // digits and underscores, so the dot must go: "popup_plain.png" becomes "popup_plain".
    const std::string file = c.file;
    *os << file.substr(0, file.rfind('.'));
}

class PopupScreenshotBase : public ::testing::Test {
  protected:
    void SetUp() override {
        auto config = testing_support::headlessConfig(docs.str());
        // Twice the 480 × 320 content area the floor fills, so a content coordinate times 2 is a
        // pixel coordinate in the screenshots.
        config.windowWidth = 960;
        config.windowHeight = 640;
        engine = std::make_unique<engine::Engine>(config);
        app = std::make_unique<app::App>(*engine);
        auto floor = engine->newImage(&engine->sceneView(), "LevelCreate/GameBackground.png", 480, 320);
        floor->x = 240;
        floor->y = 160;
        const char* dir = std::getenv("DUNEBOLT_SCREENSHOT_DIR");
        // A variable that is set but empty counts as not set, and the pictures then go to the
        // temporary folder.
        outDir = dir && *dir ? std::filesystem::path(dir) : docs.path();
        std::filesystem::create_directories(outDir);
    }
    void TearDown() override {
        // The app was built on a reference to the engine, so it is destroyed while the engine
        // object still exists.
        engine->shutdown();
        app.reset();
        engine.reset();
    }

    // Saves the screen under the given name and loads it back as RGBA32, which gives px its fixed
    // layout of four bytes per pixel with red first. A failed save is recorded without stopping
    // the test; a file that cannot be loaded gives null, so callers check the result before
    // reading pixels. The caller frees the surface.
    SDL_Surface* shoot(const std::string& name) {
        const std::string file = (outDir / name).string();
        EXPECT_TRUE(engine->saveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    // Points at the four channel bytes of one pixel. Rows are stepped by pitch, since a row may be
    // longer than its pixels need. There is no range check, so x and y must lie inside the
    // surface, and the pointer is valid only while the surface lives.
    static const Uint8* px(SDL_Surface* s, int x, int y) {
        return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    }

    testing_support::TempDir docs;
    std::filesystem::path outDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::App> app;
};

class PopupScreenshot : public PopupScreenshotBase, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(PopupScreenshot, DimmedFloorAndFrame) {
    const ShotCase& c = GetParam();
    // The "bare_" prefix keeps this picture from being overwritten by the popup's own, which goes
    // to the same folder.
    SDL_Surface* bare = shoot(std::string("bare_") + c.file);
    ASSERT_NE(bare, nullptr);

    screens::PopupOptions o;
    o.popupType = c.popupType;
    o.title = c.title;
    o.message = c.message;
    o.buttonLabels = c.labels;
    o.buttonHandler = [](const screens::ButtonId&) {};
    if (c.score) {
        // The scoring functions below take their values from the app, so the level score is filled
        // in first. The total is 3750 + 5000 + 3333.33 = 12083.33; the bonus is set beside it and
        // not added in.
        auto& ls = app->levelScore;
        ls.speed = 3750;
        ls.accuracy = 5000;
        ls.health = 5000.0 * 2 / 3;
        ls.total = ls.speed + ls.accuracy + ls.health;
        ls.bonus = c.bonus;
        ls.newLevelHighScore = true;
        o.scores = scoring::getBreakdownValues(*app);
        o.scoreStrings = scoring::getBreakdownStrings();
        o.totalScore = scoring::getScoreString(*app);
        o.highScoreString = scoring::getNewHighScoreString(*app);
        o.bonus = scoring::getBonusValue(*app);
        o.bonusString = scoring::getBonusString();
        o.showRetryButton = true;
    }
    screens::newPopupMenu(*app, o);
    SDL_Surface* shot = shoot(c.file);
    ASSERT_NE(shot, nullptr);
    // The sample points reach x = 950 and the doubling below assumes this width, so a picture of
    // another size stops the test here.
    ASSERT_EQ(shot->w, 960);

    // Outside the popup the floor shows at half its brightness.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{950, 630}, std::pair{100, 320}}) {
        // Red, green and blue only; alpha is not compared. The tolerance of 2 leaves room for
        // rounding: a floor value of 101 expects 50.5 and accepts 49 to 52.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(px(shot, x, y)[ch], px(bare, x, y)[ch] / 2.0, 2)
                << x << ", " << y << " channel " << ch;
    }
    // Inside the frame, below the buttons, the floor no longer shows through.
    auto group = screens::shownPopup(*app);
    ASSERT_NE(group, nullptr);
    // The popup's first child is taken as its frame. The sample point lies 30 units in from the
    // frame's left edge and 12 above its bottom edge, doubled to get pixels.
    const engine::Rect frame = group->children().front()->contentBounds();
    const int fx = static_cast<int>((frame.x + 30) * 2),
              fy = static_cast<int>((frame.y + frame.height - 12) * 2);
    int differs = 0;
    // Counts the channels more than 6 away from the dimmed floor. That is wider than the tolerance
    // of 2 used outside, so a floor that merely shows through does not count; one differing
    // channel is enough.
    for (int ch = 0; ch < 3; ++ch) differs += std::abs(px(shot, fx, fy)[ch] - px(bare, fx, fy)[ch] / 2) > 6;
    EXPECT_GT(differs, 0) << "frame pixel at " << fx << ", " << fy;

    SDL_FreeSurface(bare);
    SDL_FreeSurface(shot);
}

// The file names double as test names, so each must be unique. The two "Level Completed!" cases
// differ only in file name and bonus.
INSTANTIATE_TEST_SUITE_P(
    GamePopups, PopupScreenshot,
    ::testing::Values(
        ShotCase{"popup_game_paused.png", "Game Paused", {"Resume", "Retry", "Back to Menu"}, false, 0},
        ShotCase{"popup_level_failed.png", "Level Failed", {"Back to Menu", "Retry"}, false, 0},
        ShotCase{"popup_level_completed.png", "Level Completed!", {"Back to Menu", "Next Level"}, true, 0},
        ShotCase{"popup_level_completed_bonus.png",
                 "Level Completed!",
                 {"Back to Menu", "Next Level"},
                 true,
                 10000},
        ShotCase{"popup_mission_completed.png", "Mission Completed!", {"Back to Menu"}, true, 0},
        // The plain look, which no screen of the game uses yet.
        ShotCase{"popup_plain.png",
                 "Leave the level?",
                 {"Yes", "No"},
                 false,
                 0,
                 "native",
                 "Your progress in this level is lost."}),
    [](const auto& info) { return ::testing::PrintToString(info.param); });

// A pressed popup button shows its pressed image in place of the normal one.
TEST_F(PopupScreenshotBase, APressedButtonShowsItsPressedImage) {
    screens::PopupOptions o;
    o.popupType = screens::POPUP_TYPE_IN_GAME;
    o.title = "Game Paused";
    o.message = "";
    o.buttonLabels = {"Resume", "Retry", "Back to Menu"};
    o.buttonHandler = [](const screens::ButtonId&) {};
    screens::newPopupMenu(*app, o);
    // Taken before the touch, as the reference for the unpressed button.
    SDL_Surface* rest = shoot("popup_game_paused_rest.png");
    auto group = screens::shownPopup(*app);
    ASSERT_NE(group, nullptr);
    // The point is given in the popup's own coordinates and converted, because the touch and the
    // pixel position below both need content coordinates.
    const engine::Point c = group->localToContent({240, 97.5f});
    // No Ended phase follows, so the button is still held down when the second picture is taken.
    engine->input().dispatchTouch(0, engine::TouchPhase::Began, c.x, c.y, engine->now());
    SDL_Surface* pressed = shoot("popup_game_paused_pressed.png");
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(pressed, nullptr);
    // Left of the caption, inside the button.
    const int x = static_cast<int>((c.x - 52) * 2), y = static_cast<int>(c.y * 2);
    int differs = 0;
    // Both pictures show the same popup, so a channel that moves by more than 8 comes from the
    // button's changed look.
    for (int ch = 0; ch < 3; ++ch) differs += std::abs(px(pressed, x, y)[ch] - px(rest, x, y)[ch]) > 8;
    EXPECT_GT(differs, 0);
    SDL_FreeSurface(rest);
    SDL_FreeSurface(pressed);
}

}  // namespace
