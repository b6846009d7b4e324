// Button touch handling (press, capture, pressed look, release only over the button, cancel,
// disabled buttons) and the caption with its emboss copies, on the real engine's input dispatch.

#include "screens/ui_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/app.h"
#include "support/game_fixture.h"

namespace {

using engine::TouchPhase;
using screens::ButtonEvent;
using screens::ButtonOptions;
using screens::ButtonPhase;
using testing_support::GameRig;

// Fixture for the button tests: a rig, a full-screen rectangle beneath the buttons, and a recorder
// for what a button reports. A touch the button lets through shows up in touchesUnder; one it
// handles shows up in events and ids. Tests drive it by calling make and then touch, and since
// touch steps no frames, a whole press and release happens at a single engine time.
class ButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Something under the buttons that counts every touch reaching it.
        under = rig.engine().newRect(&rig.engine().screen(), 480, 320);
        // Centred at (240, 160), the 480 × 320 rectangle spans 0 … 480 by 0 … 320, so every point
        // the tests touch lies on it. Buttons are inserted later and so lie above it.
        under->x = 240;
        under->y = 160;
        // Answering true means a touch can count as handled even when the button ignored it. A
        // true result from touch therefore proves nothing about the button unless touchesUnder is
        // checked too.
        under->addTouchListener([this](const engine::TouchEvent&) {
            ++touchesUnder;
            return true;
        });
    }

    /// A 60 × 40 button centred at (100, 80): its box is 70 … 130 by 60 … 100.
    std::shared_ptr<screens::Button> make(ButtonOptions o = {}) {
        if (o.defaultImage.empty()) o.defaultImage = "PopupButton.png";
        o.width = 60;
        o.height = 40;
        o.x = 100;
        o.y = 80;
        // The recorder goes in only when the test brings no callback of its own, because an
        // onEvent added here would take precedence over the test's onPress or onRelease. The id 7
        // comes with it, so a button with its own callbacks keeps whatever id the test gave, or
        // none.
        if (!o.onEvent && !o.onPress && !o.onRelease) {
            o.id = 7;
            o.onEvent = [this](const ButtonEvent& e) {
                events.push_back(e.phase);
                ids.push_back(e.id);
                return true;
            };
        }
        auto b = screens::newButton(rig.app().engine, o);
        rig.engine().screen().insert(b);
        return b;
    }

    // The id is the finger: calls that leave it out all belong to finger 0, and a capture made by
    // one finger is looked up under that same id.
    bool touch(TouchPhase phase, float x, float y, int id = 0) {
        return rig.engine().input().dispatchTouch(id, phase, x, y, rig.engine().now());
    }

    GameRig rig;
    std::shared_ptr<engine::RectShape> under;
    int touchesUnder = 0;
    std::vector<ButtonPhase> events;
    // Filled in step with events, one entry for each recorded event. It is optional because a
    // button may have no id.
    std::vector<std::optional<screens::ButtonId>> ids;
};

ButtonOptions withOver(const std::string& over) {
    ButtonOptions o;
    o.over = over;
    return o;
}

TEST_F(ButtonTest, PressThenReleaseOverTheButton) {
    auto b = make(withOver("PopupButtonOver.png"));
    EXPECT_TRUE(touch(TouchPhase::Began, 100, 80));
    EXPECT_EQ(events, std::vector<ButtonPhase>{ButtonPhase::Press});
    EXPECT_TRUE(b->isFocus);
    EXPECT_EQ(rig.engine().input().focusOf(0), b);
    // (110, 90) is a different point from the press but still inside the box, so the release
    // depends on being over the button and not on the finger staying still.
    EXPECT_TRUE(touch(TouchPhase::Ended, 110, 90));
    EXPECT_EQ(events, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1], screens::ButtonId(7));
    EXPECT_FALSE(b->isFocus);
    EXPECT_EQ(rig.engine().input().focusOf(0), nullptr);
    EXPECT_EQ(touchesUnder, 0);
}

