// The main menu on the real game: both layouts, its letterbox bars, its two ways out, the outside
// services, and the two sound switches with their store, analytics, sound and music effects.

#include "screens/menu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/outside_services.h"
#include "app/progress_store.h"
#include "menu_rig.h"
#include "screens/button_focus.h"
#include "screens/popup_menu.h"
#include "screens/ui_label.h"
#include "support/sqlite_peek.h"

namespace {

using menu_rig::popupButton;
using menu_rig::popupCaptions;
using menu_rig::RigOptions;
using menu_rig::SceneRig;

// All four channels must match exactly, alpha included, so a translucent black does not pass for a
// letterbox bar further down.
bool isColor(engine::Color c, int r, int g, int b, int a) {
    return c.r == r && c.g == g && c.b == b && c.a == a;
}

// One row of the layout test: the options the rig starts with, and the advertising state and
// button places that must follow from them.
struct LayoutCase {
    const char* name;
    RigOptions options;
    // Expected value of SHOW_ADS once the game has started, not an input: the rig options alone
    // have to lead to it.
    bool ads;
    screens::MenuLayout at;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes, so it has to stay in the namespace of LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MenuLayoutTest, ButtonsStandWhereTheLayoutPutsThem) {
    const LayoutCase& c = GetParam();
    SceneRig rig(c.options);
    rig.start();
    rig.frames(1);
    // Checked before any coordinate, so a wrong choice of layout is reported as such and not as a
    // row of misplaced buttons.
    ASSERT_EQ(rig.app().SHOW_ADS, c.ads);
    ASSERT_EQ(rig.engine().scenes().currentScene(), "menu");

    struct Expected {
        const char* file;
        engine::Point at;
        float w, h;
    };
    // Positions are button centres. The first four come from the layout under test, while the two
    // sound switches keep the same place in both. MusicOff spans x 446 to 480 and SfxOff 410 to
    // 446, so they stand edge to edge in the top right corner, with y 29.5 being half of their
    // height of 59.
    const Expected expected[] = {{"StartGameButton.png", c.at.start, 245, 55},
                                 {"LevelSelectButton.png", c.at.levelSelect, 245, 55},
                                 {"HighScoresButton.png", c.at.highScores, 245, 55},
                                 {"RateAppButton.png", c.at.rateApp, 66, 64},
                                 {"SfxOff.png", {428, 29.5f}, 36, 59},
                                 {"MusicOff.png", {463, 29.5f}, 34, 59}};
    for (const Expected& e : expected) {
        auto b = rig.button(e.file);
        // Stops the test here, since the checks below dereference the button.
        ASSERT_NE(b, nullptr) << e.file;
        EXPECT_FLOAT_EQ(b->x, e.at.x) << e.file;
        EXPECT_FLOAT_EQ(b->y, e.at.y) << e.file;
        EXPECT_FLOAT_EQ(b->normalImage->w, e.w) << e.file;
        EXPECT_FLOAT_EQ(b->normalImage->h, e.h) << e.file;
        EXPECT_EQ(b->text, nullptr) << e.file << " has no caption";
    }
    // The decoration is a plain image, not a button.
    auto group = rig.engine().scenes().sceneGroup();
    const auto& kids = group->children();
    // Searched among the scene group's direct children. The cast gives null for anything that is
    // not an image, and the && then keeps the file name from being read.
    auto deco = std::find_if(kids.begin(), kids.end(), [](const engine::DisplayPtr& d) {
        auto img = std::dynamic_pointer_cast<engine::Image>(d);
        return img && img->file == "UpgradeButton.png";
    });
    // An iterator at the end must not be dereferenced, so a decoration that was not found ends the
    // test.
    ASSERT_NE(deco, kids.end());
    EXPECT_FLOAT_EQ((*deco)->x, c.at.decoration.x);
    EXPECT_FLOAT_EQ((*deco)->y, c.at.decoration.y);
    EXPECT_FALSE((*deco)->hasTouchListeners());

    // With ads every button keeps clear of the banner's strip at the bottom.
    if (c.ads) {
        // The content is 320 high, so a lower edge of at most 272 leaves the bottom 48 units free.
        // The whole content box counts here, not just the centre.
        for (auto& b : rig.buttons()) EXPECT_LE(b->contentBounds().y + b->contentBounds().height, 272.0f);
        ASSERT_NE(rig.app().adRect, nullptr);
        EXPECT_EQ(rig.app().adRect->alpha, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MenuLayoutTest,
                         ::testing::Values(LayoutCase{"NoAds", menu_rig::withStorePage(), false,
                                                      screens::MENU_LAYOUT_NO_ADS},
                                           LayoutCase{"AndroidSimulator",
                                                      {480, 320, "Android", "simulator", ""},
                                                      true,
                                                      screens::MENU_LAYOUT_ADS}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rating button and the decoration sit where the menu's description places them by the edges.
TEST(MenuLayout, EdgeDistancesOfBothLayouts) {
    // Works on the layout constants alone, without starting a game. 33 and 32 are half of the 66
    // by 64 rating button, which turns its centre into the distance of its right and lower edges
    // from the screen's.
    const auto& no = screens::MENU_LAYOUT_NO_ADS;
    EXPECT_FLOAT_EQ(480 - (no.rateApp.x + 33), 15);
    EXPECT_FLOAT_EQ(320 - (no.rateApp.y + 32), 15);
    // A negative distance puts the decoration's left edge one unit outside the screen; the next
    // check puts its lower edge 21 units below the bottom.
    EXPECT_FLOAT_EQ(no.decoration.x - 42.5f, -1);
    EXPECT_FLOAT_EQ(no.decoration.y + 54 - 320, 21);
    // The buttons are 55 high, so a step of 58 leaves 3 units between them. With ads the step is
    // 55 and they touch.
    EXPECT_FLOAT_EQ(no.levelSelect.y - no.start.y, 58);
    EXPECT_FLOAT_EQ(no.highScores.y - no.levelSelect.y, 58);
    const auto& ads = screens::MENU_LAYOUT_ADS;
    EXPECT_FLOAT_EQ(480 - (ads.rateApp.x + 33), 20);
    // The right margin grows from 15 to 20 and the lower one from 15 to 100, which puts the
    // button's lower edge at y 220, clear of the limit of 272 checked above.
    EXPECT_FLOAT_EQ(320 - (ads.rateApp.y + 32), 100);
    EXPECT_FLOAT_EQ(ads.levelSelect.y - ads.start.y, 55);
    EXPECT_FLOAT_EQ(ads.highScores.y - ads.levelSelect.y, 55);
}

// The score shows as stored, rounded, without separators, read from the store at start-up.
TEST(Menu, GlobalScoreShowsRoundedUnderItsTitle) {
    // Declared before the rig and so destroyed after it, because the app keeps its database in
    // this directory.
    testing_support::TempDir docs;
    // The row has to exist before the rig starts, since the score is read at start-up. The INT
    // column still keeps the fraction: SQLite's affinity converts a real number to an integer only
    // when nothing is lost.
    ASSERT_TRUE(testing_support::execSql(
        docs.str() + "/data.db",
        "CREATE TABLE game (field, value INT);"
        "INSERT INTO game VALUES ('global_score', 1234567.5), ('num_levels_previously_available', 24),"
        " ('num_levels_previously_available_2', 10);"));
    SceneRig rig({480, 320, "", "", docs.str()});
    rig.start();
    // The fraction survives in memory, so the rounding to 1234568 checked below belongs to the
    // display alone.
    ASSERT_DOUBLE_EQ(rig.app().game.globalScore, 1234567.5);
    std::vector<std::shared_ptr<screens::Label>> labels;
    for (const auto& d : rig.engine().scenes().sceneGroup()->children())
        if (auto l = std::dynamic_pointer_cast<screens::Label>(d)) labels.push_back(l);
    // The labels are told apart by their order in the scene group, title first and value second,
    // so the count is settled before they are indexed.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text->text(), "Score");
    EXPECT_EQ(labels[1]->text->text(), "1234568");
    for (auto& l : labels) {
        EXPECT_EQ(l->text->font(), "Georgia-Bold");
        EXPECT_TRUE(isColor(l->text->color, 255, 217, 0, 255));
        EXPECT_NE(l->shadow, nullptr) << "embossed";
    }
    // The title begins at the box's left edge; the value is centred in its box.
    EXPECT_NEAR(labels[0]->contentBounds().x, 26, 1.0);
    EXPECT_FLOAT_EQ(labels[1]->x, 52.5f);
}

// Bars cover the margins of a window taller than the content; both ways out take them away.
TEST(Menu, LetterboxBarsCoverTheMarginsUntilTheMenuIsLeft) {
    // Each way out gets a rig of its own, because taking one leaves the menu.
    for (const char* exitButton : {"StartGameButton.png", "LevelSelectButton.png"}) {
        SCOPED_TRACE(exitButton);
        // The content is 480 by 320. A window of 480 by 400 shows it at scale 1 and leaves (400 -
        // 320) / 2 = 40 units above and below, and nothing at the sides.
        SceneRig rig({480, 400, "", "", ""});
        rig.start();
        const engine::Letterbox m = rig.engine().letterbox();
        ASSERT_FLOAT_EQ(m.top, 40);
        std::vector<engine::Rect> bars;
        std::vector<engine::DisplayPtr> barObjects;
        for (const auto& d : rig.engine().screen().children()) {
            auto rect = std::dynamic_pointer_cast<engine::RectShape>(d);
            // Bars are recognised as opaque black rectangles lying directly on the screen, outside
            // the scene group. Another such rectangle there would upset the count of four.
            if (rect && isColor(rect->fill, 0, 0, 0, 255)) {
                bars.push_back(rect->contentBounds());
                barObjects.push_back(rect);
            }
        }
        // The indexes below rely on the order top, bottom, left, right. Four bars exist even
        // though the side margins are zero here: the left one simply has no width, and the right
        // one starts at the content's edge.
        ASSERT_EQ(bars.size(), 4u);
        EXPECT_FLOAT_EQ(bars[0].y, -40);
        EXPECT_FLOAT_EQ(bars[0].height, 40);
        EXPECT_FLOAT_EQ(bars[0].width, 480);
        EXPECT_FLOAT_EQ(bars[1].y, 320);
        EXPECT_FLOAT_EQ(bars[1].height, 40);
        EXPECT_FLOAT_EQ(bars[2].width, 0);
        EXPECT_FLOAT_EQ(bars[3].x, 480);

        rig.tapButton(exitButton);
        // The vector shares ownership of the bars, so they can still be asked after the screen has
        // let go of them.
        for (const auto& bar : barObjects) EXPECT_TRUE(bar->isRemoved());
    }
}

TEST(Menu, StartGoesThroughTheLoadingScreenToTheSavedLevel) {
    SceneRig rig;
    rig.start();
    // Pack and level are given different numbers, so a mix-up of the two would show in the entry
    // checked below.
    rig.app().game.curlevelpack = 2;
    rig.app().game.curlevel = 7;
    rig.frames(2);
    // Taken before the tap, because the wait of one second is measured from the press and not from
    // the end of the slide.
    const double pressedAt = rig.engine().now();
    rig.tapButton("StartGameButton.png");

    auto& scenes = rig.engine().scenes();
    EXPECT_EQ(scenes.incomingScene(), "sceneLoad");
    ASSERT_NE(scenes.sceneGroup(), nullptr);
    // The slide runs from the right edge, near 480, down to 0. Asking for more than 400 leaves
    // room for the part already covered while the tap was handled.
    EXPECT_GT(scenes.sceneGroup()->x, 400) << "slides in from the right";
    rig.runFor(250);
    EXPECT_EQ(scenes.currentScene(), "sceneLoad");
    EXPECT_FLOAT_EQ(scenes.sceneGroup()->x, 0);
    while (rig.levelsEntered().empty() && rig.engine().now() < pressedAt + 2000) rig.frames(1);
    // The loop above steps single frames and gives up after 2000 ms, so a level that is not
    // entered fails here instead of hanging the test.
    ASSERT_EQ(rig.levelsEntered().size(), 1u);
    const auto& entry = rig.levelsEntered()[0];
    EXPECT_EQ(entry.pack, 2);
    EXPECT_EQ(entry.level, 7);
    // Timers can fire only when a frame steps the clock, so the entry may be off by one frame at
    // 30 per second, about 33.3 ms, plus 1 ms for rounding.
    EXPECT_NEAR(entry.timeMs - pressedAt, 1000, 1000.0 / 30 + 1);
    EXPECT_EQ(scenes.incomingScene(), "levelLoad");
    EXPECT_GT(rig.levelGroup()->x, 400) << "the level slides in from the right too";
    rig.runFor(250);
    EXPECT_EQ(scenes.currentScene(), "levelLoad");
    EXPECT_FLOAT_EQ(rig.levelGroup()->x, 0);
    // Counted again after the slide, to catch a level that is entered a second time when the
    // transition ends.
    EXPECT_EQ(rig.levelsEntered().size(), 1u);
}

TEST(Menu, LevelSelectSlidesToThePackChooser) {
    SceneRig rig;
    rig.start();
    rig.tapButton("LevelSelectButton.png");
    auto& scenes = rig.engine().scenes();
    EXPECT_EQ(scenes.incomingScene(), "levelPackSelect");
    EXPECT_GT(scenes.sceneGroup()->x, 400);
    rig.runFor(250);
    EXPECT_EQ(scenes.currentScene(), "levelPackSelect");
    // Exactly one click: press and release together must not sound twice.
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 1);
}

TEST(Menu, OnAndroidLeaderboardAndRatingOpenTheirServicesAndTheMenuStays) {
    RigOptions android;
    android.platformName = "Android";
    SceneRig rig(android);
    rig.start();
    rig.frames(1);
    auto group = rig.engine().scenes().sceneGroup();
    // The number of objects on the screen before any tap. An equal count afterwards shows that no
    // popup was added and no bar taken away.
    const std::size_t onScreen = rig.engine().screen().numChildren();

    rig.tapButton("HighScoresButton.png");
    EXPECT_EQ(rig.app().services.leaderboard.dashboardOpens(), 1);
    EXPECT_FALSE(screens::shownPopup(rig.app())) << "the service's own screen, not the local board";
    rig.tapButton("RateAppButton.png");
    ASSERT_EQ(rig.engine().platform().openedUrls().size(), 1u);
    // Compared with the helper's own result, so this checks that the button uses it; the test
    // below spells out the Android address.
    EXPECT_EQ(rig.engine().platform().openedUrls()[0], app::util::rateAppUrl(rig.app()));

    // One event for each tap, in the order of the taps.
    EXPECT_EQ(rig.analyticsEvents(),
              (std::vector<std::string>{"OpenFeint button in main menu", "Rate app button in main menu"}));
    // The same group object, not merely the same scene name, so a menu that was left and built
    // again would fail.
    EXPECT_EQ(rig.engine().scenes().sceneGroup(), group);
    EXPECT_EQ(rig.engine().screen().numChildren(), onScreen) << "the bars stay";
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 2);
}

// A desktop shows Rate only with a rating page of its own to open, and opens only a web page;
// Android always has its store's page.
TEST(Menu, RateShowsWhereThereIsARatingPageToOpen) {
    // One source of the rating page's address and what should follow: whether the button shows,
    // which addresses a tap opens, and whether the tap is refused.
    struct Case {
        const char* name;
        const char* platform;
        const char* settingsFile;
        const char* environment;  ///< DUNEBOLT_APP_STORE_URL, or null
        bool shown;
        std::vector<std::string> opened;
        // True when the button shows but a tap opens nothing and writes one line to the console.
        bool refused;
    };
    // The file address separates two decisions: any address set is enough to show the button, but
    // only a web page is opened when it is tapped.
    for (const Case& c : {Case{"desktop without the setting", "", "", nullptr, false, {}, false},
                          Case{"desktop with a web page",
                               "",
                               menu_rig::STORE_PAGE_SETTING,
                               nullptr,
                               true,
                               {"https://store.example/dunebolt"},
                               false},
                          Case{"desktop, from the environment",
                               "",
                               "",
                               "http://store.example/d?id=7",
                               true,
                               {"http://store.example/d?id=7"},
                               false},
                          Case{"desktop with a file address",
                               "",
                               "APP_STORE_URL=file:///etc/passwd\n",
                               nullptr,
                               true,
                               {},
                               true},
                          Case{"Android", "Android", "", nullptr, true, {"market://details?id="}, false}}) {
        SCOPED_TRACE(c.name);
        // Set before the rig starts and cleared right after start(), ahead of the first ASSERT. A
        // failed assertion leaves the test at once and would otherwise hand the variable on to
        // later tests. The tap further down still opens this address, so it has been read by then.
        if (c.environment) ::setenv("DUNEBOLT_APP_STORE_URL", c.environment, 1);
        RigOptions options;
        options.platformName = c.platform;
        options.settings = c.settingsFile;
        SceneRig rig(options);
        rig.start();
        ::unsetenv("DUNEBOLT_APP_STORE_URL");
        rig.frames(1);
        auto rate = rig.button("RateAppButton.png");
        ASSERT_EQ(rate != nullptr, c.shown);
        const auto reachable = screens::focusableButtons(rig.app());
        // Keyboard focus has to agree with what is shown. With no button the search is for a null
        // pointer, which must not be in the list either.
        EXPECT_EQ(std::find(reachable.begin(), reachable.end(), rate) != reachable.end(), c.shown);
        if (!rate) continue;
        // Capturing starts here, after start-up, so the lines counted below come from the tap
        // alone.
        testing::internal::CaptureStderr();
        rig.tap(SceneRig::centre(*rate));
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rig.engine().platform().openedUrls(), c.opened);
        // Newlines are counted, so a refusal must print exactly one line and an opened page none.
        EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), c.refused ? 1 : 0) << console;
        EXPECT_EQ(console.find("/etc/passwd"), std::string::npos) << "the setting's value is not printed";
        // The press is recorded before or regardless of the outcome: a refused address yields the
        // same event as an opened one.
        EXPECT_EQ(rig.analyticsEvents(), (std::vector<std::string>{"Rate app button in main menu"}));
    }
}

