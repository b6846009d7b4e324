// Popup menus: the layout of the game's four popups and of the plain look on the display tree, the
// dimming rectangle, and what pressing and releasing their buttons does.

#include "screens/popup_menu.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "scoring/score.h"
#include "scoring/star_scale.h"
#include "screens/ui_label.h"
#include "support/game_fixture.h"

namespace {

using engine::TouchPhase;
using screens::ButtonId;
using screens::PopupOptions;

/// The popup's pieces, found on the display tree.
struct Parts {
    // Null when no popup is shown; all the other pieces are then empty too.
    engine::GroupPtr group;
    // In the order of the tree, where the title comes first; the tests rely on labels[0] being it.
    std::vector<std::shared_ptr<screens::Label>> labels;
    std::vector<std::shared_ptr<screens::Button>> buttons;  // in order; the retry button last
    // The child groups that are neither a label nor a button.
    std::vector<engine::GroupPtr> starBars;
    engine::DisplayPtr frame;
    std::shared_ptr<engine::Image> decoration;

    // Matches the whole text and gives null when there is none, so tests also use it to show that
    // a line is absent.
    std::shared_ptr<screens::Label> label(const std::string& text) const {
        for (const auto& l : labels)
            if (l->text && l->text->text() == text) return l;
        return nullptr;
    }
};

/// A child's box in the popup group's coordinates.
engine::Rect boxInGroup(const engine::DisplayObject& o) {
    // Scales the object's own box and then moves it by the object's position; rotation is not
    // considered. A picture 310 wide, centred on its origin and standing at x 240 unscaled, has
    // b.x at −155, so its box starts at 85.
    const engine::Rect b = o.localBounds();
    return {o.x + b.x * o.xScale, o.y + b.y * o.yScale, b.width * o.xScale, b.height * o.yScale};
}

// Builds popups over a scene that counts the touches reaching it, and gives tests the means to
// find a popup's pieces, touch them and see which button was reported. Touches go straight to the
// input dispatcher, so no frame has to run between a press and its result.
class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app().audio.buttonClickSfx = rig.engine().audio().loadSound("buttonClick.mp3");
        // The running scene, which must never see a touch while the popup is up.
        auto scene = rig.engine().newRect(&rig.engine().sceneView(), 480, 320);
        // The rectangle stands by its centre, so this covers the whole 480 by 320 content area,
        // and a touch that gets past the popup anywhere is counted.
        scene->x = 240;
        scene->y = 160;
        scene->addTouchListener([this](const engine::TouchEvent&) {
            ++sceneTouches;
            return true;
        });
    }

    app::App& app() { return rig.app(); }

    Parts parts() {
        Parts p;
        p.group = screens::shownPopup(app());
        // A missing popup gives empty parts, so a test can check the group before it uses the
        // rest.
        if (!p.group) return p;
        const auto& kids = p.group->children();
        // The frame is the first child, behind everything else in the popup, and is kept without
        // regard to its type: a picture in the game's look, a drawn rectangle in the plain one.
        if (!kids.empty()) p.frame = kids.front();
        // The order of these casts matters. Labels and buttons are sorted out before the general
        // group case, so that what is left there can be taken for a star bar.
        for (const auto& c : kids) {
            if (auto l = std::dynamic_pointer_cast<screens::Label>(c))
                p.labels.push_back(l);
            else if (auto b = std::dynamic_pointer_cast<screens::Button>(c))
                p.buttons.push_back(b);
            else if (auto img = std::dynamic_pointer_cast<engine::Image>(c);
                     img && img->file == "PopupImage.png")
                p.decoration = img;
            else if (auto g = std::dynamic_pointer_cast<engine::Group>(c))
                p.starBars.push_back(g);
        }
        return p;
    }

    // Options for the game's own look. The handler notes each reported button in `handled`, so a
    // test can check both which buttons were reported and in what order.
    PopupOptions game(const std::string& title, std::vector<std::string> labels) {
        PopupOptions o;
        o.popupType = screens::POPUP_TYPE_IN_GAME;
        o.title = title;
        o.message = "";
        o.buttonLabels = std::move(labels);
        o.buttonHandler = [this](const ButtonId& id) { handled.push_back(id); };
        return o;
    }

    /// A completion popup for the level score now in levelScore, as the level scene makes it.
    PopupOptions completion(const std::string& title, std::vector<std::string> labels) {
        // The scores are read here, while the options are being made, so setLevelScore has to be
        // called first.
        PopupOptions o = game(title, std::move(labels));
        o.scores = scoring::getBreakdownValues(app());
        o.scoreStrings = scoring::getBreakdownStrings();
        o.totalScore = scoring::getScoreString(app());
        o.highScoreString = scoring::getNewHighScoreString(app());
        o.bonus = scoring::getBonusValue(app());
        o.bonusString = scoring::getBonusString();
        // Retry comes on top of the labelled buttons: two labels make three buttons.
        o.showRetryButton = true;
        return o;
    }

    void setLevelScore(double speed, double accuracy, double health, double bonus, bool best) {
        auto& ls = app().levelScore;
        ls.speed = speed;
        ls.accuracy = accuracy;
        ls.health = health;
        // The bonus is kept out of the total. Speed 3750, accuracy 5000 and health 3333.33 make
        // 12083.33, whether or not there is a bonus.
        ls.total = speed + accuracy + health;
        ls.bonus = bonus;
        ls.newLevelHighScore = best;
        // A bonus other than 0 also marks a newly unlocked level, so the two cannot disagree in
        // these tests.
        ls.newLevelUnlocked = bonus != 0;
    }

    // Returns whether something took the touch.
    bool touch(TouchPhase phase, float x, float y, int id = 0) {
        return rig.engine().input().dispatchTouch(id, phase, x, y, rig.engine().now());
    }

    /// Content coordinates of a point of the popup group.
    engine::Point onScreen(const Parts& p, float x, float y) { return p.group->localToContent({x, y}); }

    void tapButton(const std::shared_ptr<screens::Button>& b) {
        // The point is worked out before the press, since releasing on the button takes the popup
        // down.
        const engine::Point c = b->localToContent({0, 0});
        touch(TouchPhase::Began, c.x, c.y);
        touch(TouchPhase::Ended, c.x, c.y);
    }

    int clicks() {
        int n = 0;
        // Counts over everything played since the test began, so a later check compares with the
        // earlier count.
        for (const auto& r : rig.engine().audio().played()) n += r.file == "buttonClick.mp3";
        return n;
    }

    testing_support::GameRig rig;
    int sceneTouches = 0;
    std::vector<ButtonId> handled;
};

