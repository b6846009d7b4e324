// The Options screen from the menu: the volumes heard as set (the mixer's own volumes read back),
// full screen and the aim line, the Controls screen's rebinding and its reset, all remembered across
// a restart; a stored value that is damaged gives one line and the default.

#include "screens/options_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/options.h"
#include "app/progress.h"
#include "app/second_player.h"
#include "menu_rig.h"
#include "play/level_flow.h"
#include "play/level_rig.h"
#include "screens/menu.h"
#include "screens/popup_menu.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using app::Action;
using menu_rig::RigOptions;
using menu_rig::SceneRig;

// Searches depth first in child order and gives the first object with this name that has not been
// removed. A child is compared before its own children are searched, so an outer object wins over
// one nested inside it. The group passed in is not compared itself, and the result is null when
// nothing matches.
engine::DisplayPtr findNamed(const engine::Group& group, const std::string& name) {
    for (const auto& child : group.children()) {
        if (child->name == name && !child->isRemoved()) return child;
        // A child that did not match, even a removed one with the right name, is still searched
        // when it is a group.
        if (auto g = std::dynamic_pointer_cast<engine::Group>(child))
            if (auto hit = findNamed(*g, name)) return hit;
    }
    return nullptr;
}

// Each test plays a real game over its own documents folder. The folder belongs to the fixture and
// not to the game, so the game can be replaced while its store file stays. Members are destroyed
// in reverse order, so the game goes before the folder it writes to.
struct Options : ::testing::Test {
    testing_support::TempDir docs;
    std::unique_ptr<SceneRig> rig;
    void SetUp() override { restart(); }
    // Stands for closing the game and starting it again: a new rig over the same documents folder,
    // so whatever is the same afterwards must have come from the store. Pointers and references
    // into the old rig end here.
    void restart() {
        // The old game must be gone before the new one is built. Assigning the new rig alone would
        // construct it while the old one still lived, with both working on the same documents
        // folder.
        rig.reset();
        RigOptions o;
        o.documentsDir = docs.str();
        rig = std::make_unique<SceneRig>(o);
        rig->start();
        rig->frames(3);
    }
    // Finds the object afresh on every call and taps its own origin. A failed ASSERT leaves only
    // this helper, so the test that called it goes on with its next line.
    void tapNamed(const std::string& name) {
        auto object = findNamed(rig->engine().screen(), name);
        ASSERT_TRUE(object) << name;
        rig->tap(object->localToContent({0, 0}));
    }
    // Looks only at the popup now shown and goes by the button's text, for buttons that the tests
    // know by caption instead of by object name.
    void tapCaption(const std::string& caption) {
        auto popup = screens::shownPopup(rig->app());
        ASSERT_TRUE(popup);
        auto b = menu_rig::popupButton(*popup, caption);
        ASSERT_TRUE(b) << caption;
        rig->tap(SceneRig::centre(*b));
    }
    // Gives an empty string when the name is not found, is not a button or the button has no text.
    // A wrong name therefore fails the comparison with an expected caption instead of crashing.
    std::string caption(const std::string& name) {
        auto b = std::dynamic_pointer_cast<screens::Button>(findNamed(rig->engine().screen(), name));
        return b && b->text ? b->text->text() : "";
    }
    // Reads the store file itself and not the running game's options, so a check made before a
    // restart shows that the change has already been written.
    std::string stored(const std::string& key) {
        for (const auto& row : testing_support::storedRows(docs.str() + "/data.db"))
            if (row.field == key) return row.value;
        // A key with no row gives the same empty string as a row holding one. The player 2 tests
        // use this to see that nothing was stored for player 1.
        return "";
    }
    /// Waits for the sound device, which opens once the sound library has loaded.
    void waitForSound() {
        // The wait stops at the first frame with a device and gives up after 300, so a machine
        // without sound fails the assertion below instead of hanging.
        for (int i = 0; i < 300 && !rig->engine().audio().hasDevice(); ++i) rig->frames(1);
        ASSERT_TRUE(rig->engine().audio().hasDevice());
    }
};

