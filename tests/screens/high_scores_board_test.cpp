// The local high-scores board on a desktop: the bests and the global score read from a real store
// file, its pages and their slide, the ways it closes with the menu staying, and its buttons by keys.

#include "screens/high_scores_board.h"

#include <gtest/gtest.h>

#include <cmath>

#include "menu_rig.h"
#include "scoring/star_scale.h"
#include "screens/button_focus.h"
#include "screens/popup_menu.h"
#include "screens/ui_label.h"
#include "support/sqlite_peek.h"

namespace {

using menu_rig::popupButton;
using menu_rig::RigOptions;
using menu_rig::SceneRig;
using screens::HighScoresPage;

// Checks how unlocked levels are split into pages, each given as pack, first level and last level.
// Packs never share a page: with 3 and 3 unlocked there are still two pages.
TEST(HighScoresPages, EachPacksUnlockedLevelsTwelveToAPagePackOneFirst) {
    struct Case {
        int unlocked1, unlocked2;
        std::vector<HighScoresPage> expected;
    };
    // With 13 unlocked, pack 1 fills 1 … 12 and level 13 gets a page of its own, {1, 13, 13}. With
    // 24 it fills two pages exactly and no empty third one follows.
    for (const Case& c : {Case{3, 3, {{1, 1, 3}, {2, 1, 3}}}, Case{12, 1, {{1, 1, 12}, {2, 1, 1}}},
                          Case{13, 10, {{1, 1, 12}, {1, 13, 13}, {2, 1, 10}}},
                          Case{24, 10, {{1, 1, 12}, {1, 13, 24}, {2, 1, 10}}}}) {
        SCOPED_TRACE(testing::Message() << c.unlocked1 << " and " << c.unlocked2 << " unlocked");
        SceneRig rig;
        rig.start();
        // The array is indexed by pack number, so the packs are at 1 and 2. Writing the counts
        // directly spares this test a store file.
        rig.app().game.numLevelsUnlocked[1] = c.unlocked1;
        rig.app().game.numLevelsUnlocked[2] = c.unlocked2;
        EXPECT_EQ(screens::highScoresPages(rig.app()), c.expected);
    }
}

/// A store with pack 1's levels 1 … 14 open (level 2 best 12345.6, level 13 the highest score) and
/// pack 2's first three, and the global score of a returning player.
std::string storeWithBests(const testing_support::TempDir& docs) {
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void. The row for unlocked levels covers pack 1 only; none is written for pack 2.
    EXPECT_TRUE(testing_support::execSql(
        docs.str() + "/data.db",
        "CREATE TABLE game (field, value INT);"
        "INSERT INTO game VALUES ('level_score_2', 12345.6), ('level_score_13', 15000),"
        " ('max_level_unlocked', 14), ('global_score', 187345.6), ('num_levels_previously_available', 24),"
        " ('num_levels_previously_available_2', 10);"));
    return docs.str();
}

// Opens the board from the menu over a prepared store. The order of the members matters: `docs`
// must exist before `rig`, whose initialiser writes the store file into it, and it is destroyed
// after the rig has gone.
struct Board : ::testing::Test {
    testing_support::TempDir docs;
    SceneRig rig{RigOptions{480, 320, "", "", storeWithBests(docs)}};
    engine::GroupPtr board;

