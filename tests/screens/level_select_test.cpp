// The level chooser: its grid of cards on pages, paging, locked and unlocked cards, picking a level,
// and leaving by the Back button or the back key.

#include "screens/level_select.h"

#include <gtest/gtest.h>

#include <map>

#include "menu_rig.h"
#include "scoring/star_scale.h"
#include "screens/ui_label.h"
#include "support/sqlite_peek.h"

namespace {

using menu_rig::RigOptions;
using menu_rig::SceneRig;

/// The rig on the level chooser of `pack`, its slide in finished.
struct LevelChooser : SceneRig {
    explicit LevelChooser(int pack, RigOptions options = {}) : SceneRig(options) {
        start();
        frames(1);
        keyListeners = engine().input().keyListenerCount();
        frameListeners = engine().enterFrameCount();
        tapButton("LevelSelectButton.png");
        runFor(250);
        tapButton(pack == 1 ? "LevelPack1Button.png" : "LevelPack2Button.png");
        runFor(250);
        EXPECT_EQ(engine().scenes().currentScene(), "levelSelect");
    }

    /// The page group: the scene's last child.
    engine::GroupPtr pages() {
        return std::static_pointer_cast<engine::Group>(engine().scenes().sceneGroup()->children().back());
    }
    /// Level number → its frame button.
    std::map<int, std::shared_ptr<screens::Button>> frames_() {
        std::map<int, std::shared_ptr<screens::Button>> found;
        for (auto& b : buttons())
            if (b->normalImage->file == "LevelsFrame.png") found[std::get<int>(*b->_id)] = b;
        return found;
    }
    std::shared_ptr<screens::Button> previous() { return button("LevelsLeftButton.png"); }
    std::shared_ptr<screens::Button> next() { return button("LevelsRightButton.png"); }

    std::size_t keyListeners = 0;
    std::size_t frameListeners = 0;
};

bool shownAndEnabled(const screens::Button& b) {
    return b.isVisible && !b.disable;
}

/// What lies in the page group around one frame: the picture under it, and the number and stars on
/// top of it (unlocked levels only).
struct Cell {
    std::shared_ptr<engine::Image> picture;
    std::shared_ptr<screens::Label> number;
    engine::GroupPtr stars;
};

Cell cellOf(engine::Group& pages, const screens::Button& frame) {
    Cell cell;
    const auto& kids = pages.children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kids[i].get() != &frame) continue;
        cell.picture = std::dynamic_pointer_cast<engine::Image>(kids.at(i - 1));
        if (i + 1 < kids.size()) cell.number = std::dynamic_pointer_cast<screens::Label>(kids[i + 1]);
        if (cell.number && i + 2 < kids.size())
            cell.stars = std::dynamic_pointer_cast<engine::Group>(kids[i + 2]);
    }
    return cell;
}

TEST(LevelSelect, PackOneHasTwoPagesOfTwelveCards) {
    LevelChooser rig(1);
    auto cards = rig.frames_();
    ASSERT_EQ(cards.size(), 24u);
    // Columns 26, 136, 246, 356 and rows 40, 130, 220 on page 1; page 2 one content width further.
    const float lefts[] = {26, 136, 246, 356}, tops[] = {40, 130, 220};
    for (int level = 1; level <= 24; ++level) {
        const int onPage = (level - 1) % 12, page = (level - 1) / 12;
        const auto& frame = cards[level];
        EXPECT_FLOAT_EQ(frame->x, lefts[onPage % 4] + 48.5f + 480.0f * page) << level;
        EXPECT_FLOAT_EQ(frame->y, tops[onPage / 4] + 41.5f) << level;
        EXPECT_FLOAT_EQ(frame->normalImage->h, 83) << level;
    }

    auto pages = rig.pages();
    EXPECT_FALSE(rig.previous()->isVisible);
    EXPECT_TRUE(rig.previous()->disable);
    EXPECT_TRUE(shownAndEnabled(*rig.next()));

    rig.tapButton("LevelsRightButton.png");
    // While the page slides neither page button reacts.
    EXPECT_TRUE(rig.previous()->disable);
    EXPECT_TRUE(rig.next()->disable);
    rig.runFor(150);
    EXPECT_GT(pages->x, -480);
    EXPECT_LT(pages->x, 0);
    const int clicks = rig.playsOf("buttonClick.mp3");
    rig.tap(SceneRig::centre(*rig.previous()));
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), clicks) << "a disabled page button is silent";
    rig.runFor(200);
    EXPECT_FLOAT_EQ(pages->x, -480);
    EXPECT_TRUE(shownAndEnabled(*rig.previous()));
    EXPECT_FALSE(rig.next()->isVisible);
    EXPECT_TRUE(rig.next()->disable);
    // Level 13 now stands where level 1 stood.
    EXPECT_FLOAT_EQ(SceneRig::centre(*cards[13]).x, 74.5f);

    rig.tapButton("LevelsLeftButton.png");
    rig.runFor(350);
    EXPECT_FLOAT_EQ(pages->x, 0);
    EXPECT_FALSE(rig.previous()->isVisible);
    EXPECT_TRUE(shownAndEnabled(*rig.next()));
}