TEST_F(PopupTest, GamePausedLayout) {
    screens::newPopupMenu(app(), game("Game Paused", {"Resume", "Retry", "Back to Menu"}));
    const Parts p = parts();
    ASSERT_NE(p.group, nullptr);
    EXPECT_FLOAT_EQ(p.group->x, 0);
    // Half of what 320 leaves: (320 − 228 + 52.5) / 2 is 72.25. The 52.5 is the part of the
    // decoration that stands out above the frame.
    EXPECT_FLOAT_EQ(p.group->y, 72.25f);

    ASSERT_EQ(p.labels.size(), 1u);
    const auto& title = p.labels[0];
    ASSERT_TRUE(title->bounds());
    EXPECT_EQ(title->bounds()->y, 50);
    EXPECT_EQ(title->bounds()->height, 15);
    // Labels stand by their centre: a top of 50 and half of the height of 15 give 57.5.
    EXPECT_FLOAT_EQ(title->y, 57.5f);
    EXPECT_FLOAT_EQ(title->x, 240);
    EXPECT_EQ(title->text->text(), "Game Paused");
    EXPECT_EQ(title->text->font(), "Georgia-Bold");
    EXPECT_EQ(title->text->size(), 36);
    EXPECT_EQ(title->text->color.g, 217);
    EXPECT_FLOAT_EQ(title->text->y, 5);
    EXPECT_NE(title->shadow, nullptr);

    ASSERT_EQ(p.buttons.size(), 3u);
    // Buttons are 35 high with 5 between them, so their centres lie 40 apart. The first begins at
    // 80, and half its height puts its centre at 97.5.
    const float ys[] = {97.5f, 137.5f, 177.5f};
    const char* captions[] = {"Resume", "Retry", "Back to Menu"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p.buttons[i]->x, 240) << i;
        EXPECT_FLOAT_EQ(p.buttons[i]->y, ys[i]) << i;
        // A button's id is its place in the list of labels, counted from 1.
        EXPECT_EQ(p.buttons[i]->_id, ButtonId(i + 1));
        EXPECT_EQ(p.buttons[i]->text->text(), captions[i]);
        EXPECT_EQ(p.buttons[i]->normalImage->file, "PopupButton.png");
        EXPECT_EQ(p.buttons[i]->normalImage->w, 119);
        EXPECT_EQ(p.buttons[i]->normalImage->h, 35);
        EXPECT_FLOAT_EQ(p.buttons[i]->text->y, -1);
        EXPECT_EQ(p.buttons[i]->text->size(), 26);
    }

    auto frame = std::dynamic_pointer_cast<engine::Image>(p.frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->file, "PopupFrame.png");
    EXPECT_EQ(frame->w, 310);
    // The last button ends at 177.5 + 17.5 = 195, and 33 more below it make 228.
    EXPECT_EQ(frame->h, 228);
    EXPECT_EQ(boxInGroup(*frame).y, 0);
    EXPECT_EQ(boxInGroup(*frame).x, 85);
    ASSERT_NE(p.decoration, nullptr);
    // The last child is drawn over the others, so the decoration lies on top of the frame.
    EXPECT_EQ(p.decoration, p.group->children().back());
    EXPECT_FLOAT_EQ(p.decoration->x, 246);
    // Its centre is on the frame's top edge, so half of its 105, that is 52.5, rises above the
    // frame.
    EXPECT_FLOAT_EQ(p.decoration->y, 0);
    EXPECT_EQ(p.decoration->w, 115);
    EXPECT_EQ(p.decoration->h, 105);
    // Frame and decoration together are centred on the screen: 52.5 + 228 high, from 19.75.
    EXPECT_FLOAT_EQ(p.group->y - 52.5f, 320 - (p.group->y + 228));
}

