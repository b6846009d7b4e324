// The tutorial tips: when they are set up, the first game's fade-in, paging, closing and the icon,
// and touches that reach the arena through the panel.

#include "play/tutorial_tips.h"

#include <gtest/gtest.h>

#include "level_rig.h"
#include "screens/button_focus.h"
#include "support/sqlite_peek.h"

namespace {

using level_rig::LevelRig;

std::shared_ptr<engine::Group> tipsGroup(LevelRig& rig) {
    return std::dynamic_pointer_cast<engine::Group>(rig.onScreen(play::TIPS_GROUP_NAME));
}
/// The page groups of the tips, tip 1 first (the only groups in the tips group besides the controls).
std::vector<engine::DisplayPtr> pages(LevelRig& rig) {
    std::vector<engine::DisplayPtr> out;
    for (const auto& child : tipsGroup(rig)->children())
        if (child->kind() == engine::DisplayKind::Group && !std::dynamic_pointer_cast<screens::Button>(child))
            out.push_back(child);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(play::TIP_COUNT));
    return out;
}
int opaquePage(LevelRig& rig) {
    int shown = 0, count = 0;
    const auto p = pages(rig);
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i]->alpha == 1) shown = static_cast<int>(i) + 1, ++count;
    return count == 1 ? shown : -count;
}
bool arrowShown(LevelRig& rig, float x) {
    for (const auto& child : tipsGroup(rig)->children())
        if (child->x == x && child->y == 296.5f) return child->isVisible;
    ADD_FAILURE() << "no arrow at " << x;
    return false;
}
constexpr float LEFT_ARROW_X = 264.5f, RIGHT_ARROW_X = 456.5f;

TEST(TutorialTips, FirstGameOpensThePanelByItselfAtTipOne) {
    LevelRig rig;
    ASSERT_TRUE(rig.app().game.userFirstGame);
    rig.enterLevel(1, 5);  // the very first level played, whichever it is
    auto group = tipsGroup(rig);
    ASSERT_TRUE(group);
    EXPECT_GT(group->alpha, 0) << "already fading in";
    rig.runMs(1100);
    EXPECT_FLOAT_EQ(group->alpha, play::TIPS_OPEN_ALPHA);
    EXPECT_EQ(rig.onScreen(play::TIPS_ICON_NAME)->alpha, 0);
    EXPECT_EQ(opaquePage(rig), 1);
    EXPECT_FALSE(arrowShown(rig, LEFT_ARROW_X));
    EXPECT_TRUE(arrowShown(rig, RIGHT_ARROW_X));
    EXPECT_FALSE(rig.app().game.userFirstGame);
    bool saved = false;
    for (const auto& row : testing_support::storedRows(rig.rig().docs() + "/data.db"))
        saved |= row.field == "user_first_game" && row.value == "no";
    EXPECT_TRUE(saved);
}

TEST(TutorialTips, LaterGamesShowOnlyTheIconOnPackOneLevelOneAndNothingElsewhere) {
    LevelRig rig;
    rig.app().game.userFirstGame = false;
    rig.enterLevel(1, 5);
    EXPECT_FALSE(tipsGroup(rig));
    EXPECT_FALSE(rig.onScreen(play::TIPS_ICON_NAME));
    rig.key("back");
    rig.frames(2);

    rig.enterLevel(1, 1);
    rig.runMs(1500);
    ASSERT_TRUE(tipsGroup(rig));
    EXPECT_EQ(tipsGroup(rig)->alpha, 0);
    EXPECT_FLOAT_EQ(rig.onScreen(play::TIPS_ICON_NAME)->alpha, play::TIPS_ICON_ALPHA);
    EXPECT_FALSE(rig.app().game.showTutorial);
}

struct OpenTips : ::testing::Test {
    LevelRig rig;
    void SetUp() override {
        rig.app().game.userFirstGame = false;
        rig.enterLevel(1, 1);
        rig.tap(467, 306.5f);  // the icon
        rig.runMs(1100);
        ASSERT_FLOAT_EQ(tipsGroup(rig)->alpha, play::TIPS_OPEN_ALPHA);
    }
};

TEST_F(OpenTips, ArrowsPageWithinOneToFourAndHideAtTheEnds) {
    const struct {
        float tapX;
        int tip;
        bool left, right;
    } steps[] = {{RIGHT_ARROW_X, 2, true, true},  {RIGHT_ARROW_X, 3, true, true},
                 {RIGHT_ARROW_X, 4, true, false}, {RIGHT_ARROW_X, 4, true, false},
                 {LEFT_ARROW_X, 3, true, true},   {LEFT_ARROW_X, 2, true, true},
                 {LEFT_ARROW_X, 1, false, true},  {LEFT_ARROW_X, 1, false, true}};
    for (const auto& step : steps) {
        // A hidden arrow takes no touch: the tap there is an arena tap and fires; a shown one never does.
        const bool hidden = !arrowShown(rig, step.tapX);
        const int shotsBefore = rig.app().levelScore.bulletsShot;
        rig.runMs(450);  // past the fire limit, so an arena tap always fires
        rig.tap(step.tapX, 296.5f);
        EXPECT_EQ(rig.app().levelScore.bulletsShot - shotsBefore, hidden ? 1 : 0) << "tip " << step.tip;
        EXPECT_EQ(opaquePage(rig), step.tip);
        EXPECT_EQ(arrowShown(rig, LEFT_ARROW_X), step.left) << "tip " << step.tip;
        EXPECT_EQ(arrowShown(rig, RIGHT_ARROW_X), step.right) << "tip " << step.tip;
    }
}

