// Buttons without a mouse on the real screens: the nearest button in each direction, the outline a
// touch player never sees, presses with Return, Space and a pad's A, and the focus each popup
// starts on.

#include "screens/button_focus.h"

#include <gtest/gtest.h>

#include "menu_rig.h"
#include "play/level_rig.h"
#include "screens/menu.h"
#include "screens/popup_menu.h"

namespace {

using menu_rig::SceneRig;
using screens::FocusMove;

// The result is an index into the list of points, or nullopt when no button lies that way. Y grows
// downwards, so Down looks for larger y.
TEST(ButtonFocus, NearestButtonLiesThatWayWithTheLeastDistanceAlongAndTwiceAcross) {
    // A pair of buttons on one row above a column of two.
    const std::vector<engine::Point> at{{180, 100}, {300, 100}, {240, 160}, {240, 220}};
    struct Case {
        engine::Point from;
        FocusMove move;
        std::optional<std::size_t> expected;
    };
    // Going Right from (180, 100), the row mate costs 120 along and nothing across, while (240,
    // 160) costs 60 + 2 × 60 = 180, so the row mate wins. Going Up from (240, 160), both top
    // buttons cost 180. The starting button is in the list too, but at distance 0 it is never its
    // own neighbour.
    for (const Case& c :
         {Case{{240, 160}, FocusMove::Down, 3}, Case{{240, 220}, FocusMove::Up, 2},
          Case{{240, 160}, FocusMove::Up, 0},  // a tie: the first in drawing order
          Case{{180, 100}, FocusMove::Right, 1}, Case{{300, 100}, FocusMove::Left, 0},
          Case{{180, 100}, FocusMove::Left, std::nullopt}, Case{{240, 220}, FocusMove::Down, std::nullopt},
          Case{{300, 100}, FocusMove::Down, 2},
          Case{{240, 160.5f}, FocusMove::Up, 0},  // half a pixel is not "that way"
          Case{{180, 100}, FocusMove::Down, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " move " << static_cast<int>(c.move));
        EXPECT_EQ(screens::nearestInDirection(c.from, at, c.move), c.expected);
    }
}

// Drives the main menu through queued input, so a test sees the focus just as the running frames
// leave it.
struct MenuKeys : ::testing::Test {
    SceneRig rig{menu_rig::withStorePage()};
    void SetUp() override {
        rig.start();
        rig.frames(2);
    }
    // Queues a full press and release, then runs one frame to have them handled. Pad buttons have
    // their own queue and names, such as "dpdown" and "a".
    void key(const char* name, bool fromPad = false) {
        auto& input = rig.engine().input();
        if (fromPad) {
            input.queuePadButton(name, engine::KeyPhase::Down);
            input.queuePadButton(name, engine::KeyPhase::Up);
        } else {
            input.queueKey(name, engine::KeyPhase::Down);
            input.queueKey(name, engine::KeyPhase::Up);
        }
        rig.frames(1);
    }
    // Empty both when nothing has the focus and when the focused button has no image, so a
    // caption-only button reads as "" here.
    std::string focusedImage() {
        auto b = screens::keyFocusedButton(rig.app());
        return b && b->normalImage ? b->normalImage->file : "";
    }
    std::string focusedCaption() {
        auto b = screens::keyFocusedButton(rig.app());
        return b && b->text ? b->text->text() : "";
    }
};

TEST_F(MenuKeys, ArrowsWalkTheMainMenuOnlyAfterAKeyShowsTheOutline) {
    // Two taps leave the music setting as it was, and show that mouse use alone brings up no
    // outline.
    rig.tapButton("MusicOff.png");  // a mouse player: the switch toggles, no outline
    rig.tapButton("MusicOff.png");
    EXPECT_FALSE(screens::keyFocusedButton(rig.app()));

    key("Down");
    EXPECT_EQ(focusedImage(), "StartGameButton.png") << "the first key shows the focus on Start";
    auto outline = screens::keyFocusedButton(rig.app());
    struct Step {
        const char* key;
        const char* image;
    };
    // Each step starts where the last one ended. Where no button lies that way the focus stays put
    // instead of wrapping round, as with Down on High Scores and Up on Start. The way back can
    // differ too: Right from Start reaches Rate, but Left from Rate reaches High Scores.
    for (const Step& s : {Step{"Down", "LevelSelectButton.png"}, Step{"Down", "HighScoresButton.png"},
                          Step{"Right", "RateAppButton.png"}, Step{"Left", "HighScoresButton.png"},
                          Step{"Down", "HighScoresButton.png"}, Step{"Up", "LevelSelectButton.png"},
                          Step{"Up", "StartGameButton.png"}, Step{"Up", "StartGameButton.png"},
                          Step{"Right", "RateAppButton.png"}, Step{"Up", "SfxOff.png"},
                          Step{"Right", "MusicOff.png"}, Step{"Down", "RateAppButton.png"}}) {
        key(s.key);
        EXPECT_EQ(focusedImage(), s.image) << s.key;
    }
}

// The three rounds share one menu, so from the second on the focus starts on the music switch, and
// the same five steps must end there again. Each round compares with the setting it found, since
// every press flips it.
TEST_F(MenuKeys, ReturnSpaceAndPadAPressTheFocusedButtonAsATouchWould) {
    for (const char* press : {"Return", "Space", "a"}) {
        SCOPED_TRACE(press);
        const bool fromPad = std::string(press) == "a";
        const bool musicBefore = rig.app().game.musicOn;
        // From Start (the first key only shows it) or from the switch itself, round by Rate.
        const std::vector<const char*> steps =
            fromPad ? std::vector<const char*>{"dpdown", "dpdown", "dpright", "dpup", "dpright"}
                    : std::vector<const char*>{"Down", "Down", "Right", "Up", "Right"};
        for (const char* step : steps) key(step, fromPad);
        // The switch keeps this image name whether music is on or off, so the check holds in each
        // round.
        ASSERT_EQ(focusedImage(), "MusicOff.png");
        key(press, fromPad);
        EXPECT_NE(rig.app().game.musicOn, musicBefore) << "the music switch toggled";
    }
}

// The first press only shows the outline on Start; going down and up again proves that the pad
// moves the focus before A is pressed.
TEST_F(MenuKeys, PadStartsALevelFromTheMenuWithTheDPadAndA) {
    key("dpdown", true);
    key("dpdown", true);
    key("dpup", true);
    ASSERT_EQ(focusedImage(), "StartGameButton.png");
    key("a", true);
    rig.runFor(1300);
    ASSERT_EQ(rig.levelsEntered().size(), 1u);
}

TEST_F(MenuKeys, TheLeftStickMovesOncePerLean) {
    auto& input = rig.engine().input();
    key("Down");
    input.queuePadAxis("lefty", 0.3f);
    rig.frames(1);
    EXPECT_EQ(focusedImage(), "StartGameButton.png") << "a small lean moves nothing";
    // Three readings past the threshold in one frame are still one lean and move one step. The
    // threshold lies above 0.3 and no higher than 0.6.
    for (float v : {0.6f, 0.9f, 1.0f}) input.queuePadAxis("lefty", v);
    rig.frames(1);
    EXPECT_EQ(focusedImage(), "LevelSelectButton.png");
    // Returning to 0 ends the lean, so 0.8 counts as a new one although both readings arrive in
    // the same frame.
    input.queuePadAxis("lefty", 0);
    input.queuePadAxis("lefty", 0.8f);
    rig.frames(1);
    EXPECT_EQ(focusedImage(), "HighScoresButton.png");
}

TEST_F(MenuKeys, TheQuitQuestionStartsOnCancelAndQuitIsOneStepLeft) {
    key("Down");
    key("Escape");
    // Zero means the menu took the Escape itself and asked the question.
    ASSERT_EQ(rig.engine().input().unhandledBackCount(), 0);
    ASSERT_TRUE(screens::shownPopup(rig.app()));
    rig.frames(1);
    EXPECT_EQ(focusedCaption(), "Cancel") << "the popup in front takes the focus";
    key("Down");
    EXPECT_EQ(focusedCaption(), "Cancel") << "the menu behind is out of reach";
    key("Return");
    EXPECT_FALSE(screens::shownPopup(rig.app()));
    EXPECT_FALSE(rig.engine().quitRequested());
    rig.frames(1);
    // Cancelling gives the focus back to the menu button that had it before the popup opened.
    EXPECT_EQ(focusedImage(), "StartGameButton.png");

    key("Escape");
    rig.frames(1);
    key("Left");
    EXPECT_EQ(focusedCaption(), "Quit");
    key("Return");
    EXPECT_TRUE(rig.engine().quitRequested());
}

TEST_F(MenuKeys, ChoosersAreWalkedAndLeftWithKeys) {
    key("Down");
    key("Down");
    ASSERT_EQ(focusedImage(), "LevelSelectButton.png");
    key("Return");
    rig.runFor(400);
    ASSERT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL_PACK_SELECT);
    // No further key is needed to bring up the outline here: it carries over from the screen
    // before.
    EXPECT_EQ(screens::focusableButtons(rig.app()).size(), 3u) << "back and two packs";
    auto pack = screens::keyFocusedButton(rig.app());
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->_id, screens::ButtonId{1}) << "the new screen starts on the first pack";
    key("Return");
    rig.runFor(400);
    ASSERT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL_SELECT);
    auto first = screens::keyFocusedButton(rig.app());
    ASSERT_TRUE(first);
    key("Right");
    EXPECT_NE(screens::keyFocusedButton(rig.app()), first);
    // Both positions are taken in content coordinates, so the comparison holds whatever groups the
    // buttons sit in.
    EXPECT_GT(screens::keyFocusedButton(rig.app())->localToContent({0, 0}).x,
              first->localToContent({0, 0}).x);
    // Escape goes back one screen, to the pack chooser and not to the main menu.
    key("Escape");
    rig.runFor(400);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL_PACK_SELECT)
        << rig.engine().scenes().incomingScene();
}