TEST_F(PopupTest, LevelFailedPutsItsTwoButtonsOnOneRow) {
    screens::newPopupMenu(app(), game("Level Failed", {"Back to Menu", "Retry"}));
    const Parts p = parts();
    ASSERT_EQ(p.buttons.size(), 2u);
    // Two buttons 119 wide with 10 between them have centres 129 apart, so each stands 64.5 to one
    // side of 240.
    EXPECT_FLOAT_EQ(p.buttons[0]->x, 175.5f);
    EXPECT_FLOAT_EQ(p.buttons[0]->y, 97.5f);
    EXPECT_FLOAT_EQ(p.buttons[1]->x, 304.5f);
    EXPECT_FLOAT_EQ(p.buttons[1]->y, 97.5f);
    // With one row the buttons end at 115, and the same 33 below gives 148. The group then stands
    // at (320 − 148 + 52.5) / 2 = 112.25.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(p.frame)->h, 148);
    EXPECT_FLOAT_EQ(p.group->y, 112.25f);
}

TEST_F(PopupTest, OneOrThreeLabelsAreStackedAndCentred) {
    // Two is left out because two buttons share a row; any other number tried here makes a column.
    for (std::size_t n : {1u, 3u}) {
        std::vector<std::string> labels(n, "Go");
        // No cleanup is needed between rounds, as a new popup takes the place of the one shown.
        screens::newPopupMenu(app(), game("T", labels));
        const Parts p = parts();
        ASSERT_EQ(p.buttons.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(p.buttons[i]->x, 240);
            EXPECT_FLOAT_EQ(p.buttons[i]->y, 97.5f + 40 * i);
        }
    }
}