TEST(Menu, AReleaseOffTheButtonDoesNothing) {
    SceneRig rig;
    rig.start();
    auto start = rig.button("StartGameButton.png");
    const engine::Point c = SceneRig::centre(*start);
    auto& input = rig.engine().input();
    input.queueTouch(0, engine::TouchPhase::Began, c.x, c.y);
    input.queueTouch(0, engine::TouchPhase::Moved, c.x, c.y + 100);
    // 100 units below the centre is well outside the 55 high button. In both layouts it is the
    // height of the High Scores button, whose centre lies 116 or 110 below, so a release there
    // must not count as a tap on that one either.
    input.queueTouch(0, engine::TouchPhase::Ended, c.x, c.y + 100);
    rig.frames(1);
    // Longer than the one second of the loading screen, so a start that was merely delayed would
    // be noticed.
    rig.runFor(1500);
    EXPECT_EQ(rig.engine().scenes().currentScene(), "menu");
    EXPECT_TRUE(rig.levelsEntered().empty());
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 1) << "the press still clicks";
}

TEST(Menu, TheBackKeysAskBeforeQuittingAndCancelKeepsTheGame) {
    // Three names for the same request; each is tried on a fresh game.
    for (const char* key : {"Escape", "Backspace", "back"}) {
        SCOPED_TRACE(key);
        SceneRig rig;
        rig.start();
        rig.frames(2);
        rig.engine().input().queueKey(key, engine::KeyPhase::Down);
        rig.engine().input().queueKey(key, engine::KeyPhase::Up);
        rig.frames(1);
        auto popup = screens::shownPopup(rig.app());
        ASSERT_TRUE(popup);
        EXPECT_EQ(popupCaptions(*popup), (std::vector<std::string>{"Quit", "Cancel"}));
        EXPECT_FALSE(rig.engine().quitRequested());
        // Zero means the menu took the key. A back key left unhandled ends the run, as the Android
        // test below shows.
        EXPECT_EQ(rig.engine().input().unhandledBackCount(), 0);
        auto cancel = popupButton(*popup, "Cancel");
        ASSERT_TRUE(cancel);
        rig.tap(SceneRig::centre(*cancel));
        EXPECT_FALSE(screens::shownPopup(rig.app()));
        // Half a second more, so a quit that came late after Cancel would be seen.
        rig.runFor(500);
        EXPECT_FALSE(rig.engine().quitRequested());
        EXPECT_EQ(rig.engine().scenes().currentScene(), "menu");
        // Asked again, the back key closes it as Cancel does.
        rig.backKey();
        ASSERT_TRUE(screens::shownPopup(rig.app()));
        rig.backKey();
        EXPECT_FALSE(screens::shownPopup(rig.app()));
        EXPECT_FALSE(rig.engine().quitRequested());
    }
}

