// The idle menu's demo in-process, on the real start-up, scenes, store and automatic player: when it
// starts, what ends it, what it leaves behind, and the order the demos take the player's levels in.

#include "attract/attract_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/options.h"
#include "app/progress.h"
#include "bot/touch_driver.h"
#include "play/level_session.h"
#include "screens/button_focus.h"
#include "screens/menu.h"
#include "screens/popup_menu.h"
#include "screens/scenes.h"
#include "support/game_fixture.h"
#include "support/sqlite_peek.h"

namespace {

using attract::AttractMode;
using attract::DemoLevel;
using engine::Input;

constexpr int IDLE_FRAMES = static_cast<int>(attract::ATTRACT_IDLE_MS / engine::FRAME_MS);

class Attract : public ::testing::Test {
  protected:
    void SetUp() override {
        rig.start();
        rig.frames(2);  // the level files are taken in the second frame
        attract = std::make_unique<AttractMode>(rig.app(), *rig.currentLevel());
        rig.engine().setBeforeFrame([this](long f) { attract->beforeFrame(f); });
        rig.engine().setAfterFrame([this](long f) { attract->afterFrame(f); });
    }
    void TearDown() override {
        rig.engine().setBeforeFrame({});
        rig.engine().setAfterFrame({});
        attract.reset();
    }

    Input& input() { return rig.engine().input(); }
    bool onMenu() {
        return rig.engine().scenes().incomingScene() == screens::SCENE_MENU && !attract->demoRunning();
    }
    /// Waits out the idle time: the demo starts with the frame that ends it.
    void startDemo() {
        rig.frames(IDLE_FRAMES + 2);
        ASSERT_TRUE(attract->demoRunning());
        rig.frames(30);  // the automatic player drives
        ASSERT_TRUE(attract->demoRunning());
    }

    /// Everything of the records a demo may touch, as one text.
    std::string records() {
        const app::App& a = rig.app();
        std::ostringstream out;
        out << a.game.curlevelpack << ' ' << a.game.curlevel << ' ' << a.game.tmplevelpack << ' '
            << a.game.globalScore << ' ' << a.game.userFirstGame << a.game.userHasntWon << a.game.showTutorial
            << a.game.sfxOn << a.game.musicOn << a.game.ended << a.game.paused << ' ' << a.game.x << ' '
            << a.game.y << " |";
        for (int p = 1; p <= a.game.numlevelpacks; ++p) {
            out << ' ' << a.game.numLevelsUnlocked[p] << ':';
            for (int l = 1; l <= a.game.numlevels[p]; ++l) out << ' ' << a.scores[p][l];
        }
        out << " | " << a.level.lives << ' ' << a.level.numEnemiesTotal << ' ' << a.level.allEnemiesKilled
            << ' ' << a.levelScore.total << ' ' << a.levelScore.bulletsShot;
        return out.str();
    }

    testing_support::GameRig rig;
    std::unique_ptr<AttractMode> attract;
};

TEST_F(Attract, ThirtySecondsIdleStartsADemoUnderItsBannerAtHalfVolume) {
    rig.frames(IDLE_FRAMES - 4);
    EXPECT_FALSE(attract->demoRunning());
    rig.frames(6);
    ASSERT_TRUE(attract->demoRunning());
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LEVEL);
    EXPECT_TRUE(rig.app().playingDemo);
    const auto banner = rig.engine().screen().children().back();
    EXPECT_EQ(banner->name, attract::DEMO_BANNER_NAME);
    EXPECT_EQ(rig.engine().audio().mixerMusicVolume(), 64);  // half of SDL_mixer's 128
    EXPECT_EQ(rig.engine().audio().mixerEffectsVolume(), 64);
    // The automatic player plays it with its touches: its drive finger holds the joystick.
    ASSERT_NE(rig.session(), nullptr);
    rig.frames(90);
    EXPECT_TRUE(input().isTouchDown(bot::DRIVE_FINGER));