TEST_F(Options, TheVolumesAreHeardAsSetAndRemembered) {
    waitForSound();
    rig->tapButton(screens::OPTIONS_ICON);
    ASSERT_NE(screens::shownPopup(rig->app()), nullptr);
    // Volumes start at 100 and move 10 a tap, so three taps give 70.
    for (int i = 0; i < 3; ++i) tapNamed(screens::OPTIONS_MUSIC_DOWN);
    // One tap down gives 90, and twelve up must stop at 100. Without that stop they would reach
    // 210, and the ten taps down that follow would leave 110 instead of 0.
    tapNamed(screens::OPTIONS_EFFECTS_DOWN);
    for (int i = 0; i < 12; ++i) tapNamed(screens::OPTIONS_EFFECTS_UP);  // stops at 100
    for (int i = 0; i < 10; ++i) tapNamed(screens::OPTIONS_EFFECTS_DOWN);
    EXPECT_EQ(rig->app().options.musicVolume, 70);
    EXPECT_EQ(rig->app().options.effectsVolume, 0);
    // The mixer counts from 0 to 128 where the options count in percent: 0.7 × 128 is 89.6, which
    // rounds to 90.
    EXPECT_EQ(rig->engine().audio().mixerMusicVolume(), std::lround(0.7 * 128));
    EXPECT_EQ(rig->engine().audio().mixerEffectsVolume(), 0);
    tapNamed(screens::OPTIONS_EFFECTS_UP);
    EXPECT_EQ(rig->engine().audio().mixerEffectsVolume(), std::lround(0.1 * 128));
    // The store keeps the percentage as text, not the mixer's number, so music is "70" here and
    // not "90".
    EXPECT_EQ(stored(app::DB_MUSIC_VOLUME_KEY), "70");
    EXPECT_EQ(stored(app::DB_EFFECTS_VOLUME_KEY), "10");

    restart();
    // The device has to be open again before the new game's mixer can be asked for its volumes.
    waitForSound();
    EXPECT_EQ(rig->app().options.musicVolume, 70);
    EXPECT_EQ(rig->engine().audio().mixerMusicVolume(), std::lround(0.7 * 128));
    // The effects were left at 10 percent: 12.8, so 13 on the mixer's scale.
    EXPECT_EQ(rig->engine().audio().mixerEffectsVolume(), std::lround(0.1 * 128));
}

TEST_F(Options, FullScreenAndTheAimLineAreRememberedAndF11IsTheSameSwitch) {
    rig->tapButton(screens::OPTIONS_ICON);
    EXPECT_EQ(caption(screens::OPTIONS_FULL_SCREEN), "Off");
    tapNamed(screens::OPTIONS_FULL_SCREEN);
    tapNamed(screens::OPTIONS_AIM_LINE);
    EXPECT_TRUE(rig->engine().isFullscreen());
    EXPECT_EQ(caption(screens::OPTIONS_FULL_SCREEN), "On");
    // Both switches are written as soon as they are tapped; the Options screen is still open here.
    EXPECT_EQ(stored(app::DB_FULL_SCREEN_KEY), "yes");
    EXPECT_EQ(stored(app::DB_AIM_LINE_KEY), "yes");
    restart();
    EXPECT_TRUE(rig->engine().isFullscreen()) << "remembered across a restart";
    EXPECT_TRUE(rig->app().options.aimLine);
    // This goes past the Options screen, so the new state has to be stored by whatever follows the
    // engine's own switch and not by the button's handler.
    rig->engine().toggleFullscreen();  // what F11 does
    EXPECT_EQ(stored(app::DB_FULL_SCREEN_KEY), "no");
    // The second restart shows that the "no" replaced the "yes" stored earlier.
    restart();
    EXPECT_FALSE(rig->engine().isFullscreen());
}