TEST(Menu, QuitEndsTheRunAndClosesTheStore) {
    SceneRig rig;
    rig.start();
    rig.frames(2);
    rig.backKey();
    auto popup = screens::shownPopup(rig.app());
    ASSERT_TRUE(popup);
    auto quit = popupButton(*popup, "Quit");
    ASSERT_TRUE(quit);
    rig.tap(SceneRig::centre(*quit));
    // Quit only asks for the end. The store is closed when run() finishes, which is why the test
    // still has to call it.
    EXPECT_TRUE(rig.engine().quitRequested());
    rig.engine().run(5);
    EXPECT_FALSE(rig.app().store->isOpen()) << "the run's end closed the store";
}

// The window's close button (SDL's quit event) ends the run in the frame that sees it, without
// the question, and the run's end closes the store; the same with the question open.
TEST(Menu, TheWindowsCloseButtonQuitsAtOnceAndClosesTheStore) {
    for (const bool questionOpen : {false, true}) {
        SCOPED_TRACE(questionOpen ? "with the quit question open" : "on the menu");
        SceneRig rig;
        rig.start();
        rig.frames(2);
        if (questionOpen) rig.backKey();
        // Makes sure each round starts from the state it names; otherwise both could test the same
        // thing.
        ASSERT_EQ(screens::shownPopup(rig.app()) != nullptr, questionOpen);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // SDL returns 1 when the event is queued, 0 when a filter drops it and a negative number
        // on error. It is copied into SDL's queue and waits there until the engine polls.
        ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
        const double before = rig.engine().now();
        rig.engine().run(300);
        // One frame moves the clock by about 33.3 ms. Using up all 300 would move it by 10000.
        EXPECT_NEAR(rig.engine().now() - before, 1000.0 / 30, 0.01) << "one frame, not 300";
        EXPECT_TRUE(rig.engine().quitRequested());
        EXPECT_FALSE(rig.app().store->isOpen());
    }
}