    // A fatal failure here keeps the test body from running, so tests may use `board` without
    // checking it first.
    void SetUp() override {
        rig.start();
        rig.frames(1);
        rig.tapButton("HighScoresButton.png");
        board = screens::shownPopup(rig.app());
        ASSERT_TRUE(board);
    }
    // Searches the direct children of the current `board` and returns null if no button has that
    // picture. A test that reopens the board has to assign `board` again before calling this.
    std::shared_ptr<screens::Button> pageButton(const char* image) {
        for (const auto& child : board->children())
            if (auto b = std::dynamic_pointer_cast<screens::Button>(child);
                b && b->normalImage->file == image)
                return b;
        return nullptr;
    }
    /// The sliding page group (inside the group that cuts it to the frame).
    engine::GroupPtr pages() {
        // The mask alone doesn't identify the group, since images can carry one too; the kind is
        // checked before the static cast.
        for (const auto& child : board->children())
            if (child->mask && child->kind() == engine::DisplayKind::Group)
                return std::static_pointer_cast<engine::Group>(
                    std::static_pointer_cast<engine::Group>(child)->children().front());
        return nullptr;
    }
    void key(const char* name) {
        rig.engine().input().queueKey(name, engine::KeyPhase::Down);
        rig.engine().input().queueKey(name, engine::KeyPhase::Up);
        rig.frames(1);
    }
};

// Looks at direct children only, in drawing order. Labels on the pages are therefore not found
// through the board; they need the group from `pages()`.
std::vector<std::shared_ptr<screens::Label>> labelsIn(const engine::Group& group) {
    std::vector<std::shared_ptr<screens::Label>> out;
    for (const auto& child : group.children())
        if (auto l = std::dynamic_pointer_cast<screens::Label>(child)) out.push_back(l);
    return out;
}

// Returns the first label whose whole text matches, or null. Where a text occurs more than once,
// as level numbers do across packs, position has to decide instead, as in `rowOf`.
std::shared_ptr<screens::Label> labelWith(const engine::Group& group, const std::string& text) {
    for (const auto& l : labelsIn(group))
        if (l->text && l->text->text() == text) return l;
    return nullptr;
}

/// The star bars of a group: groups whose bottom image is the filled stars.
std::vector<engine::GroupPtr> starBarsIn(const engine::Group& group) {
    std::vector<engine::GroupPtr> out;
    for (const auto& child : group.children()) {
        auto g = std::dynamic_pointer_cast<engine::Group>(child);
        // An empty group has no front child to read, so it is skipped first.
        if (!g || g->numChildren() == 0) continue;
        if (auto image = std::dynamic_pointer_cast<engine::Image>(g->children().front());
            image && image->file == scoring::STAR_SCALE_FILLED_IMAGE)
            out.push_back(g);
    }
    return out;
}

/// The fraction a star bar shows, read from its filled stars' opening.
double starFraction(const engine::Group& bar) {
    auto filled = std::static_pointer_cast<engine::Image>(bar.children().front());
    // The filled image's mask is shifted left by the part not earned. On a bar 69 wide, a shift of
    // -34.5 gives 1 - 0.5 = 0.5, -69 gives 0 and 0 gives 1. Only groups from `starBarsIn` may be
    // passed, as neither the cast nor the mask is checked.
    return 1 + filled->mask->x / scoring::STAR_SCALE_WIDTH;
}

/// What one level's row shows: its best score's text and its star bar's fraction.
struct Row {
    // Stays -1 when the level has no row on that page; no page starts there.
    float pageLeft = -1;  ///< the page's offset in the page group (0, 480, 960 …)
    std::string score;
    // Stays -1 when no bar was found, which keeps a missing bar apart from an empty one at 0.
    double stars = -1;
};

/// The row of the level numbered `level` on the page of the page group that starts at `pageLeft`.
Row rowOf(const engine::Group& pages, int level, float pageLeft) {
    // Rows have no group of their own, so a row is put together by position: find the level's
    // number, then the score and bar beside it. Positions are relative to the page group and don't
    // change as it slides.
    Row row;
    auto labels = labelsIn(pages);
    for (const auto& number : labels) {
        if (!number->text || number->text->text() != std::to_string(level)) continue;
        // Both packs have a level 1, so the text alone is ambiguous; the 480-wide window, left
        // edge included and right edge excluded, picks the page.
        if (number->x < pageLeft || number->x >= pageLeft + 480) continue;
        row.pageLeft = pageLeft;
        // The score stands right of the number on its line; the bar right of both.
        for (const auto& l : labels)
            if (l != number && std::abs(l->y - number->y) < 1 && l->x > number->x && l->x < number->x + 70)
                row.score = l->text->text();
        // The bar gets a looser vertical match than the score, under 7 instead of under 1, and may
        // stand up to 140 to the right.
        for (const auto& bar : starBarsIn(pages))
            if (std::abs(bar->y - number->y) < 7 && bar->x > number->x && bar->x < number->x + 140)
                row.stars = starFraction(*bar);
    }
    return row;
}

TEST_F(Board, ShowsTheStoredBestsOfTheUnlockedLevelsAndTheGlobalScore) {
    EXPECT_TRUE(labelWith(*board, screens::HIGH_SCORES_TITLE));
    auto scoreTitle = labelWith(*board, "Score");
    // The stored 187345.6 is shown rounded to a whole number.
    auto scoreValue = labelWith(*board, "187346");
    ASSERT_TRUE(scoreTitle);
    ASSERT_TRUE(scoreValue);
    EXPECT_LT(scoreTitle->x, scoreValue->x) << "the value follows its title";
    // The two page buttons carry pictures and no text, hence the empty captions.
    EXPECT_EQ(menu_rig::popupCaptions(*board), (std::vector<std::string>{"Close", "", ""}));

    auto p = pages();
    ASSERT_TRUE(p);
    // Pack 1 on two pages (1 … 12, 13 and 14), pack 2 on the third; nothing of the locked levels.
    for (float left : {0.0f, 480.0f, 960.0f}) {
        const bool packTwo = left == 960;
        auto heading = labelWith(*p, packTwo ? "Lieutenant" : "Officer");
        ASSERT_TRUE(heading);
        const int shown = left == 0 ? 12 : left == 480 ? 2 : 3;
        const int first = left == 480 ? 13 : 1;
        for (int level = first; level < first + shown; ++level)
            EXPECT_EQ(rowOf(*p, level, left).pageLeft, left) << "level " << level << " at " << left;
        // The level after the last one shown must be absent from this page: 13 on the first, where
        // it belongs to the second, and the locked 15 and 4 on the others.
        EXPECT_EQ(rowOf(*p, first + shown, left).pageLeft, -1) << "level " << first + shown << " at " << left;
    }
    const Row two = rowOf(*p, 2, 0), one = rowOf(*p, 1, 0), thirteen = rowOf(*p, 13, 480);
    EXPECT_EQ(two.score, "12346");
    // The stars use the unrounded score. The rounded 12346 would shift the fraction by 0.4 /
    // 15000, about 0.000027, well outside the tolerance.
    EXPECT_NEAR(two.stars, 12345.6 / 15000, 1e-6);
    // A level with no stored score still gets a row, with 0 and an empty bar.
    EXPECT_EQ(one.score, "0");
    EXPECT_DOUBLE_EQ(one.stars, 0);
    EXPECT_EQ(thirteen.score, "15000");
    EXPECT_DOUBLE_EQ(thirteen.stars, 1);

    EXPECT_EQ(rig.analyticsEvents(), (std::vector<std::string>{"OpenFeint button in main menu"}));
    // The board is local: opening it must not open the leaderboard service's dashboard, and the
    // menu remains the current scene beneath it.
    EXPECT_EQ(rig.app().services.leaderboard.dashboardOpens(), 0);
    EXPECT_EQ(rig.engine().scenes().currentScene(), "menu");
}

TEST_F(Board, PagesSlideLikeTheLevelChoosers) {
    auto previous = pageButton("LevelsLeftButton.png"), next = pageButton("LevelsRightButton.png");
    ASSERT_TRUE(previous);
    ASSERT_TRUE(next);
    auto p = pages();
    // Both flags count, because a button can be visible and still refuse touches.
    auto shown = [](const screens::Button& b) { return b.isVisible && !b.disable; };
    EXPECT_FALSE(shown(*previous));
    EXPECT_TRUE(shown(*next));

    rig.tap(SceneRig::centre(*next));
    rig.tap(SceneRig::centre(*next));  // during the slide: nothing
    rig.runFor(150);
    // After 150 ms the group must be strictly between two pages, which shows that it slides and
    // doesn't jump.
    EXPECT_LT(p->x, 0);
    EXPECT_GT(p->x, -480);
    rig.runFor(200);
    // Had the second tap been kept for later, the group would now be on its way to -960.
    EXPECT_FLOAT_EQ(p->x, -480) << "one page on, not two";
    EXPECT_TRUE(shown(*previous));
    EXPECT_TRUE(shown(*next));

    rig.tap(SceneRig::centre(*next));
    rig.runFor(350);
    EXPECT_FLOAT_EQ(p->x, -960);
    EXPECT_FALSE(shown(*next)) << "the last page";
    rig.tap(SceneRig::centre(*previous));
    rig.runFor(350);
    EXPECT_FLOAT_EQ(p->x, -480);
    EXPECT_TRUE(screens::shownPopup(rig.app())) << "paging keeps the board open";
}

TEST_F(Board, CloseAndTheBackKeysCloseItAndTheMenuStays) {
    // Kept to compare after each closing: the same group means the menu was never left and
    // rebuilt.
    auto menu = rig.engine().scenes().sceneGroup();
    struct Way {
        const char* name;
        bool fromPad;
    };
    for (const Way& way :
         {Way{"Close", false}, Way{"Escape", false}, Way{"Backspace", false}, Way{"b", true}}) {
        SCOPED_TRACE(way.name);
        // The first pass uses the board that SetUp opened; later passes have to open it again.
        if (!screens::shownPopup(rig.app())) rig.tapButton("HighScoresButton.png");
        board = screens::shownPopup(rig.app());
        ASSERT_TRUE(board);
        auto& input = rig.engine().input();
        if (std::string(way.name) == "Close") {
            rig.tap(SceneRig::centre(*popupButton(*board, "Close")));
        } else if (way.fromPad) {
            input.queuePadButton(way.name, engine::KeyPhase::Down);
            input.queuePadButton(way.name, engine::KeyPhase::Up);
        } else {
            input.queueKey(way.name, engine::KeyPhase::Down);
            input.queueKey(way.name, engine::KeyPhase::Up);
        }
        rig.frames(2);
        // This also rules out the menu's quit question. If the key that closes the board reached
        // the menu as well, that popup would now be showing.
        EXPECT_FALSE(screens::shownPopup(rig.app()));
        EXPECT_FALSE(rig.engine().quitRequested());
        EXPECT_EQ(rig.engine().scenes().sceneGroup(), menu);
    }
    // The menu takes touches again.
    rig.tapButton("LevelSelectButton.png");
    EXPECT_EQ(rig.engine().scenes().incomingScene(), "levelPackSelect");
}

TEST_F(Board, KeysReachItsButtonsAndNothingOfTheMenuBehind) {
    // Asks afresh on each call, since every key may move the focus.
    auto focused = [this] { return screens::keyFocusedButton(rig.app()); };
    key("Down");
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused(), popupButton(*board, "Close")) << "the board starts on Close";
    key("Up");
    EXPECT_EQ(focused(), popupButton(*board, "Close")) << "the menu behind is out of reach";
    // On the first page the previous button is hidden, so only the next button is there to reach
    // besides Close.
    key("Right");
    EXPECT_EQ(focused(), pageButton("LevelsRightButton.png"));
    key("Return");
    rig.runFor(350);
    EXPECT_FLOAT_EQ(pages()->x, -480);
    EXPECT_EQ(focused(), pageButton("LevelsRightButton.png")) << "the focus stays through the slide";
    key("Left");
    key("Left");
    // The previous button can take the focus only now that the second page has made it visible.
    EXPECT_EQ(focused(), pageButton("LevelsLeftButton.png"));
    key("Space");
    rig.runFor(350);
    EXPECT_FLOAT_EQ(pages()->x, 0);
    // Arriving on the first page hides the button that was just pressed, so the focus needs a new
    // place and falls back to where the board started.
    EXPECT_EQ(focused(), popupButton(*board, "Close")) << "no page before the first: back to Close";
    key("Return");
    EXPECT_FALSE(screens::shownPopup(rig.app()));
}

}  // namespace