TEST_F(Options, ABindingTakesTheNextKeyAndAKeyBoundElsewhereMovesHere) {
    rig->tapButton(screens::OPTIONS_ICON);
    tapCaption(screens::OPTIONS_CONTROLS);
    // Each action has four slots, counted from 0. In these tests slots 0 and 1 take keys, while 2
    // and 3 take pad buttons.
    const std::string fire0 = screens::bindingButtonName(Action::Fire, 0);
    EXPECT_EQ(caption(fire0), "Space");
    // The tap binds nothing yet: it only sets the slot waiting, and the next suitable input fills
    // it.
    tapNamed(fire0);
    EXPECT_EQ(caption(fire0), screens::BINDING_WAITING);
    auto& input = rig->engine().input();
    // Queued input is handled when a frame runs, so the caption is read only after frames(1).
    input.queueKey("K", engine::KeyPhase::Down);
    input.queueKey("K", engine::KeyPhase::Up);
    rig->frames(1);
    EXPECT_EQ(caption(fire0), "K");
    // This refers into the running game, so it must not be used after the restart() further down;
    // the checks there fetch the table again.
    const app::Bindings& bindings = rig->app().players.front().bindings;
    EXPECT_TRUE(bindings.keyDoes(engine::keyFromName("K"), Action::Fire));
    // K took the place of Space in slot 0 and was not added beside it.
    EXPECT_FALSE(bindings.keyDoes(engine::keyFromName("Space"), Action::Fire));

    // W, bound to driving up, moves to fire's second slot; driving up shows it empty.
    const std::string fire1 = screens::bindingButtonName(Action::Fire, 1);
    tapNamed(fire1);
    input.queueKey("W", engine::KeyPhase::Down);
    rig->frames(1);
    EXPECT_EQ(caption(fire1), "W");
    EXPECT_EQ(caption(screens::bindingButtonName(Action::DriveUp, 0)), screens::BINDING_EMPTY);
    // Escape cancels a choice: it stays "back" and the binding stays as it was.
    const std::string back0 = screens::bindingButtonName(Action::Back, 0);
    tapNamed(back0);
    input.queueKey("Escape", engine::KeyPhase::Down);
    rig->frames(1);
    EXPECT_EQ(caption(back0), "Backspace");
    EXPECT_NE(screens::shownPopup(rig->app()), nullptr) << "the screen stays";
    // A pad binding takes a pad button, never the pad's Back.
    const std::string padFire = screens::bindingButtonName(Action::Fire, 3);
    tapNamed(padFire);
    input.queueKey("J", engine::KeyPhase::Down);  // a key: still waiting for a button
    input.queuePadButton("back", engine::KeyPhase::Down);
    rig->frames(1);
    EXPECT_EQ(caption(padFire), screens::BINDING_EMPTY);
    // The pad's Back ended the wait without binding anything, so the slot has to be tapped again
    // before it can take a button.
    tapNamed(padFire);
    input.queuePadButton("x", engine::KeyPhase::Down);
    rig->frames(1);
    EXPECT_EQ(caption(padFire), "pad x");

    restart();
    EXPECT_TRUE(rig->app().players.front().bindings.keyDoes(engine::keyFromName("K"), Action::Fire))
        << "remembered";
    // The new game starts at the menu, so both screens have to be opened again.
    rig->tapButton(screens::OPTIONS_ICON);
    tapCaption(screens::OPTIONS_CONTROLS);
    tapCaption(screens::CONTROLS_RESET);
    // Comparing whole tables covers every change made above at once: K in place of Space, W moved
    // away from driving up, and the pad button in slot 3.
    EXPECT_EQ(rig->app().players.front().bindings, app::defaultBindings());
    // The caption is read without reopening the screen, so the reset must also redraw the buttons
    // already shown.
    EXPECT_EQ(caption(fire0), "Space");
    tapCaption(screens::CONTROLS_DONE);
    EXPECT_EQ(caption(screens::OPTIONS_FULL_SCREEN), "Off") << "back on the Options screen";
}