TEST(Menu, OnAndroidTheBackKeyKeepsTheSystemsAction) {
    RigOptions android;
    android.platformName = "Android";
    SceneRig rig(android);
    rig.start();
    rig.frames(2);
    rig.backKey();
    rig.frames(1);
    EXPECT_FALSE(screens::shownPopup(rig.app()));
    // The menu leaves the key alone, so it counts as unhandled and the engine carries out the
    // default action, which is to end the run without a question.
    EXPECT_EQ(rig.engine().input().unhandledBackCount(), 1);
    EXPECT_TRUE(rig.engine().quitRequested());
}

TEST(Menu, FocusLossAndMinimisingChangeNothingOnTheMenu) {
    SceneRig rig;
    rig.start();
    rig.frames(2);
    // Both changes are queued together, as happens when a window is minimised and loses the focus
    // with it.
    rig.engine().input().queueWindow({engine::WindowChange::FocusLost, 0, 0});
    rig.engine().input().queueWindow({engine::WindowChange::Minimized, 0, 0});
    rig.frames(2);
    EXPECT_FALSE(screens::shownPopup(rig.app()));
    EXPECT_EQ(rig.engine().scenes().currentScene(), "menu");
    // The flag must stay clear, or the menu would hand a paused game on to the next level.
    EXPECT_FALSE(rig.app().game.paused);
}

TEST(Menu, AtRestTheMenuIsDrawnNoMoreWhileItsLogicSteps) {
    SceneRig rig;
    rig.start();
    // Thirty frames let the drawing caused by start-up die down before the count is taken.
    rig.frames(30, true);
    const long drawn = rig.engine().renderer().drawnFrames();
    const double before = rig.engine().now();
    rig.frames(60, true);
    EXPECT_EQ(rig.engine().renderer().drawnFrames(), drawn) << "nothing on the menu moves";
    // 60 frames at 30 per second make 2000 ms, so skipped drawing does not slow the game's time.
    EXPECT_NEAR(rig.engine().now() - before, 2000, 1) << "the clock still steps";
    rig.engine().input().queueKey("Down", engine::KeyPhase::Down);  // the focus outline appears
    rig.frames(2, true);
    // Two frames but one drawing: the outline's change is drawn once, and the second frame finds
    // nothing new.
    EXPECT_EQ(rig.engine().renderer().drawnFrames(), drawn + 1);
}

}  // namespace