TEST_F(ButtonTest, SlidOffAndLiftedGivesOnlyPress) {
    auto b = make(withOver("PopupButtonOver.png"));
    touch(TouchPhase::Began, 100, 80);
    EXPECT_TRUE(b->pressedLook->isVisible);
    // The captured touch keeps coming to the button, not to what lies under the finger.
    touch(TouchPhase::Moved, 300, 200);
    EXPECT_FALSE(b->pressedLook->isVisible);
    EXPECT_TRUE(b->normalImage->isVisible);
    touch(TouchPhase::Ended, 300, 200);
    EXPECT_EQ(events, std::vector<ButtonPhase>{ButtonPhase::Press});
    EXPECT_EQ(touchesUnder, 0);
    EXPECT_FALSE(b->isFocus);
}

// Coming back restores the pressed look without a second Press: the Moved touches add nothing to
// events.
TEST_F(ButtonTest, SlidOffAndBackOnStillReleases) {
    auto b = make(withOver("PopupButtonOver.png"));
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Moved, 300, 200);
    touch(TouchPhase::Moved, 105, 85);
    EXPECT_TRUE(b->pressedLook->isVisible);
    EXPECT_FALSE(b->normalImage->isVisible);
    touch(TouchPhase::Ended, 105, 85);
    EXPECT_EQ(events, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
    EXPECT_FALSE(b->pressedLook->isVisible);
    EXPECT_TRUE(b->normalImage->isVisible);
}

// The touch is cancelled over the button itself, so its position cannot be the reason no Release
// arrives.
TEST_F(ButtonTest, ACancelledTouchNeverReleases) {
    auto b = make(withOver("PopupButtonOver.png"));
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Cancelled, 100, 80);
    EXPECT_EQ(events, std::vector<ButtonPhase>{ButtonPhase::Press});
    EXPECT_FALSE(b->pressedLook->isVisible);
    EXPECT_TRUE(b->normalImage->isVisible);
    EXPECT_FALSE(b->isFocus);
    EXPECT_EQ(rig.engine().input().focusOf(0), nullptr);
}

TEST_F(ButtonTest, ADisabledButtonSwallowsEveryTouch) {
    auto b = make(withOver("PopupButtonOver.png"));
    b->disable = true;
    EXPECT_TRUE(touch(TouchPhase::Began, 100, 80));
    EXPECT_FALSE(b->pressedLook->isVisible);
    EXPECT_EQ(rig.engine().input().focusOf(0), nullptr);
    // A disabled button takes no focus, so nothing is captured and each touch has to land on the
    // button by itself. That is why these points stay inside the box.
    EXPECT_TRUE(touch(TouchPhase::Moved, 101, 80));
    EXPECT_TRUE(touch(TouchPhase::Ended, 101, 80));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(touchesUnder, 0);
    // Enabled again, it works at once.
    b->disable = false;
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, TheDisableOptionIsTheFieldsStartingValue) {
    ButtonOptions o;
    o.disable = true;
    auto b = make(o);
    EXPECT_TRUE(b->disable);
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_TRUE(events.empty());
}

// The box is 70 … 130 by 60 … 100; its edges count as inside.
TEST_F(ButtonTest, TheEdgeOfTheBoundingBoxIsInside) {
    make();
    struct Lift {
        float x, y;
        bool releases;
    };
    // The box ends at 100 + 30 = 130 and 80 + 20 = 100, and begins at 70 and 60. A lift at (130,
    // 100) sits on the corner and releases; one at x = 130.01 or y = 59.99 is just outside and
    // does not.
    for (Lift lift :
         {Lift{130, 100, true}, Lift{70, 60, true}, Lift{130.01f, 100, false}, Lift{100, 59.99f, false}}) {
        // The recorder is shared by all rows, so it is emptied first. Two events then mean Press
        // and Release, one means Press alone.
        events.clear();
        touch(TouchPhase::Began, 100, 80);
        touch(TouchPhase::Ended, lift.x, lift.y);
        EXPECT_EQ(events.size() == 2, lift.releases) << "lifted at " << lift.x << ", " << lift.y;
    }
}