TEST_F(Options, ADamagedStoredValueGivesOneLineAndTheDefault) {
    // 55 lies between 0 and 100 but is not one of the steps of 10 that the buttons can set. It
    // counts as damaged and gives the default of 100; it is not rounded to a neighbouring step.
    app::saveDbField(rig->app(), app::DB_MUSIC_VOLUME_KEY, app::DbValue(55));
    app::saveDbField(rig->app(), app::DB_EFFECTS_VOLUME_KEY, app::DbValue("loud"));
    app::saveDbField(rig->app(), app::DB_AIM_LINE_KEY, app::DbValue("maybe"));
    // A row is the action's name and then its four slots, separated by tabs. The unknown key in
    // the first slot spoils the whole table: the pad button in the third is not kept either, and
    // all actions go back to their defaults.
    app::saveDbField(rig->app(), app::bindingsDbKey(1), app::DbValue("fire\tNoSuchKey\t\ta\t\n"));
    // Capturing has to start before the restart, because the complaints are written while the new
    // game reads its store.
    testing::internal::CaptureStderr();
    restart();
    const std::string lines = testing::internal::GetCapturedStderr();
    for (const char* key : {"music_volume", "effects_volume", "aim_line", "bindings_player_1"}) {
        const auto at = lines.find(key);
        ASSERT_NE(at, std::string::npos) << lines;
        // The search goes on just behind the first hit, so a key named twice anywhere in the
        // output fails, even within one line.
        EXPECT_EQ(lines.find(key, at + 1), std::string::npos) << "one line each: " << lines;
    }
    EXPECT_EQ(rig->app().options.musicVolume, 100);
    EXPECT_EQ(rig->app().options.effectsVolume, 100);
    EXPECT_FALSE(rig->app().options.aimLine);
    EXPECT_EQ(rig->app().players.front().bindings, app::defaultBindings());
}

// Friendly fire starts at Stun; each press turns it on to Full, Off and Stun again, remembered; a
// damaged stored word gives one line and Stun.
TEST_F(Options, FriendlyFireTurnsStunFullOffAndIsRemembered) {
    EXPECT_EQ(rig->app().options.friendlyFire, app::FriendlyFire::Stun);
    rig->tapButton(screens::OPTIONS_ICON);
    EXPECT_EQ(caption(screens::OPTIONS_FRIENDLY_FIRE), "Stun");
    // Two presses lead from Stun over Full to Off. Ending on a value other than the default lets
    // the restart below tell a remembered setting from a fresh one.
    for (const char* next : {"Full", "Off"}) {
        tapNamed(screens::OPTIONS_FRIENDLY_FIRE);
        EXPECT_EQ(caption(screens::OPTIONS_FRIENDLY_FIRE), next);
    }
    EXPECT_EQ(stored(app::DB_FRIENDLY_FIRE_KEY), "off");
    restart();
    EXPECT_EQ(rig->app().options.friendlyFire, app::FriendlyFire::Off);

    app::saveDbField(rig->app(), app::DB_FRIENDLY_FIRE_KEY, app::DbValue("some"));
    testing::internal::CaptureStderr();
    restart();
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find("friendly_fire"), std::string::npos) << lines;
    EXPECT_EQ(rig->app().options.friendlyFire, app::FriendlyFire::Stun);
}

