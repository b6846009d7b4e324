// Leaving a level by every way out: afterwards nothing of it acts (listeners, timers, keys, hooks,
// screen objects), and the back key's way out in every state of the level.

#include <gtest/gtest.h>

#include <functional>

#include "level_rig.h"
#include "play/hud.h"
#include "play/tutorial_tips.h"
#include "screens/menu.h"

namespace {

using level_rig::LevelRig;

/// What the engine holds before any level was entered, to compare with after leaving one.
struct Baseline {
    // Counts copied when the object is built, so they stay fixed while the engine's own counts
    // change.
    std::size_t frameListeners, screenTouch, keys, timers;
    explicit Baseline(engine::Engine& e)
        : frameListeners(e.enterFrameCount()),
          screenTouch(e.input().screenTouchListenerCount()),
          keys(e.input().keyListenerCount()),
          timers(e.timers().activeCount()) {}
};

// Goes through the same combat::destroyTank as the enemies below. The tank must still be in its
// display group, because the weak dispGroup is locked and dereferenced. The failure popup does not
// follow at once; callers run frames until it is there.
void destroyPlayer(LevelRig& rig) {
    auto tank = rig.tank();
    combat::destroyTank(rig.app(), rig.session().combat, *tank, *tank->dispGroup.lock());
}

// Taps the pause button's corner of the screen. Nothing opens while a failure is pending, so
// callers that need the popup must check for it.
void openPause(LevelRig& rig) {
    rig.tap(470, 10);
}

// One way out of a level. `leave` receives a level that has run for 1.5 seconds and must start a
// change that reaches the menu within the 400 ms the test then allows. The name labels failures
// and becomes part of the test's name.
struct WayOut {
    const char* name;
    std::function<void(LevelRig&)> leave;  ///< ends with the menu shown
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const WayOut& c, std::ostream* os) {
    *os << c.name;
}

class LeavingLevel : public ::testing::TestWithParam<WayOut> {};

// Counts the menu's listeners and timers, plays a level, leaves it by the given way, and then
// checks three things: the level's state is cleared, the counts are no higher than before, and
// later time and key presses bring nothing of the level back.
TEST_P(LeavingLevel, NothingOfTheLevelActsInTheMenu) {
    LevelRig rig;
    // Lets the menu settle first, so that its own listeners are part of the baseline.
    rig.frames(2);
    const Baseline menu(rig.engine());
    rig.enterLevel(1, 1);  // with tips, so their timer and controls are part of what must go
    rig.runMs(1500);
    const auto tank = rig.tank();
    ASSERT_TRUE(tank && tank->joystick && tank->touchFeedback);
    // Separate owning copies: leaving must clear the tank's own pointers, and these still allow
    // asking whether the objects were removed from the screen.
    const engine::DisplayPtr joystick = tank->joystick, marker = tank->touchFeedback;
    GetParam().leave(rig);
    rig.runMs(400);
    ASSERT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU) << GetParam().name;

    auto& app = rig.app();
    EXPECT_TRUE(app.game.levelListeners.empty());
    EXPECT_TRUE(app.game.levelTimers.empty());
    EXPECT_FALSE(rig.session().world.timeKeeper);
    // An empty std::function is false, so this holds only when all three hooks are unset. One left
    // behind could call into a level that has ended.
    EXPECT_FALSE(rig.session().combat.hooks.levelCompleted || rig.session().combat.hooks.levelFailed ||
                 rig.session().combat.hooks.flashRed);
    EXPECT_FALSE(screens::shownPopup(app));
    // Some ways out start from a paused level, so leaving has to end with physics running and the
    // pause flag cleared.
    EXPECT_TRUE(rig.engine().physics().isRunning());
    EXPECT_FALSE(app.game.paused);
    for (const char* name : {play::MENU_BUTTON_NAME, play::TIME_LABEL_NAME, play::SCOREBOARD_NAME,
                             play::TIPS_GROUP_NAME, play::TIPS_ICON_NAME, "levelIntroGroup", "redFlash"})
        EXPECT_FALSE(rig.onScreen(name)) << name;
    EXPECT_FALSE(tank->joystick);
    EXPECT_FALSE(tank->touchFeedback);
    EXPECT_TRUE(joystick->isRemoved());
    EXPECT_TRUE(marker->isRemoved());
    // At most, not equal: a leftover listener shows as a higher count, while a lower one does no
    // harm. Timers are compared further down, after three more seconds have run.
    EXPECT_LE(rig.engine().enterFrameCount(), menu.frameListeners);
    EXPECT_LE(rig.engine().input().screenTouchListenerCount(), menu.screenTouch);
    EXPECT_LE(rig.engine().input().keyListenerCount(), menu.keys);