// Starts each test in a running level, where the arrow keys belong to the tank until a popup is
// shown.
struct PopupKeys : ::testing::Test {
    level_rig::LevelRig rig;
    // Must stay declared after rig, because members are initialised in order and this reference
    // comes from it.
    app::App& app = rig.app();
    void SetUp() override {
        rig.enterLevel(1, 2);
        rig.runMs(1000);
    }
    void key(const char* name) {
        rig.key(name);
        rig.frames(2);
    }
    std::string focusedCaption() {
        auto b = screens::keyFocusedButton(app);
        return b && b->text ? b->text->text() : "";
    }
};

TEST_F(PopupKeys, ThePausePopupStartsOnResumeAndTheArrowsNeverDriveThere) {
    key("Up");  // in a running level the arrows drive: no focus
    EXPECT_FALSE(screens::keyFocusedButton(app));
    key("P");
    ASSERT_EQ(rig.popupTitle(), "Game Paused");
    EXPECT_EQ(focusedCaption(), "Resume") << "paused with a key: the outline shows at once";
    key("Down");
    EXPECT_EQ(focusedCaption(), "Retry");
    key("Up");
    // The outline is on Resume here, so a Space that pressed buttons would end the pause.
    key("Space");
    EXPECT_TRUE(app.game.paused) << "the fire key presses no popup button";
    key("Return");
    EXPECT_FALSE(app.game.paused) << "Resume pressed with Return";
    // Neither the Space typed over the popup nor the Return that closed it reaches the gun once
    // play resumes.
    EXPECT_EQ(app.levelScore.bulletsShot, 0) << "and no shell fired";
}