TEST_F(Options, TheMenusQuitIconAsksTheQuitQuestionOnADesktopOnly) {
    rig->tapButton(screens::MENU_QUIT_ICON_IMAGE);
    auto popup = screens::shownPopup(rig->app());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(menu_rig::popupButton(*popup, "Quit"));
    // The answer only raises a request that the test can read; the process itself runs on.
    tapCaption("Quit");
    EXPECT_TRUE(rig->engine().quitRequested());

    // A second game, separate from the fixture's, is needed because the platform is chosen when
    // the rig is made.
    RigOptions android;
    android.platformName = "Android";
    SceneRig phone(android);
    phone.start();
    phone.frames(2);
    EXPECT_FALSE(phone.button(screens::MENU_QUIT_ICON_IMAGE));
    // Finding the Options icon proves that the menu was really built, so the missing quit icon is
    // not just the result of an empty screen.
    EXPECT_TRUE(phone.button(screens::OPTIONS_ICON));
}

// Options opened from the pause takes the place of the pause popup, but the level must stay paused
// underneath. Closing Options brings the pause popup back, and only Resume lets the level run
// again.
TEST(OptionsFromThePause, ClosingOptionsComesBackToThePausedLevel) {
    level_rig::LevelRig rig;
    rig.enterLevel(1, 2);
    rig.runMs(500);
    rig.key("P");
    rig.frames(2);
    ASSERT_EQ(rig.popupTitle(), "Game Paused");
    auto icon = rig.onScreen(play::PAUSE_OPTIONS_NAME);
    ASSERT_TRUE(icon);
    const engine::Point at = icon->localToContent({0, 0});
    rig.tap(at.x, at.y);
    EXPECT_EQ(rig.popupTitle(), screens::OPTIONS_TITLE);
    EXPECT_TRUE(rig.app().game.paused) << "the level stays paused";
    ASSERT_TRUE(rig.tapPopupButton(screens::OPTIONS_CLOSE));
    EXPECT_EQ(rig.popupTitle(), "Game Paused");
    ASSERT_TRUE(rig.tapPopupButton("Resume"));
    rig.frames(2);
    EXPECT_FALSE(rig.app().game.paused);
}

// The Controls screen per player: its switch shows player 2's table (the keyboard's right half and a
// pad's buttons until changed), kept under its own store key beside player 1's, remembered across a
// restart, played with once player 2 joins, and reset to its own defaults; nothing player 1's screen
// placed moves.
TEST_F(Options, TheControlsSwitchShowsEachPlayersTableWithNothingMoved) {
    rig->tapButton(screens::OPTIONS_ICON);
    tapCaption(screens::OPTIONS_CONTROLS);
    EXPECT_EQ(caption(screens::CONTROLS_PLAYER_SWITCH), "Player 1");
    // Player 1's cells are recorded by action and then by slot. The comparison below walks through
    // them with a plain index, so both loops must keep this same order.
    std::vector<engine::Rect> first;
    for (Action action : screens::rebindableActions())
        for (int slot = 0; slot < 4; ++slot)
            first.push_back(
                findNamed(rig->engine().screen(), screens::bindingButtonName(action, slot))->contentBounds());
    EXPECT_EQ(caption(screens::bindingButtonName(Action::DriveUp, 0)), "W");

    tapNamed(screens::CONTROLS_PLAYER_SWITCH);
    EXPECT_EQ(caption(screens::CONTROLS_PLAYER_SWITCH), "Player 2");
    struct Case {
        Action action;
        int slot;
        const char* shown;
    };
    // These are player 2's defaults: fire has its join key in slot 0, nothing in slot 1 and a pad
    // button in slot 2.
    for (const Case& c :
         {Case{Action::DriveUp, 0, "Up"}, Case{Action::DriveLeft, 0, "Left"}, Case{Action::AimLeft, 0, ","},
          Case{Action::AimRight, 0, "."}, Case{Action::Fire, 0, app::JOIN_KEY},
          Case{Action::Fire, 1, screens::BINDING_EMPTY}, Case{Action::Fire, 2, "pad a"}}) {
        SCOPED_TRACE(screens::bindingButtonName(c.action, c.slot));
        EXPECT_EQ(caption(screens::bindingButtonName(c.action, c.slot)), c.shown);
    }
    std::size_t i = 0;
    for (Action action : screens::rebindableActions())
        for (int slot = 0; slot < 4; ++slot) {
            const engine::Rect at =
                findNamed(rig->engine().screen(), screens::bindingButtonName(action, slot))->contentBounds();
            // Only the top left corner is compared; the cell's size is left free.
            EXPECT_EQ(at.x, first[i].x);
            EXPECT_EQ(at.y, first[i].y);
            ++i;
        }
    const engine::Rect sw =
        findNamed(rig->engine().screen(), screens::CONTROLS_PLAYER_SWITCH)->contentBounds();
    // Two boxes overlap only if they do so both across and down. The comparisons are strict, so
    // boxes that merely touch pass: a switch ending at x 50 beside a cell starting at 50 gives 50
    // < 50, which is false.
    for (const engine::Rect& cell : first)
        EXPECT_FALSE(sw.x < cell.x + cell.width && cell.x < sw.x + sw.width && sw.y < cell.y + cell.height &&
                     cell.y < sw.y + sw.height);

    tapNamed(screens::CONTROLS_PLAYER_SWITCH);
    EXPECT_EQ(caption(screens::CONTROLS_PLAYER_SWITCH), "Player 1");
    EXPECT_EQ(caption(screens::bindingButtonName(Action::DriveUp, 0)), "W");
}