    // Time passes, keys are pressed: the level's log, store and scene stay as they are.
    const auto events = rig.analytics();
    // The menu key must open no popup here, and the analytics log must not grow over the next
    // three seconds.
    rig.key("menu");
    rig.runMs(3000);
    EXPECT_FALSE(screens::shownPopup(app));
    EXPECT_EQ(rig.analytics(), events);
    EXPECT_LE(rig.engine().timers().activeCount(), menu.timers);
    // In the menu the back key asks the quit question. A key listener left over from the level
    // would handle the key instead, and the question would not appear.
    rig.key("back");
    rig.frames(2);
    EXPECT_EQ(rig.popupTitle(), screens::QUIT_QUESTION) << "the level took the back key";
    // A second back press must leave the player in the menu.
    rig.key("back");
    rig.frames(1);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LeavingLevel,
                         ::testing::Values(WayOut{"pause popup",
                                                  [](LevelRig& rig) {
                                                      openPause(rig);
                                                      rig.tapPopupButton("Back to Menu");
                                                  }},
                                           WayOut{"back key while running",
                                                  [](LevelRig& rig) {
                                                      rig.key("back");
                                                      rig.frames(2);
                                                  }},
                                           WayOut{"back key with the pause popup open",
                                                  [](LevelRig& rig) {
                                                      openPause(rig);
                                                      // With the popup open, back has to lead all the way
                                                      // to the menu, not just close the popup.
                                                      rig.key("back");
                                                      rig.frames(2);
                                                  }},
                                           WayOut{"back key while the failure is pending",
                                                  [](LevelRig& rig) {
                                                      destroyPlayer(rig);
                                                      // Three frames in, the player is destroyed but the
                                                      // failure popup is not up yet, so back is pressed in
                                                      // the gap between the two.
                                                      rig.frames(3);
                                                      rig.key("back");
                                                      rig.frames(2);
                                                  }},
                                           WayOut{"back key while the door opens",
                                                  [](LevelRig& rig) {
                                                      // Destroying every enemy wins the level and starts
                                                      // the door sequence, which pauses the game.
                                                      for (auto& e : rig.enemies())
                                                          combat::destroyTank(rig.app(), rig.session().combat,
                                                                              *e, *e->dispGroup.lock());
                                                      rig.frames(10);
                                                      // Confirms the sequence is under way. A failed
                                                      // ASSERT returns from this lambda only, so the test
                                                      // body would still go on.
                                                      ASSERT_TRUE(rig.app().game.paused);
                                                      rig.key("back");
                                                      rig.frames(2);
                                                  }},
                                           WayOut{"failure popup",
                                                  [](LevelRig& rig) {
                                                      destroyPlayer(rig);
                                                      // Steps one frame at a time until the popup shows,
                                                      // with a limit of 120 frames so that a missing popup
                                                      // ends in a failed scene check rather than an
                                                      // endless loop.
                                                      for (int i = 0;
                                                           i < 120 && !screens::shownPopup(rig.app()); ++i)
                                                          rig.frames(1);
                                                      rig.tapPopupButton("Back to Menu");
                                                  }},
                                           WayOut{"back key on the failure popup",
                                                  [](LevelRig& rig) {
                                                      destroyPlayer(rig);
                                                      for (int i = 0;
                                                           i < 120 && !screens::shownPopup(rig.app()); ++i)
                                                          rig.frames(1);
                                                      rig.key("back");
                                                      rig.frames(2);
                                                  }},
                                           WayOut{"completion popup",
                                                  [](LevelRig& rig) {
                                                      rig.winLevel();
                                                      rig.tapPopupButton("Back to Menu");
                                                  }},
                                           WayOut{"back key on the completion popup",
                                                  [](LevelRig& rig) {
                                                      rig.winLevel();
                                                      rig.key("back");
                                                      rig.frames(2);
                                                  }}),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "pause popup" becomes "pause_popup". Names must stay
                             // distinct after the replacement.
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(LeavingLevelForAnother, RetryAndNextLevelLeaveOneLevelsWorthOfListeners) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.runMs(500);
    // Counts for one running copy of this level. The retries load the same level, so the
    // comparison below can be exact.
    const std::size_t frameListeners = rig.engine().enterFrameCount();
    const std::size_t keyListeners = rig.engine().input().keyListenerCount();
    const std::size_t touchListeners = rig.engine().input().screenTouchListenerCount();
    // Three rounds make a leak add up: one listener left per retry would end three above the
    // baseline.
    for (int round = 0; round < 3; ++round) {
        openPause(rig);
        ASSERT_TRUE(rig.tapPopupButton("Retry"));
        rig.runMs(1000);
    }
    EXPECT_EQ(rig.engine().enterFrameCount(), frameListeners);
    EXPECT_EQ(rig.engine().input().keyListenerCount(), keyListeners);
    EXPECT_EQ(rig.engine().input().screenTouchListenerCount(), touchListeners);