TEST_F(OpenTips, ClosingAndReopeningStartsAgainAtTipOne) {
    rig.tap(RIGHT_ARROW_X, 296.5f);
    rig.tap(RIGHT_ARROW_X, 296.5f);
    ASSERT_EQ(opaquePage(rig), 3);
    rig.tap(456.5f, 207.5f);  // close
    rig.runMs(500);
    // Still fading out: the icon does nothing yet.
    rig.tap(467, 306.5f);
    rig.runMs(600);
    EXPECT_EQ(tipsGroup(rig)->alpha, 0);
    EXPECT_FLOAT_EQ(rig.onScreen(play::TIPS_ICON_NAME)->alpha, play::TIPS_ICON_ALPHA);
    rig.tap(467, 306.5f);
    rig.runMs(1100);
    EXPECT_FLOAT_EQ(tipsGroup(rig)->alpha, play::TIPS_OPEN_ALPHA);
    EXPECT_EQ(opaquePage(rig), 1);
}

// Keys and a pad reach the controls while the level keeps its driving and firing keys: Tab and the
// D-pad move the outline, Return and a pad's Y press; a mouse player never sees the outline.
TEST(TutorialTips, KeysAndAPadWorkTheControlsAndDrivingKeysShowNoOutline) {
    LevelRig rig;
    rig.app().game.userFirstGame = false;
    rig.enterLevel(1, 1);
    rig.runMs(1000);
    auto& input = rig.engine().input();
    auto focused = [&] { return screens::keyFocusedButton(rig.app()); };
    auto key = [&](const char* name) {
        rig.key(name);
        rig.frames(1);
    };
    auto pad = [&](const char* button) {
        input.queuePadButton(button, engine::KeyPhase::Down);
        input.queuePadButton(button, engine::KeyPhase::Up);
        rig.frames(1);
    };
    for (const char* drive : {"W", "Left", "Space"}) key(drive);
    EXPECT_FALSE(focused()) << "driving and firing keys show no outline";
    const int shots = rig.app().levelScore.bulletsShot;
    EXPECT_EQ(shots, 1) << "Space still fires";

    key("Tab");
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->name, play::TIPS_ICON_NAME) << "the closed panel: only the icon";
    key("Return");
    rig.runMs(1100);
    ASSERT_FLOAT_EQ(tipsGroup(rig)->alpha, play::TIPS_OPEN_ALPHA);
    EXPECT_EQ(focused()->x, RIGHT_ARROW_X) << "the open panel starts on paging on";
    key("Return");
    EXPECT_EQ(opaquePage(rig), 2);
    rig.runMs(450);  // past the fire limit
    key("Space");    // fires; presses nothing
    EXPECT_EQ(opaquePage(rig), 2);
    EXPECT_EQ(rig.app().levelScore.bulletsShot, shots + 1);

    pad("dpleft");
    EXPECT_EQ(focused()->x, LEFT_ARROW_X);
    rig.runMs(450);
    pad("a");  // fires too
    EXPECT_EQ(opaquePage(rig), 2);
    EXPECT_EQ(rig.app().levelScore.bulletsShot, shots + 2);
    pad("y");
    EXPECT_EQ(opaquePage(rig), 1);
    EXPECT_FALSE(arrowShown(rig, LEFT_ARROW_X));
    rig.frames(1);
    EXPECT_EQ(focused()->x, RIGHT_ARROW_X) << "the hidden arrow hands the focus on";
    key("Tab");
    EXPECT_EQ(focused()->y, 207.5f) << "Tab goes round from the last control to the cross";
    key("Return");
    rig.runMs(1100);
    EXPECT_EQ(tipsGroup(rig)->alpha, 0) << "closed by keys";
    EXPECT_EQ(focused()->name, play::TIPS_ICON_NAME);
    EXPECT_FALSE(rig.app().game.paused) << "none of it paused the level";

    // Leaving the level takes the icon's outline with it (the menu slides in meanwhile).
    key("Backspace");
    rig.frames(1);
    ASSERT_TRUE(rig.engine().scenes().isChanging());
    EXPECT_FALSE(LevelRig::find(rig.engine().stage(), screens::KEY_FOCUS_OUTLINE_NAME));
}

TEST_F(OpenTips, ATouchPlayerNeverSeesTheOutline) {
    rig.tap(RIGHT_ARROW_X, 296.5f);
    rig.tap(456.5f, 207.5f);
    rig.runMs(1100);
    EXPECT_EQ(opaquePage(rig), 2);
    EXPECT_EQ(tipsGroup(rig)->alpha, 0);
    EXPECT_FALSE(screens::keyFocusedButton(rig.app()));
}

TEST_F(OpenTips, TapOnThePanelItselfFiresAShell) {
    rig.tap(330, 240);
    rig.frames(1);
    EXPECT_EQ(rig.app().levelScore.bulletsShot, 1);
}

TEST_F(OpenTips, ClosedPanelsControlsTakeNoTouches) {
    rig.tap(456.5f, 207.5f);
    rig.runMs(1100);
    ASSERT_EQ(tipsGroup(rig)->alpha, 0);
    rig.runMs(500);
    rig.tap(456.5f, 207.5f);  // where the close button was: an arena tap
    rig.frames(1);
    EXPECT_EQ(rig.app().levelScore.bulletsShot, 1);
}

}  // namespace