TEST_F(Options, PlayerTwosBindingIsStoredApartRememberedPlayedAndReset) {
    rig->tapButton(screens::OPTIONS_ICON);
    tapCaption(screens::OPTIONS_CONTROLS);
    tapNamed(screens::CONTROLS_PLAYER_SWITCH);
    const std::string fire0 = screens::bindingButtonName(Action::Fire, 0);
    tapNamed(fire0);
    rig->engine().input().queueKey("M", engine::KeyPhase::Down);
    rig->frames(1);
    EXPECT_EQ(caption(fire0), "M");
    EXPECT_EQ(stored(app::bindingsDbKey(1)), "") << "player 1's table untouched";
    ASSERT_NE(stored(app::bindingsDbKey(2)), "");
    // M is not among the defaults passed in, so a reading that merely handed those back would not
    // equal the table in the game.
    EXPECT_EQ(app::parseBindings(stored(app::bindingsDbKey(2)), app::secondPlayerDefaults()),
              rig->app().secondPlayerBindings);
    EXPECT_TRUE(rig->app().players.front().bindings == app::defaultBindings());

    restart();
    // Player 2's table belongs to the app, not to a seated player, so it is loaded even though
    // nobody has joined yet.
    EXPECT_TRUE(rig->app().secondPlayerBindings.keyDoes(engine::keyFromName("M"), Action::Fire))
        << "remembered";
    // Seated on the keyboard, player 2 plays with it, and player 1 hands over its keys.
    app::seatSecondPlayer(rig->app().players, {true, 0}, rig->app().secondPlayerBindings);
    ASSERT_EQ(rig->app().players.size(), 2u);
    EXPECT_TRUE(rig->app().players[1].bindings.keyDoes(engine::keyFromName("M"), Action::Fire));
    const auto& given = rig->app().players.front().keysGivenUp;
    EXPECT_NE(std::find(given.begin(), given.end(), engine::keyFromName("M")), given.end());
    // Changed while seated, the new key is played with at once and handed over by player 1.
    rig->tapButton(screens::OPTIONS_ICON);
    tapCaption(screens::OPTIONS_CONTROLS);
    tapNamed(screens::CONTROLS_PLAYER_SWITCH);
    tapNamed(fire0);
    rig->engine().input().queueKey("N", engine::KeyPhase::Down);
    rig->frames(1);
    // Changing a key must leave player 2 seated, and the new key has to reach both the seated
    // player and the app's own table.
    ASSERT_EQ(rig->app().players.size(), 2u);
    EXPECT_TRUE(rig->app().players[1].bindings.keyDoes(engine::keyFromName("N"), Action::Fire));
    // The list is fetched again after the change, so the checks see it as it now stands.
    const auto& handed = rig->app().players.front().keysGivenUp;
    EXPECT_NE(std::find(handed.begin(), handed.end(), engine::keyFromName("N")), handed.end());
    // The list follows player 2's present table instead of growing: once N replaces M, player 1 no
    // longer gives up M.
    EXPECT_EQ(std::find(handed.begin(), handed.end(), engine::keyFromName("M")), handed.end());
    // Two steps lead back to the menu, Done to the Options screen and Close out of it; the Options
    // icon is needed again below.
    tapCaption(screens::CONTROLS_DONE);
    tapCaption(screens::OPTIONS_CLOSE);
    // With player 2 unseated, the reset below is tried on the app's table alone.
    app::unseatSecondPlayer(rig->app().players);

    rig->tapButton(screens::OPTIONS_ICON);
    tapCaption(screens::OPTIONS_CONTROLS);
    tapNamed(screens::CONTROLS_PLAYER_SWITCH);
    tapCaption(screens::CONTROLS_RESET);
    EXPECT_EQ(rig->app().secondPlayerBindings, app::secondPlayerDefaults());
    EXPECT_EQ(caption(fire0), app::JOIN_KEY);
    EXPECT_EQ(caption(screens::CONTROLS_PLAYER_SWITCH), "Player 2") << "reset keeps the player shown";
    // Neither the changes nor the reset on player 2's side may write a row for player 1.
    EXPECT_EQ(stored(app::bindingsDbKey(1)), "");
}