// A title or caption longer than its room is set smaller until it fits; the game's own captions fit
// and keep their size.
TEST_F(PopupTest, ALongTitleOrCaptionIsSetSmallerToFitItsFrameOrButton) {
    const std::vector<std::string> fitting = {"Resume",         "Retry",     "Back to Menu",  "Next Level",
                                              "Back to Editor", "Reconnect", "Continue alone"};
    for (const std::string& caption : fitting) {
        screens::newPopupMenu(app(), game("Game Paused", {caption}));
        const Parts p = parts();
        ASSERT_EQ(p.buttons.size(), 1u);
        // Texts are made at twice their size and shown at half scale.
        EXPECT_FLOAT_EQ(p.buttons[0]->text->size(), 2 * 13) << caption;
        EXPECT_FLOAT_EQ(p.label("Game Paused")->text->size(), 2 * 18);
    }
    screens::newPopupMenu(app(), game("Player 2's controller was disconnected", {"Let the computer drive"}));
    const Parts p = parts();
    ASSERT_TRUE(p.frame);
    ASSERT_EQ(p.buttons.size(), 1u);
    const auto title = p.label("Player 2's controller was disconnected");
    ASSERT_TRUE(title);
    // The smaller size shows that the title really was reduced, and the width below shows that it
    // was reduced far enough.
    EXPECT_LT(title->text->size(), 2 * 18);
    // Halved because the text is shown at half scale. The frame is 310 wide, so 282 is left for
    // the title.
    EXPECT_LE(title->text->width() / 2, boxInGroup(*p.frame).width - 28);
    EXPECT_LT(p.buttons[0]->text->size(), 2 * 13);
    // A button 119 wide leaves 111 for its caption.
    EXPECT_LE(p.buttons[0]->text->width() / 2, p.buttons[0]->normalImage->width() - 8);
}

// One completion popup to lay out. A bonus of 0 means that the bonus line is missing altogether,
// not shown as zero.
struct CompletionCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    const char* title;
    std::vector<std::string> labels;
    double bonus;
};

// GoogleTest finds this by the type's namespace and prints the name in its messages; otherwise it
// would print the struct's raw bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionPopupTest : public PopupTest, public ::testing::WithParamInterface<CompletionCase> {};