TEST_F(ButtonTest, ATouchBeginningOnTheEdgeIsAPress) {
    make();
    touch(TouchPhase::Began, 130, 100);
    EXPECT_EQ(events, std::vector<ButtonPhase>{ButtonPhase::Press});
}

// Here the pressed look is a translucent rectangle, so the normal image has to stay visible
// beneath it. With an over image the two swap instead.
TEST_F(ButtonTest, TheOverlayLiesOverTheNormalImageWhilePressed) {
    auto b = make(withOver(screens::BUTTON_OVERLAY));
    ASSERT_TRUE(b->overlay.has_value());
    EXPECT_TRUE(*b->overlay);
    EXPECT_FALSE(b->pressedLook->isVisible);
    touch(TouchPhase::Began, 100, 80);
    EXPECT_TRUE(b->normalImage->isVisible);
    EXPECT_TRUE(b->pressedLook->isVisible);
    EXPECT_FLOAT_EQ(b->pressedLook->alpha, 0.4f);
    EXPECT_EQ(b->pressedLook->kind(), engine::DisplayKind::Rect);
    // Above the normal image.
    const auto& kids = b->children();
    EXPECT_LT(std::find(kids.begin(), kids.end(), b->normalImage),
              std::find(kids.begin(), kids.end(), b->pressedLook));
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_FALSE(b->pressedLook->isVisible);
}

TEST_F(ButtonTest, AnOverImageReplacesTheNormalOneWhilePressed) {
    auto b = make(withOver("PopupButtonOver.png"));
    // The overlay field has three states: true for the overlay, false for an over image, and empty
    // when the button has no pressed look at all.
    EXPECT_EQ(b->overlay, std::optional<bool>(false));
    touch(TouchPhase::Began, 100, 80);
    EXPECT_FALSE(b->normalImage->isVisible);
    EXPECT_TRUE(b->pressedLook->isVisible);
}

TEST_F(ButtonTest, WithoutAPressedLookNothingChangesAndTheCaptionStays) {
    ButtonOptions o;
    o.text = "Go";
    auto b = make(o);
    EXPECT_FALSE(b->overlay.has_value());
    EXPECT_EQ(b->pressedLook, nullptr);
    touch(TouchPhase::Began, 100, 80);
    EXPECT_TRUE(b->normalImage->isVisible);
    touch(TouchPhase::Ended, 100, 80);
    ASSERT_NE(b->text, nullptr);
    EXPECT_TRUE(b->text->isEffectivelyVisible());
    EXPECT_FALSE(b->text->isRemoved());
}