    input().queueKey("Space", engine::KeyPhase::Down);
    rig.frames(1);
    EXPECT_TRUE(onMenu());
    EXPECT_FALSE(rig.app().playingDemo);
    EXPECT_TRUE(banner->isRemoved());
    EXPECT_EQ(rig.engine().audio().mixerMusicVolume(), 128);
    // The key that woke the menu reaches nothing: it is not even held.
    EXPECT_FALSE(input().isKeyDown("Space"));
}

// Every kind of input a person gives ends the demo at once; a stick's drift does not.
TEST_F(Attract, AnyInputEndsTheDemo) {
    const std::vector<std::pair<const char*, std::function<void(Input&)>>> inputs = {
        {"key", [](Input& in) { in.queueKey("Return", engine::KeyPhase::Down); }},
        {"pad button", [](Input& in) { in.queuePadButton("a", engine::KeyPhase::Down); }},
        {"click", [](Input& in) { in.queueMouse(engine::TouchPhase::Began, 100, 100); }},
        {"touch", [](Input& in) { in.queueTouch(5, engine::TouchPhase::Began, 100, 100); }},
        {"pointer", [](Input& in) { in.queuePointer(10, 10); }},
        {"stick", [](Input& in) { in.queuePadAxis("leftx", 0.8f); }},
        {"pad plugged in", [](Input& in) { in.queuePadDevice(1, true); }},
        {"focus lost",
         [](Input& in) {
             in.queueWindow({engine::WindowChange::FocusLost, 0, 0});
         }},
        {"minimised",
         [](Input& in) {
             in.queueWindow({engine::WindowChange::Minimized, 0, 0});
         }},
        {"resized",
         [](Input& in) {
             in.queueWindow({engine::WindowChange::Resized, 800, 600});
         }},
    };
    for (const auto& [what, give] : inputs) {
        SCOPED_TRACE(what);
        input().queueWindow({engine::WindowChange::FocusGained, 0, 0});
        input().queueWindow({engine::WindowChange::Restored, 0, 0});
        startDemo();
        give(input());
        rig.frames(1);
        EXPECT_TRUE(onMenu());
        // Let go of whatever was pressed.
        input().queueKey("Return", engine::KeyPhase::Up);
        input().queuePadButton("a", engine::KeyPhase::Up);
        input().queueMouse(engine::TouchPhase::Ended, 100, 100);
        input().queueTouch(5, engine::TouchPhase::Ended, 100, 100);
        input().queuePadAxis("leftx", 0);
        rig.frames(1);
    }
    input().queueWindow({engine::WindowChange::FocusGained, 0, 0});
    input().queueWindow({engine::WindowChange::Restored, 0, 0});
    startDemo();
    input().queuePadAxis("leftx", 0.1f);
    rig.frames(1);
    EXPECT_TRUE(attract->demoRunning());
}

// A player of keys finds the menu's outline where it was.
TEST_F(Attract, TheMenuComesBackWithTheOutlineWhereItWas) {
    for (int press = 0; press < 2; ++press) {  // the first shows the outline, the second moves it
        input().queueKey("Down", engine::KeyPhase::Down);
        input().queueKey("Down", engine::KeyPhase::Up);
        rig.frames(1);
    }
    ASSERT_NE(screens::keyFocusedButton(rig.app()), nullptr);
    const engine::Point before = screens::keyFocusedButton(rig.app())->localToContent({0, 0});
    EXPECT_EQ(before.y, screens::MENU_LAYOUT_NO_ADS.levelSelect.y);
    startDemo();
    input().queueKey("Space", engine::KeyPhase::Down);
    rig.frames(2);
    ASSERT_TRUE(onMenu());
    const auto after = screens::keyFocusedButton(rig.app());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->localToContent({0, 0}).x, before.x);
    EXPECT_EQ(after->localToContent({0, 0}).y, before.y);
}