// Works the expected places out from the measured height of a text line, so the layout is checked
// as a relation between pieces and not as fixed numbers that depend on the font.
TEST_P(CompletionPopupTest, ScoreBlockLayout) {
    const CompletionCase& c = GetParam();
    // Health comes to 3333.33 and the total to 12083.33; the popup must show them as "+3333" and
    // "12083".
    setLevelScore(3750, 5000, 5000.0 * 2 / 3, c.bonus, true);
    screens::newPopupMenu(app(), completion(c.title, c.labels));
    const Parts p = parts();
    // A bonus line pushes the buttons down and makes the frame taller by the same 22.
    const float extra = c.bonus != 0 ? 22 : 0;

    // h: the height of one line of 12-point text, drawn at 24 and shown at half scale.
    const float h = rig.engine().renderer().measure("Georgia-Bold", 24, "+5000").y * 0.5f;
    // Almost all of the places below are built on h, so a font that measured nearly nothing would
    // make those checks worthless.
    ASSERT_GT(h, 8);

    ASSERT_EQ(p.starBars.size(), 1u);
    EXPECT_FLOAT_EQ(p.starBars[0]->x, 240);
    EXPECT_FLOAT_EQ(p.starBars[0]->y, 80);

    const char* names[] = {"Speed", "Accuracy", "Health"};
    const char* values[] = {"+3750", "+5000", "+3333"};
    for (int i = 0; i < 3; ++i) {
        auto name = p.label(names[i]);
        auto value = p.label(values[i]);
        ASSERT_NE(name, nullptr) << names[i];
        ASSERT_NE(value, nullptr) << values[i];
        // Names begin 1 lower than their values, 93 against 92, and each row is one line height
        // below the one before.
        EXPECT_NEAR(name->bounds()->y, 93 + i * h, 1e-3);
        EXPECT_NEAR(value->bounds()->y, 92 + i * h, 1e-3);
        EXPECT_NEAR(value->height(), h, 1e-3);
        // Names end at W/2 − 43, values begin at W/2 − 30 (the group sits at x 0).
        const engine::Rect nb = name->text->contentBounds();
        EXPECT_NEAR(nb.x + nb.width, 197, 1e-3);
        EXPECT_NEAR(value->text->contentBounds().x, 210, 1e-3);
        EXPECT_EQ(value->text->color.r, 56);
        EXPECT_FLOAT_EQ(value->text->y, 3);
    }

    auto total = p.label("12083");
    ASSERT_NE(total, nullptr);
    // Shown at half scale, so 60 stands for a size of 30.
    EXPECT_EQ(total->text->size(), 60);
    EXPECT_NEAR(boxInGroup(*total).y, 73 + h, 1e-3);
    EXPECT_FLOAT_EQ(total->x, 312.5f);
    auto best = p.label("New high score!");
    ASSERT_NE(best, nullptr);
    const engine::Rect tb = boxInGroup(*total);
    // The line is tucked 8 up into the total's box, and the next check centres it under the total.
    EXPECT_NEAR(best->bounds()->y, tb.y + tb.height - 8, 1e-3);
    EXPECT_NEAR(best->x, tb.x + tb.width / 2, 1e-3);

    auto bonusText = p.label(scoring::getBonusString());
    auto bonusValue = p.label("10000");
    if (c.bonus != 0) {
        ASSERT_NE(bonusText, nullptr);
        ASSERT_NE(bonusValue, nullptr);
        EXPECT_NEAR(bonusText->bounds()->y, 93 + 3 * h, 1e-3);
        EXPECT_NEAR(bonusValue->bounds()->y, 91 + 3 * h, 1e-3);
        // The bonus text ends exactly where its value begins, at x 310.
        EXPECT_NEAR(bonusText->text->contentBounds().x + bonusText->text->contentBounds().width, 310, 1e-3);
        EXPECT_NEAR(bonusValue->text->contentBounds().x, 310, 1e-3);
    } else {
        EXPECT_EQ(bonusText, nullptr);
        EXPECT_EQ(bonusValue, nullptr);
    }

    ASSERT_EQ(p.buttons.size(), c.labels.size() + 1);
    // The three rows end at 93 + 3h. Then come a gap of 10, the bonus line if there is one, and
    // half of a button's 35. With h at 15, for example, that is 165.5 without a bonus and 187.5
    // with one.
    const float buttonY = 93 + 3 * h + 10 + extra + 17.5f;
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_NEAR(p.buttons[i]->y, buttonY, 1e-3);
    if (c.labels.size() == 2) {
        EXPECT_FLOAT_EQ(p.buttons[0]->x, 175.5f);
        EXPECT_FLOAT_EQ(p.buttons[1]->x, 304.5f);
    } else {
        EXPECT_FLOAT_EQ(p.buttons[0]->x, 240);
    }
    // The button row ends at 138 + 3h + extra, and the same 33 as under the other popups is added
    // below it.
    const float frameHeight = 171 + 3 * h + extra;
    EXPECT_NEAR(std::dynamic_pointer_cast<engine::Image>(p.frame)->h, frameHeight, 1e-3);
    EXPECT_NEAR(p.group->y, (320 - frameHeight + 52.5f) / 2, 1e-3);

    // Retry sits at a fixed place near the frame's top right, whatever the score block's height,
    // and reports a name where the others report a number.
    const auto& retry = p.buttons.back();
    EXPECT_EQ(retry->_id, ButtonId(std::string("retry")));
    EXPECT_FLOAT_EQ(retry->x, 351);
    EXPECT_FLOAT_EQ(retry->y, 49.5f);
    EXPECT_EQ(retry->normalImage->file, "RetryButton.png");
    EXPECT_EQ(retry->text, nullptr);
    EXPECT_EQ(retry, p.group->children().back());
}

INSTANTIATE_TEST_SUITE_P(
    GamePopups, CompletionPopupTest,
    ::testing::Values(
        CompletionCase{"completed_with_bonus", "Level Completed!", {"Back to Menu", "Next Level"}, 10000},
        CompletionCase{"completed_without_bonus", "Level Completed!", {"Back to Menu", "Next Level"}, 0},
        CompletionCase{"mission_completed", "Mission Completed!", {"Back to Menu"}, 0}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) { return std::string(info.param.name); });

TEST_F(PopupTest, TheStarBarUsesTheRoundedTotal) {
    // The sum is 14999.6, shown as 15000. A bar filled by the unrounded sum would leave the empty
    // stars' mask at about 68.998 instead of 69.
    setLevelScore(4999.6, 5000, 5000, 0, false);
    screens::newPopupMenu(app(), completion("Level Completed!", {"Back to Menu", "Next Level"}));
    const Parts p = parts();
    ASSERT_EQ(p.starBars.size(), 1u);
    ASSERT_NE(p.label("15000"), nullptr);
    const auto& bar = p.starBars[0]->children();
    // The bar is two children, the filled stars and the empty ones, and the place of each one's
    // mask decides how much of it shows.
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_FLOAT_EQ(bar[0]->mask->x, 0);   // filled stars over the whole bar
    EXPECT_FLOAT_EQ(bar[1]->mask->x, 69);  // the empty ones pushed off it
    // And no "New high score!" line text when there is none.
    EXPECT_EQ(p.label("New high score!"), nullptr);
}