TEST_F(ButtonTest, OnPressAndOnReleaseGetTheTouchWhenThereIsNoOnEvent) {
    std::vector<TouchPhase> got;
    ButtonOptions o;
    o.onPress = [&](const engine::TouchEvent& e) {
        got.push_back(e.phase);
        return true;
    };
    // Both callbacks share one body, so the recorded touch phase is what tells them apart: Began
    // reaches onPress and Ended reaches onRelease.
    o.onRelease = o.onPress;
    make(o);
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_EQ(got, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(ButtonTest, OnEventTakesPrecedenceOverOnPressAndOnRelease) {
    int touchCallbacks = 0;
    ButtonOptions o;
    o.onEvent = [&](const ButtonEvent& e) {
        events.push_back(e.phase);
        return true;
    };
    o.onPress = o.onRelease = [&](const engine::TouchEvent&) {
        ++touchCallbacks;
        return true;
    };
    auto b = make(o);
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(touchCallbacks, 0);
    EXPECT_FALSE(b->_id.has_value());
}

// The callback's answer becomes the button's answer to the touch. With false, dispatch goes on to
// the rectangle below, which counts it once.
TEST_F(ButtonTest, ACallbackAnsweringFalseLetsTheTouchThrough) {
    ButtonOptions o;
    o.onEvent = [&](const ButtonEvent&) { return false; };
    make(o);
    touch(TouchPhase::Began, 100, 80);
    EXPECT_EQ(touchesUnder, 1);
}

TEST_F(ButtonTest, AnotherFingerCannotReleaseTheCapturedPress) {
    make();
    touch(TouchPhase::Began, 100, 80, 1);
    // Finger 2 starts elsewhere and is lifted over the button.
    touch(TouchPhase::Began, 300, 200, 2);
    // Finger 2 began on the rectangle and holds no capture on the button, so lifting it at the
    // button's centre gives no Release. The press stays open until finger 1 lifts.
    touch(TouchPhase::Ended, 100, 80, 2);
    EXPECT_EQ(events, std::vector<ButtonPhase>{ButtonPhase::Press});
    touch(TouchPhase::Ended, 100, 80, 1);
    EXPECT_EQ(events, (std::vector<ButtonPhase>{ButtonPhase::Press, ButtonPhase::Release}));
}

TEST_F(ButtonTest, CaptionsAreMadeAtTwiceTheirSizeAndShownAtHalfScale) {
    ButtonOptions o;
    o.text = "Resume";
    o.font = "Georgia-Bold";
    o.size = 13;
    o.offset = -1;
    auto b = make(o);
    ASSERT_NE(b->text, nullptr);
    // Size 13 is made at 2 × 13 = 26 and shown at scale 0.5, which gives 13 on screen again. The
    // offset moves the caption vertically only.
    EXPECT_EQ(b->text->size(), 26);
    EXPECT_EQ(b->text->xScale, 0.5f);
    EXPECT_EQ(b->text->yScale, 0.5f);
    EXPECT_EQ(b->text->font(), "Georgia-Bold");
    EXPECT_EQ(b->text->x, 0);
    EXPECT_EQ(b->text->y, -1);
    EXPECT_EQ(b->shadow, nullptr);
    EXPECT_EQ(b->highlight, nullptr);
}

TEST_F(ButtonTest, SetTextTwiceLeavesOneCaption) {
    ButtonOptions o;
    o.text = "One";
    o.emboss = true;
    auto b = make(o);
    b->setText("Two");
    b->setText("Three");
    int texts = 0;
    for (const auto& c : b->children()) texts += c->kind() == engine::DisplayKind::Text;
    // The main text plus its two emboss copies. If setText left the old ones behind, there would
    // be nine after two changes.
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(b->text->text(), "Three");
    EXPECT_EQ(b->shadow->text(), "Three");
    EXPECT_EQ(b->highlight->text(), "Three");
    // Highlight, then shadow, then the main text on top.
    const auto& kids = b->children();
    // The indices below count back from the end, as the images come first. Fewer than three
    // children would wrap the unsigned subtraction, so the test stops here in that case.
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids[kids.size() - 3], b->highlight);
    EXPECT_EQ(kids[kids.size() - 2], b->shadow);
    EXPECT_EQ(kids[kids.size() - 1], b->text);
}

struct EmbossCase {
    engine::Color color;
    std::uint8_t highlightOpacity;
};

// The text becomes part of the test's name, which allows only letters, digits and underscores and
// must be unique. Alpha is left out, so two cases differing only in alpha would clash. The casts
// make the channels print as numbers and not as characters.
void PrintTo(const EmbossCase& c, std::ostream* os) {
    *os << "rgb_" << int(c.color.r) << "_" << int(c.color.g) << "_" << int(c.color.b);
}

// ButtonTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ButtonEmbossTest : public ButtonTest, public ::testing::WithParamInterface<EmbossCase> {};

TEST_P(ButtonEmbossTest, HighlightOnlyForDarkTextShadowAlways) {
    ButtonOptions o;
    o.text = "Next Level";
    o.emboss = true;
    o.offset = 4;
    o.embossShadowAlpha = 60;
    o.textColor = GetParam().color;
    auto b = make(o);
    ASSERT_NE(b->highlight, nullptr);
    ASSERT_NE(b->shadow, nullptr);
    // For light text the highlight still exists but is fully transparent, so it is the opacity
    // that differs between cases and not the pointer.
    EXPECT_EQ(b->highlight->color.a, GetParam().highlightOpacity);
    EXPECT_EQ(b->highlight->color.r, 255);
    // The copies are placed relative to the caption at (0, 4): the highlight 1.5 right and down,
    // giving (1.5, 5.5), and the shadow 1 left and up, giving (-1, 3).
    EXPECT_FLOAT_EQ(b->highlight->x, 1.5f);
    EXPECT_FLOAT_EQ(b->highlight->y, 5.5f);
    EXPECT_EQ(b->shadow->color.r, 0);
    EXPECT_EQ(b->shadow->color.a, 60);
    EXPECT_FLOAT_EQ(b->shadow->x, -1);
    EXPECT_FLOAT_EQ(b->shadow->y, 3);
    EXPECT_EQ(b->text->color.r, GetParam().color.r);
    EXPECT_FLOAT_EQ(b->text->y, 4);
}

// Brightness is the mean of the three channels, and the highlight shows only up to 127. (127, 127,
// 128) has a mean of 127.33 and gets opacity 0, while (127, 127, 127) is exactly 127 and gets 10.
INSTANTIATE_TEST_SUITE_P(Colours, ButtonEmbossTest,
                         ::testing::Values(EmbossCase{{255, 217, 0, 255}, 0},    // gold: brightness 157.3
                                           EmbossCase{{255, 255, 255, 255}, 0},  // white
                                           EmbossCase{{127, 127, 128, 255}, 0},  // just above 127
                                           EmbossCase{{127, 127, 127, 255}, 10},
                                           EmbossCase{{0, 0, 0, 255}, 10}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The alpha goes to the normal image and not to the button group, so the caption and the pressed
// look stay fully opaque.
TEST_F(ButtonTest, TheNormalImageAloneTakesTheAlpha) {
    ButtonOptions o = withOver("PopupButtonOver.png");
    o.alpha = 0.7f;
    o.text = "Go";
    auto b = make(o);
    EXPECT_FLOAT_EQ(b->normalImage->alpha, 0.7f);
    EXPECT_FLOAT_EQ(b->pressedLook->alpha, 1);
    EXPECT_FLOAT_EQ(b->alpha, 1);
    EXPECT_FLOAT_EQ(b->text->alpha, 1);
}

TEST_F(ButtonTest, SizeAndOffsetThatAreNotNumbersFallBack) {
    ButtonOptions o;
    o.text = "Go";
    o.size = std::numeric_limits<float>::quiet_NaN();
    o.offset = std::numeric_limits<float>::infinity();
    auto b = make(o);
    // Captions are made at twice their size, so 40 here means the size fell back to 20.
    EXPECT_EQ(b->text->size(), 40);
    EXPECT_EQ(b->text->y, 0);
}

// With room given, a caption too wide for it is set smaller, also when it is replaced; one that fits,
// and every caption of a button without room, keeps its size.
TEST_F(ButtonTest, ACaptionWiderThanItsRoomIsSetSmallerUntilItFits) {
    ButtonOptions o;
    o.text = "Right Shift";
    o.size = 12;
    o.captionRoom = 40;
    auto b = make(o);
    EXPECT_LT(b->text->size(), 2 * 12);
    // The room is measured on screen, after the half scale: 40 units allow a text up to 80 wide as
    // made.
    EXPECT_LE(b->text->width() * b->text->xScale, 40);
    EXPECT_EQ(b->shadow, nullptr);
    b->setText("W");
    // Fitting starts again from the size in the options for each new caption, so a short one
    // returns to 24 after a long one was shrunk.
    EXPECT_FLOAT_EQ(b->text->size(), 2 * 12);
    b->setText("Backspace");
    EXPECT_LE(b->text->width() * b->text->xScale, 40);

    // make takes the options by value, so o still holds the first caption and size, and only the
    // room is gone. The long caption then keeps its full 24.
    o.captionRoom.reset();
    EXPECT_FLOAT_EQ(make(o)->text->size(), 2 * 12);
}

}  // namespace