// A key while the demo is still fading in ends it as well: the menu comes back whole, with nothing
// of the level left on the screen.
TEST_F(Attract, AKeyDuringTheFadeIntoTheDemo) {
    rig.frames(IDLE_FRAMES + 2);
    ASSERT_TRUE(attract->demoRunning());
    ASSERT_TRUE(rig.engine().scenes().isChanging());
    input().queueKey("Return", engine::KeyPhase::Down);
    rig.frames(1);
    EXPECT_FALSE(attract->demoRunning());
    rig.frames(30);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU);
    EXPECT_FALSE(rig.engine().scenes().isChanging());
    ASSERT_NE(rig.session(), nullptr);
    EXPECT_TRUE(rig.session()->cleanedUp);
    for (const auto& shown : rig.engine().screen().children())
        EXPECT_NE(shown->name, attract::DEMO_BANNER_NAME);
    EXPECT_EQ(rig.app().engine.physics().bodyCount(), 0u);
}

// The rest of the press that woke the menu reaches nothing either: Escape's release on the menu
// would ask "Quit Dunebolt?", a touch's end over Start would start a level.
TEST_F(Attract, TheWakingPressEndsUnseen) {
    startDemo();
    input().queueKey("Escape", engine::KeyPhase::Down);
    rig.frames(1);
    input().queueKey("Escape", engine::KeyPhase::Up);
    rig.frames(2);
    EXPECT_TRUE(onMenu());
    EXPECT_EQ(screens::shownPopup(rig.app()), nullptr);
    // The next press is the menu's again.
    input().queueKey("Escape", engine::KeyPhase::Down);
    input().queueKey("Escape", engine::KeyPhase::Up);
    rig.frames(2);
    EXPECT_NE(screens::shownPopup(rig.app()), nullptr);
    screens::cleanup(rig.app());

    startDemo();
    input().queueMouse(engine::TouchPhase::Began, 240, 155);
    rig.frames(1);
    input().queueMouse(engine::TouchPhase::Ended, 240, 155);
    rig.frames(40);
    EXPECT_TRUE(onMenu());
}

// A demo's level may run to its end by itself: the completion (scores, unlock, global score, the
// win flag, the next level) is neither saved nor logged nor submitted, and every record is put back.
TEST_F(Attract, AWonDemoLeavesRecordsStoreAndLogsAsTheyWere) {
    app::App& a = rig.app();
    a.game.curlevelpack = 2;
    a.game.curlevel = 3;
    a.scores[1][1] = 12345;
    a.game.globalScore = 42345;
    const std::string before = records();
    const auto stored = testing_support::storedRows(rig.docs() + "/data.db");
    const std::string analytics = rig.docs() + "/analytics.log";
    const bool loggedBefore = std::filesystem::exists(analytics);

    rig.frames(IDLE_FRAMES + 2);
    ASSERT_TRUE(attract->demoRunning());
    EXPECT_EQ(attract->lastDemo(), (DemoLevel{1, 1}));  // after the current level 2-3: round to the first
    EXPECT_EQ(a.game.curlevelpack, 1);
    bool won = false;
    for (int i = 0; i < 6000 && attract->demoRunning(); ++i) {
        rig.frames(1);
        won |= a.game.ended && a.level.allEnemiesKilled && a.levelScore.total > 0;
    }
    ASSERT_TRUE(won) << "the demo's level was not won";
    EXPECT_TRUE(onMenu());
    EXPECT_EQ(records(), before);
    EXPECT_EQ(testing_support::storedRows(rig.docs() + "/data.db"), stored);
    EXPECT_EQ(std::filesystem::exists(analytics), loggedBefore);
    EXPECT_FALSE(std::filesystem::exists(rig.docs() + "/leaderboard.log"));

    // The idle wait starts again once the menu has faded in, and the next demo plays another level.
    rig.frames(IDLE_FRAMES - 4);
    EXPECT_FALSE(attract->demoRunning());
    rig.frames(40);
    ASSERT_TRUE(attract->demoRunning());
    EXPECT_NE(attract->lastDemo(), (DemoLevel{1, 1}));
}