TEST_F(Options, ADamagedStoredTableGivesOneLineAndPlayerTwosDefaults) {
    // One unknown key name is enough to reject the whole row, just as for player 1.
    app::saveDbField(rig->app(), app::bindingsDbKey(2), app::DbValue("fire\tNoSuchKey\t\ta\t\n"));
    testing::internal::CaptureStderr();
    restart();
    const std::string lines = testing::internal::GetCapturedStderr();
    const auto at = lines.find("bindings_player_2");
    ASSERT_NE(at, std::string::npos) << lines;
    EXPECT_EQ(lines.find("bindings_player_2", at + 1), std::string::npos) << "one line: " << lines;
    // Damage in one player's row must not bring a complaint about the other's.
    EXPECT_EQ(lines.find("bindings_player_1"), std::string::npos) << lines;
    EXPECT_EQ(rig->app().secondPlayerBindings, app::secondPlayerDefaults());
}

// Player 2's Controls screen at 1x and 2x (DUNEBOLT_SCREENSHOT_DIR keeps the files to look at).
TEST_F(Options, PlayerTwosScreenAtBothScales) {
    const char* dir = std::getenv("DUNEBOLT_SCREENSHOT_DIR");
    // A variable that is set but empty counts as not set, and the pictures then go to the test's
    // own documents folder.
    const std::filesystem::path out = dir && *dir ? std::filesystem::path(dir) : docs.path();
    std::filesystem::create_directories(out);
    for (int width : {480, 960}) {
        SCOPED_TRACE(width);
        // A fresh game for each width begins at the menu with no popup left open from the round
        // before.
        restart();
        // The height keeps the 3:2 shape: 480 gives 320 and 960 gives 640. The change is queued
        // like input and takes effect in the frames that follow.
        rig->engine().input().queueWindow({engine::WindowChange::Resized, width, width * 2 / 3});
        rig->frames(2);
        rig->tapButton(screens::OPTIONS_ICON);
        tapCaption(screens::OPTIONS_CONTROLS);
        tapNamed(screens::CONTROLS_PLAYER_SWITCH);
        rig->frames(2);
        const std::string file = (out / ("controls_player_2_" + std::to_string(width) + ".png")).string();
        // Only the writing of the file is checked here; what the picture shows is left to the eye.
        EXPECT_TRUE(rig->engine().saveScreenshot(file));
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

}  // namespace