    // The player's explosion of a level left by "Retry" fails nothing in the next one.
    destroyPlayer(rig);
    // Leaves the explosion running and the failure pending when the level is left.
    rig.frames(2);
    openPause(rig);  // ignored: the failure is pending
    rig.key("back");
    rig.frames(2);
    // The change to the menu is still in progress here, so the incoming scene is checked and not
    // the current one.
    ASSERT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_MENU);
    rig.enterLevel(1, 2);
    // Well past the moment when the old explosion would have reported its failure, had it survived
    // the change.
    rig.runMs(3000);
    EXPECT_FALSE(screens::shownPopup(rig.app()));
    EXPECT_FALSE(rig.app().game.ended);
    const auto events = rig.analytics();
    // The popup and the ended flag show only the present state; the log would also reveal a
    // failure that was reported and then cleared.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 2 in level pack 1 failed"), 0);
}

TEST(LeavingLevelForAnother, DoorSequenceCutShortByTheBackKeyNeverFinishesInTheNextLevel) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    for (auto& e : rig.enemies())
        combat::destroyTank(rig.app(), rig.session().combat, *e, *e->dispGroup.lock());
    // Far enough for the door sequence to have paused the game, but not to have finished.
    rig.frames(5);
    ASSERT_TRUE(rig.app().game.paused);
    rig.key("back");
    rig.frames(2);
    rig.enterLevel(1, 2);
    // Long enough for every pan and slide of the old sequence; the new level's camera and door stay put.
    const float doorX = rig.session().world.door.top->x, doorY = rig.session().world.door.top->y;
    for (int i = 0; i < 200; ++i) {
        rig.frames(1);
        // Checked in every frame because a surviving sequence might pause the game only for a
        // while and release it before the loop ends.
        ASSERT_FALSE(rig.app().game.paused) << "frame " << i;
    }
    // Exact comparison is right here: a door that is never moved keeps the very same coordinates.
    EXPECT_EQ(rig.session().world.door.top->x, doorX);
    EXPECT_EQ(rig.session().world.door.top->y, doorY);
    // The new level's clock must be running, so the old sequence has not stopped it either.
    EXPECT_TRUE(rig.session().world.timeKeeper && !rig.session().world.timeKeeper->isIdle());
}

}  // namespace