// The demo's other two ends: its level lost (the failure popup stays two seconds), or its time up
// (four times the level's target time, here cut to one second). Each brings the menu back with the
// records as they were and nothing logged.
TEST_F(Attract, ALostOrTimedOutDemoBringsTheMenuBack) {
    const std::string analytics = rig.docs() + "/analytics.log";
    const std::vector<std::pair<const char*, std::function<void(play::LevelSession&)>>> ends = {
        {"lost", [](play::LevelSession& s) { s.combat.hooks.levelFailed(); }},
        {"time", [](play::LevelSession& s) { s.world.desc.targetTime = 1; }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        const std::string before = records();
        startDemo();
        ASSERT_NE(rig.session(), nullptr);
        end(*rig.session());
        rig.frames(2);
        EXPECT_TRUE(attract->demoRunning());  // the popup stays, the clock runs on
        int frames = 0;
        while (attract->demoRunning() && frames < 300) {
            rig.frames(1);
            ++frames;
        }
        EXPECT_FALSE(attract->demoRunning());
        EXPECT_GE(frames, 30);
        EXPECT_LT(frames, 150);
        rig.frames(30);
        EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU);
        EXPECT_EQ(records(), before);
        EXPECT_FALSE(std::filesystem::exists(analytics));
    }
}

// The menu waits only while a person could be watching it: not behind a popup, not while the window
// is without focus or minimised, not with the switch off; and any input starts the wait again.
TEST_F(Attract, TheIdleClockRunsOnlyOnTheBareWatchedMenu) {
    input().queueWindow({engine::WindowChange::FocusLost, 0, 0});
    rig.frames(IDLE_FRAMES * 2);
    EXPECT_FALSE(attract->demoRunning());
    input().queueWindow({engine::WindowChange::FocusGained, 0, 0});
    rig.frames(IDLE_FRAMES - 4);
    EXPECT_FALSE(attract->demoRunning());
    input().queuePointer(50, 50);  // any input: the wait starts again
    rig.frames(IDLE_FRAMES - 4);
    EXPECT_FALSE(attract->demoRunning());

    screens::askToQuit(rig.app());
    rig.frames(IDLE_FRAMES * 2);
    EXPECT_FALSE(attract->demoRunning());
    screens::cleanup(rig.app());

    app::setAttractMode(rig.app(), false);
    rig.frames(IDLE_FRAMES * 2);
    EXPECT_FALSE(attract->demoRunning());
    EXPECT_EQ(app::readDbField(rig.app(), app::DB_ATTRACT_MODE_KEY, app::DbValue("")).asText(), "no");
    app::setAttractMode(rig.app(), true);
    rig.frames(IDLE_FRAMES + 2);
    EXPECT_TRUE(attract->demoRunning());
}

TEST(DemoLevels, EachDemoTakesTheNextUnlockedLevel) {
    testing_support::GameRig rig;
    rig.start();
    rig.frames(2);
    app::GameRecord& game = rig.app().game;
    game.numLevelsUnlocked[1] = 2;
    game.numLevelsUnlocked[2] = 1;
    game.curlevelpack = 1;
    game.curlevel = 1;
    EXPECT_EQ(attract::unlockedLevels(game), (std::vector<DemoLevel>{{1, 1}, {1, 2}, {2, 1}}));
    std::optional<DemoLevel> last;
    std::vector<DemoLevel> played;
    for (int i = 0; i < 4; ++i) played.push_back(*(last = attract::nextDemoLevel(game, last)));
    EXPECT_EQ(played, (std::vector<DemoLevel>{{1, 2}, {2, 1}, {1, 1}, {1, 2}}));
    // One level unlocked: it is the only one to show.
    game.numLevelsUnlocked[1] = 1;
    game.numLevelsUnlocked[2] = 0;
    EXPECT_EQ(attract::nextDemoLevel(game, DemoLevel{1, 1}), (DemoLevel{1, 1}));
    // More unlocked than the pack holds counts the pack's levels only.
    game.numLevelsUnlocked[2] = 99;
    EXPECT_EQ(attract::unlockedLevels(game).size(), 1u + static_cast<std::size_t>(game.numlevels[2]));
}

}  // namespace