TEST(LevelSelect, PackTwoIsASinglePage) {
    LevelChooser rig(2);
    EXPECT_EQ(rig.frames_().size(), 10u);
    for (auto b : {rig.previous(), rig.next()}) {
        EXPECT_FALSE(b->isVisible);
        EXPECT_TRUE(b->disable);
    }
    // The hidden next-page button does not react where it would stand.
    rig.tap(300, 20);
    rig.runFor(350);
    EXPECT_FLOAT_EQ(rig.pages()->x, 0);
}

TEST(LevelSelect, LockedCardsShowTheLockAndIgnoreTouches) {
    testing_support::TempDir docs;
    // Level 2 of pack 1 has half the highest score; five levels open.
    ASSERT_TRUE(
        testing_support::execSql(docs.str() + "/data.db",
                                 "CREATE TABLE game (field, value INT);"
                                 "INSERT INTO game VALUES ('level_score_2', 7500), ('max_level_unlocked', 5),"
                                 " ('num_levels_previously_available', 24),"
                                 " ('num_levels_previously_available_2', 10);"));
    LevelChooser rig(1, {480, 320, "", "", docs.str()});
    ASSERT_EQ(rig.app().game.numLevelsUnlocked[1], 5);
    auto pages = rig.pages();
    auto cards = rig.frames_();
    for (int level = 1; level <= 24; ++level) {
        SCOPED_TRACE(level);
        const Cell cell = cellOf(*pages, *cards[level]);
        ASSERT_NE(cell.picture, nullptr);
        EXPECT_FLOAT_EQ(cell.picture->x, cards[level]->x + 1);
        EXPECT_FLOAT_EQ(cell.picture->y, cards[level]->y - 3);
        if (level <= 5) {
            EXPECT_EQ(cell.picture->file, "pack_1_level_" + std::to_string(level) + "_preview.jpg");
            EXPECT_FALSE(cards[level]->disable);
            ASSERT_NE(cell.number, nullptr);
            EXPECT_EQ(cell.number->text->text(), std::to_string(level));
            EXPECT_NEAR(cell.number->x, cards[level]->x + 2, 0.01);
            EXPECT_NEAR(cell.number->y, cards[level]->y - 4.5f, 0.01);
            ASSERT_NE(cell.stars, nullptr);
            EXPECT_FLOAT_EQ(cell.stars->x, cards[level]->x);
            EXPECT_FLOAT_EQ(cell.stars->y, cards[level]->y + 41.5f - 18 + 6.5f);
            // The filled stars' opening: half the bar for level 2, none for the others.
            auto filled = std::static_pointer_cast<engine::Image>(cell.stars->children().front());
            ASSERT_TRUE(filled->mask.has_value());
            EXPECT_FLOAT_EQ(filled->mask->x, level == 2 ? -34.5f : -69.0f);
        } else {
            EXPECT_EQ(cell.picture->file, "LevelsLock.png");
            EXPECT_TRUE(cards[level]->disable);
            EXPECT_EQ(cell.number, nullptr);
            EXPECT_EQ(cell.stars, nullptr);
        }
    }

    // A locked card: no sound, no action, and the touch goes no further.
    int reachedScreen = 0;
    rig.engine().input().addScreenTouchListener([&](const engine::TouchEvent&) {
        ++reachedScreen;
        return true;
    });
    const int clicks = rig.playsOf("buttonClick.mp3");
    rig.tap(SceneRig::centre(*cards[6]));
    rig.runFor(1500);
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), clicks);
    EXPECT_EQ(rig.engine().scenes().currentScene(), "levelSelect");
    EXPECT_TRUE(rig.levelsEntered().empty());
    EXPECT_EQ(reachedScreen, 0);
    EXPECT_EQ(rig.app().game.curlevel, 1);
}