TEST_F(PopupKeys, TheCompletionPopupStartsOnNextLevel) {
    rig.winLevel();
    ASSERT_EQ(rig.popupTitle(), "Level Completed!");
    // The level was won without a key press on the popup, so this one only shows the outline, and
    // Return then presses the button.
    key("Up");
    EXPECT_EQ(focusedCaption(), "Next Level");
    key("Return");
    rig.runMs(1500);
    EXPECT_EQ(app.game.curlevel, 3);
}

// Guards against a player still hammering the fire key, or pressing a button by chance, when the
// result appears. Both endings are tried with keyboard and pad.
TEST_F(PopupKeys, OnAResultPopupTheFireKeyPressesNothingAndTheFirstKeyOnlyShowsTheOutline) {
    struct Case {
        const char* title;
        const char* press;
        bool fromPad;
        const char* focused;
    };
    for (const Case& c : {Case{"Level Failed", "Return", false, "Back to Menu"},
                          Case{"Level Completed!", "Return", false, "Next Level"},
                          Case{"Level Failed", "a", true, "Back to Menu"},
                          Case{"Level Completed!", "a", true, "Next Level"}}) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.press);
        level_rig::LevelRig fresh;  // a player who has used no key yet
        fresh.enterLevel(1, 2);
        fresh.runMs(1000);
        app::App& a = fresh.app();
        if (std::string(c.title) == "Level Failed") {
            auto tank = fresh.tank();
            // The tank holds its display group weakly; locking it keeps the group alive during the
            // call. If it were gone, no tank would be destroyed and the title check below would
            // fail.
            if (auto group = tank->dispGroup.lock())
                combat::destroyTank(a, fresh.session().combat, *tank, *group);
            // The failure popup does not have to appear at once, so frames run until it does, 300
            // at most.
            for (int i = 0; i < 300 && !screens::shownPopup(a); ++i) fresh.frames(1);
        } else {
            fresh.winLevel();
        }
        ASSERT_EQ(fresh.popupTitle(), c.title);
        // The fixture's key() drives the fixture's own level, so this case needs a press that goes
        // to the fresh one.
        auto press = [&](const char* name, bool fromPad) {
            auto& input = fresh.engine().input();
            if (fromPad) {
                input.queuePadButton(name, engine::KeyPhase::Down);
                input.queuePadButton(name, engine::KeyPhase::Up);
            } else {
                fresh.key(name);
            }
            fresh.frames(2);
        };
        press("Space", false);
        EXPECT_EQ(fresh.popupTitle(), c.title) << "the fire key presses no popup button";
        press(c.press, c.fromPad);
        EXPECT_EQ(fresh.popupTitle(), c.title) << "the first key only shows the outline";
        auto focused = screens::keyFocusedButton(a);
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->text ? focused->text->text() : "", c.focused);
        press("Space", false);
        EXPECT_EQ(fresh.popupTitle(), c.title) << "nor with the outline shown";
        // The same key as before now acts, because the outline is already showing; an empty title
        // means that the popup has closed.
        press(c.press, c.fromPad);
        EXPECT_EQ(fresh.popupTitle(), "") << "the outlined button pressed";
    }
}

}  // namespace
