// The pack chooser: each pack leads to the level chooser of that pack; Back and the back key lead to
// the menu, and leaving takes its bars and listeners with it.

#include <gtest/gtest.h>

#include "menu_rig.h"
#include "screens/level_select.h"
#include "screens/popup_menu.h"

namespace {

using menu_rig::SceneRig;

/// The rig on the pack chooser, its slide in finished.
struct PackChooser : SceneRig {
    PackChooser() {
        start();
        frames(1);
        keyListeners = engine().input().keyListenerCount();
        frameListeners = engine().enterFrameCount();
        tapButton("LevelSelectButton.png");
        runFor(250);
    }
    std::size_t keyListeners = 0;
    std::size_t frameListeners = 0;
};

int levelCards(SceneRig& rig) {
    int n = 0;
    for (auto& b : rig.buttons()) n += b->normalImage->file == "LevelsFrame.png";
    return n;
}

struct PackCase {
    const char* button;
    int pack;
    int levels;
};

void PrintTo(const PackCase& c, std::ostream* os) {
    *os << "pack " << c.pack;
}

class PackChoice : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackChoice, APackOpensItsLevelChooser) {
    const PackCase& c = GetParam();
    PackChooser rig;
    ASSERT_EQ(rig.engine().scenes().currentScene(), "levelPackSelect");
    rig.app().game.tmplevelpack = 3 - c.pack;  // the other pack, so the choice shows
    rig.tapButton(c.button);
    EXPECT_EQ(rig.app().game.tmplevelpack, c.pack);
    auto& scenes = rig.engine().scenes();
    EXPECT_EQ(scenes.incomingScene(), "levelSelect");
    EXPECT_GT(scenes.sceneGroup()->x, 400) << "slides in from the right";
    rig.runFor(250);
    EXPECT_EQ(scenes.currentScene(), "levelSelect");
    EXPECT_EQ(levelCards(rig), c.levels);
    EXPECT_EQ(rig.playsOf("buttonClick.mp3"), 2) << "Level Select, then the pack";
    // Only the level chooser's two listeners are left.
    EXPECT_EQ(rig.engine().input().keyListenerCount(), rig.keyListeners + 1);
    EXPECT_EQ(rig.engine().enterFrameCount(), rig.frameListeners + 1);
}

INSTANTIATE_TEST_SUITE_P(Packs, PackChoice,
                         ::testing::Values(PackCase{"LevelPack1Button.png", 1, 24},
                                           PackCase{"LevelPack2Button.png", 2, 10}),
                         [](const auto& info) { return "Pack" + std::to_string(info.param.pack); });

TEST(LevelPackSelect, ButtonsStandWhereTheScreenPlacesThem) {
    PackChooser rig;
    struct Expected {
        const char* file;
        float x, y, w, h;
    };
    for (const Expected& e : {Expected{"LevelsBackButton.png", 33.5f, 20, 67, 40},
                              Expected{"LevelPack1Button.png", 137, 166, 153, 153},
                              Expected{"LevelPack2Button.png", 341, 174, 149, 149}}) {
        auto b = rig.button(e.file);
        ASSERT_NE(b, nullptr) << e.file;
        EXPECT_FLOAT_EQ(b->x, e.x);
        EXPECT_FLOAT_EQ(b->y, e.y);
        EXPECT_FLOAT_EQ(b->normalImage->w, e.w);
        EXPECT_FLOAT_EQ(b->normalImage->h, e.h);
        EXPECT_FALSE(b->disable) << "both packs can always be chosen";
    }
}

// Back by button or by key: the menu slides in from the left and nothing of the chooser stays.
TEST(LevelPackSelect, BackButtonAndBackKeyReturnToTheMenu) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "Back button");
        PackChooser rig;
        const std::size_t onScreen = rig.engine().screen().numChildren();
        if (byKey) {
            rig.backKey();
        } else {
            rig.tapButton("LevelsBackButton.png");
        }
        auto& scenes = rig.engine().scenes();
        EXPECT_EQ(scenes.incomingScene(), "menu");
        EXPECT_LT(scenes.sceneGroup()->x, -400) << "slides in from the left";
        // The menu put its own four bars where the chooser's were.
        EXPECT_EQ(rig.engine().screen().numChildren(), onScreen);
        EXPECT_EQ(rig.engine().input().keyListenerCount(), rig.keyListeners);
        EXPECT_EQ(rig.engine().enterFrameCount(), rig.frameListeners);
        EXPECT_EQ(rig.engine().input().unhandledBackCount(), 0);
        rig.runFor(250);
        EXPECT_EQ(scenes.currentScene(), "menu");

        // In the menu the back key is the menu's again: nothing of the chooser takes it, and on a
        // desktop it asks before quitting.
        rig.backKey();
        rig.frames(2);
        EXPECT_EQ(rig.engine().input().unhandledBackCount(), 0);
        auto popup = screens::shownPopup(rig.app());
        ASSERT_TRUE(popup);
        EXPECT_EQ(scenes.incomingScene(), "menu");
    }
}

TEST(LevelPackSelect, EveryKeyIsHandledButOnlyABackReleaseLeaves) {
    PackChooser rig;
    auto& input = rig.engine().input();
    input.queueKey("back", engine::KeyPhase::Down);
    input.queueKey("menu", engine::KeyPhase::Down);
    input.queueKey("menu", engine::KeyPhase::Up);
    rig.frames(3);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), "levelPackSelect");
    EXPECT_EQ(input.unhandledBackCount(), 0);
    input.queueKey("back", engine::KeyPhase::Up);
    rig.frames(1);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), "menu");
}

}  // namespace