// Picking a level saves it, enters it through the loading screen, and is where Start begins later,
// also after a restart.
TEST(LevelSelect, PickingAnUnlockedLevelSavesItAndEntersItThroughTheLoadingScreen) {
    testing_support::TempDir docs;
    {
        LevelChooser rig(2, {480, 320, "", "", docs.str()});
        const std::size_t onScreen = rig.engine().screen().numChildren();
        rig.tap(SceneRig::centre(*rig.frames_()[3]));
        EXPECT_EQ(rig.app().game.curlevelpack, 2);
        EXPECT_EQ(rig.app().game.curlevel, 3);
        std::map<std::string, std::string> stored;
        for (const auto& row : testing_support::storedRows(docs.str() + "/data.db"))
            stored[row.field] = row.value;
        EXPECT_EQ(stored["cur_level_pack"], "2");
        EXPECT_EQ(stored["cur_level"], "3");

        auto& scenes = rig.engine().scenes();
        EXPECT_EQ(scenes.incomingScene(), "sceneLoad");
        EXPECT_GT(scenes.sceneGroup()->x, 400);
        EXPECT_EQ(rig.engine().screen().numChildren(), onScreen - 4) << "bars gone";
        EXPECT_EQ(rig.engine().input().keyListenerCount(), rig.keyListeners);
        EXPECT_EQ(rig.engine().enterFrameCount(), rig.frameListeners);
        rig.runFor(900);
        EXPECT_TRUE(rig.levelsEntered().empty());
        rig.runFor(150);
        ASSERT_EQ(rig.levelsEntered().size(), 1u);
        EXPECT_EQ(rig.levelsEntered()[0].pack, 2);
        EXPECT_EQ(rig.levelsEntered()[0].level, 3);

        // Back in the menu, Start replays the picked level.
        rig.runFor(250);
        scenes.gotoScene("menu", engine::SceneEffect::SlideFromLeft);
        rig.runFor(250);
        rig.tapButton("StartGameButton.png");
        rig.runFor(1100);
        ASSERT_EQ(rig.levelsEntered().size(), 2u);
        EXPECT_EQ(rig.levelsEntered()[1].pack, 2);
        EXPECT_EQ(rig.levelsEntered()[1].level, 3);
    }
    SceneRig again({480, 320, "", "", docs.str()});
    again.start();
    again.tapButton("StartGameButton.png");
    again.runFor(1100);
    ASSERT_EQ(again.levelsEntered().size(), 1u);
    EXPECT_EQ(again.levelsEntered()[0].pack, 2);
    EXPECT_EQ(again.levelsEntered()[0].level, 3);
}

TEST(LevelSelect, BackButtonAndBackKeyReturnToThePackChooser) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "Back button");
        LevelChooser rig(1);
        if (byKey) {
            rig.backKey();
        } else {
            rig.tapButton("LevelsBackButton.png");
        }
        auto& scenes = rig.engine().scenes();
        EXPECT_EQ(scenes.incomingScene(), "levelPackSelect");
        EXPECT_LT(scenes.sceneGroup()->x, -400) << "slides in from the left";
        // Only the pack chooser's listeners are registered now.
        EXPECT_EQ(rig.engine().input().keyListenerCount(), rig.keyListeners + 1);
        EXPECT_EQ(rig.engine().enterFrameCount(), rig.frameListeners + 1);
        rig.runFor(250);
        EXPECT_EQ(scenes.currentScene(), "levelPackSelect");
    }
}

// Two releases before the chooser acts leave it once: the pack chooser stays.
TEST(LevelSelect, TwoQuickBackPressesLeaveOnce) {
    LevelChooser rig(1);
    rig.backKey(2);
    rig.runFor(500);
    EXPECT_EQ(rig.engine().scenes().currentScene(), "levelPackSelect");
    EXPECT_EQ(rig.engine().input().unhandledBackCount(), 0);
    EXPECT_EQ(rig.engine().input().keyListenerCount(), rig.keyListeners + 1);
}

// A second entry is a new chooser on page 1 with fresh listeners; the first one's are gone.
TEST(LevelSelect, EnteringTwiceBuildsItAfresh) {
    LevelChooser rig(1);
    auto firstPages = rig.pages();
    rig.tapButton("LevelsRightButton.png");
    rig.runFor(350);
    ASSERT_FLOAT_EQ(firstPages->x, -480);
    rig.tapButton("LevelsBackButton.png");
    rig.runFor(250);
    rig.tapButton("LevelPack1Button.png");
    rig.runFor(250);

    auto pages = rig.pages();
    EXPECT_NE(pages, firstPages);
    EXPECT_TRUE(firstPages->isRemoved());
    EXPECT_FLOAT_EQ(pages->x, 0);
    EXPECT_FALSE(rig.previous()->isVisible);
    EXPECT_TRUE(shownAndEnabled(*rig.next()));
    EXPECT_EQ(rig.engine().input().keyListenerCount(), rig.keyListeners + 1);
    EXPECT_EQ(rig.engine().enterFrameCount(), rig.frameListeners + 1);
    // One back key leaves this chooser once, to the pack chooser.
    rig.backKey();
    rig.runFor(250);
    EXPECT_EQ(rig.engine().scenes().currentScene(), "levelPackSelect");
}

TEST(LevelSelect, WithAdsTheRowsAreShorter) {
    LevelChooser rig(1, {480, 320, "Android", "simulator", ""});
    auto cards = rig.frames_();
    const float tops[] = {40, 117, 194};
    for (int level = 1; level <= 12; ++level) {
        EXPECT_FLOAT_EQ(cards[level]->y, tops[(level - 1) / 4] + 35) << level;
        EXPECT_FLOAT_EQ(cards[level]->normalImage->h, 70) << level;
    }
    // The last row ends above the banner's strip.
    EXPECT_LE(cards[12]->contentBounds().y + cards[12]->contentBounds().height, 272.0f);
}

}  // namespace