TEST_F(PopupTest, TheDimmingRectangleAndTheFrameStopEveryTouch) {
    screens::newPopupMenu(app(), game("Game Paused", {"Resume", "Retry", "Back to Menu"}));
    const Parts p = parts();
    // The buttons end at y 195 in the group and the frame goes on to 228, so this point is on the
    // frame below them.
    const engine::Point onFrame = onScreen(p, 100, 210);  // frame, away from the buttons
    // The two corners lie outside the frame and meet only the dimming rectangle; the last point is
    // on the title.
    for (engine::Point pt :
         {engine::Point{5, 5}, engine::Point{475, 315}, onFrame, onScreen(p, 240, 57.5f)}) {
        // All phases are tried without a button being hit, since a move or a release slipping
        // through would disturb the scene just as a press would.
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
            EXPECT_TRUE(touch(phase, pt.x, pt.y)) << pt.x << ", " << pt.y;
        }
    }
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_TRUE(handled.empty());
    ASSERT_NE(screens::shownPopup(app()), nullptr);
}

TEST_F(PopupTest, PressingClicksOnlyWithSoundEffectsOn) {
    screens::newPopupMenu(app(), game("Game Paused", {"Resume", "Retry", "Back to Menu"}));
    auto b = parts().buttons[0];
    const engine::Point c = b->localToContent({0, 0});
    touch(TouchPhase::Began, c.x, c.y);
    // The click belongs to the press and is already there before the finger is lifted.
    EXPECT_EQ(clicks(), 1);
    touch(TouchPhase::Ended, 0, 0);  // lifted elsewhere: the popup stays, nothing is called
    EXPECT_TRUE(handled.empty());
    ASSERT_NE(screens::shownPopup(app()), nullptr);
    EXPECT_EQ(sceneTouches, 0);

    // The popup was made while effects were on, so the setting has to be looked up at each press
    // and not when the popup is built.
    app().game.sfxOn = false;
    touch(TouchPhase::Began, c.x, c.y);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(PopupTest, ReleasingRemovesThePopupBeforeTheHandlerRuns) {
    PopupOptions o = game("Game Paused", {"Resume", "Retry", "Back to Menu"});
    bool cleanWhenCalled = false;
    // The handler refers to local variables of this test, which is sound because it runs inside
    // tapButton below.
    o.buttonHandler = [&](const ButtonId& id) {
        handled.push_back(id);
        cleanWhenCalled = screens::shownPopup(app()) == nullptr;
        // The dimming rectangle is a child of the screen and not of the popup's group, so it has
        // to be looked for separately.
        for (const auto& c : rig.engine().screen().children())
            cleanWhenCalled &= c->name != screens::POPUP_DIM_NAME;
        // A handler may open the next popup straight away.
        screens::newPopupMenu(app(), game("Level Failed", {"Back to Menu", "Retry"}));
    };
    screens::newPopupMenu(app(), o);
    tapButton(parts().buttons[2]);
    EXPECT_EQ(handled, std::vector<ButtonId>{ButtonId(3)});
    EXPECT_TRUE(cleanWhenCalled);
    // The popup opened by the handler must still stand after the release is finished: nothing may
    // be cleaned up once the handler has run.
    const Parts next = parts();
    ASSERT_NE(next.group, nullptr);
    EXPECT_EQ(next.labels[0]->text->text(), "Level Failed");
    EXPECT_EQ(next.buttons.size(), 2u);
    EXPECT_EQ(sceneTouches, 0);
}

TEST_F(PopupTest, EachButtonReportsItsPositionAndRetryItsName) {
    setLevelScore(5000, 5000, 5000, 0, true);
    for (std::size_t which : {0u, 1u, 2u}) {
        // Every tap takes the popup away, so each round needs a new one. Index 2 is the retry
        // button, which comes after the two labelled ones.
        screens::newPopupMenu(app(), completion("Level Completed!", {"Back to Menu", "Next Level"}));
        tapButton(parts().buttons[which]);
    }
    EXPECT_EQ(handled, (std::vector<ButtonId>{ButtonId(1), ButtonId(2), ButtonId(std::string("retry"))}));
    EXPECT_EQ(screens::shownPopup(app()), nullptr);
}

TEST_F(PopupTest, CleanupRemovesEverythingAndIsSafeWithoutAPopup) {
    const std::size_t before = rig.engine().screen().numChildren();
    screens::cleanup(app());
    EXPECT_EQ(rig.engine().screen().numChildren(), before);
    screens::newPopupMenu(app(), game("Game Paused", {"Resume"}));
    screens::newPopupMenu(app(), game("Game Paused", {"Resume"}));  // replaces the first
    // A popup adds two children to the screen, its group and the dimming rectangle. Four would
    // mean that the first popup had stayed behind.
    EXPECT_EQ(rig.engine().screen().numChildren(), before + 2);
    // These shared pointers keep the pieces alive, so they can still be asked after the cleanup
    // whether they were removed.
    const Parts p = parts();
    screens::cleanup(app());
    EXPECT_EQ(rig.engine().screen().numChildren(), before);
    EXPECT_TRUE(p.group->isRemoved());
    EXPECT_TRUE(p.buttons[0]->isRemoved());
    EXPECT_TRUE(handled.empty());
    // Touches reach the scene again.
    touch(TouchPhase::Began, 5, 5);
    EXPECT_EQ(sceneTouches, 1);
}

// Leaving popupType unset gives the plain look, with a drawn rectangle for a frame and no title
// shadow or decoration.
TEST_F(PopupTest, ThePlainLook) {
    PopupOptions o;
    o.title = "Quit?";
    o.buttonLabels = {"Yes"};
    o.buttonHandler = [](const ButtonId&) {};
    screens::newPopupMenu(app(), o);
    Parts p = parts();
    ASSERT_EQ(p.labels.size(), 1u);
    EXPECT_EQ(p.labels[0]->bounds()->y, 10);
    EXPECT_EQ(p.labels[0]->bounds()->height, 20);
    EXPECT_EQ(p.labels[0]->text->font(), "Helvetica-Bold");
    EXPECT_EQ(p.labels[0]->text->size(), 32);
    EXPECT_EQ(p.labels[0]->shadow, nullptr);
    ASSERT_EQ(p.buttons.size(), 1u);
    EXPECT_FLOAT_EQ(p.buttons[0]->y, 72.5f);  // 10 + 20 + 10, the gap, then half of 45
    EXPECT_EQ(p.buttons[0]->normalImage->file, "buttonBlue.png");
    EXPECT_FLOAT_EQ(p.buttons[0]->normalImage->alpha, 0.7f);
    EXPECT_EQ(p.buttons[0]->overlay, std::optional<bool>(true));
    EXPECT_EQ(p.buttons[0]->normalImage->w, 144);
    auto frame = std::dynamic_pointer_cast<engine::RectShape>(p.frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 340);
    // The button ends at 72.5 + 22.5 = 95, and 20 below it make 115.
    EXPECT_EQ(frame->h, 115);
    EXPECT_EQ(frame->cornerRadius, 11);
    EXPECT_EQ(frame->fill.b, 93);
    EXPECT_EQ(frame->strokeWidth, 2);
    EXPECT_FLOAT_EQ(frame->alpha, 0.8f);
    EXPECT_EQ(boxInGroup(*frame).y, 0);
    EXPECT_EQ(p.decoration, nullptr);
    // Nothing stands out above this frame, so it is simply centred, at 102.5.
    EXPECT_FLOAT_EQ(p.group->y, (320 - 115) / 2.0f);

    // A message adds its line's height and 8.
    o.message = "Your progress is saved.";
    screens::newPopupMenu(app(), o);
    // The first popup has been replaced, so the pieces have to be collected again.
    p = parts();
    auto message = p.label("Your progress is saved.");
    ASSERT_NE(message, nullptr);
    // The message takes the place after the title: 10 + 20 and the gap of 10.
    EXPECT_EQ(message->bounds()->y, 40);
    EXPECT_EQ(message->text->size(), 26);
    EXPECT_NEAR(p.buttons[0]->y, 72.5f + message->height() + 8, 1e-3);
}

}  // namespace
