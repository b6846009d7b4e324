/*
 * Checks how SceneManager swaps scenes: gotoScene removes the old group and builds the new one
 * inside the call, while the effect runs over later frames. The new scene becomes current when its
 * slide ends, or when a fade's cover is full. SceneRig replaces the engine with a clock, a tween
 * list and two groups, and its frames method moves them on together.
 */
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct SceneRig {
    Clock clock;
    TweenList tweens;
    std::shared_ptr<Group> view = std::make_shared<Group>();
    std::shared_ptr<Group> cover = std::make_shared<Group>();
    // Takes references to the members above, so they must be declared, and therefore built, before
    // it.
    SceneManager scenes{*view, *cover, tweens, clock};
    std::vector<std::string> built;
    std::map<std::string, GroupPtr> groups;

    SceneRig() {
        for (const char* name : {"menu", "levelSelect", "levelLoad"}) {
            scenes.define(name, [this, name] {
                built.push_back(name);
                auto g = std::make_shared<Group>();
                // Keeps only the latest group built under a name, so a test that needs an earlier
                // one must copy the pointer before changing scene.
                groups[name] = g;
                return g;
            });
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves first, then the tweens, then the scene manager, so a scene change sees
            // effects already brought up to the current frame.
            clock.advance();
            tweens.update(clock.now());
            scenes.update();
        }
    }
};

TEST(SceneManager, ChangeRemovesOutgoingAtOnceAndBuildsIncomingInsideTheCall) {
    SceneRig rig;
    rig.scenes.gotoScene("menu", SceneEffect::None);
    rig.frames(1);
    EXPECT_EQ(rig.scenes.currentScene(), "menu");
    auto menu = rig.groups["menu"];
    rig.scenes.gotoScene("levelSelect", SceneEffect::SlideFromRight);
    EXPECT_TRUE(menu->isRemoved());
    EXPECT_EQ(rig.built.back(), "levelSelect");
    EXPECT_EQ(rig.view->numChildren(), 1u);
    EXPECT_FLOAT_EQ(rig.groups["levelSelect"]->x, 480);
}

TEST(SceneManager, SlidesTake200MsAndThenTheSceneIsCurrent) {
    SceneRig rig;
    rig.scenes.gotoScene("menu", SceneEffect::None);
    rig.frames(1);
    rig.scenes.gotoScene("levelSelect", SceneEffect::SlideFromLeft);
    EXPECT_FLOAT_EQ(rig.groups["levelSelect"]->x, -480);
    // Five frames are about 167 ms, still short of the slide's 200.
    rig.frames(5);
    EXPECT_EQ(rig.scenes.currentScene(), "menu");
    EXPECT_TRUE(rig.scenes.isChanging());
    rig.frames(1);  // 6 frames = 200 ms
    EXPECT_EQ(rig.scenes.currentScene(), "levelSelect");
    EXPECT_FLOAT_EQ(rig.groups["levelSelect"]->x, 0);
}

TEST(SceneManager, FadeCoversForFourHundredMsThenUncoversAfter401) {
    SceneRig rig;
    rig.scenes.gotoScene("levelLoad", SceneEffect::None);
    rig.frames(1);
    rig.scenes.gotoScene("levelLoad", SceneEffect::Fade);
    // Read after the call, so this is the newly built group and not the removed one of the same
    // name.
    auto incoming = rig.groups["levelLoad"];
    ASSERT_EQ(rig.cover->numChildren(), 1u);
    auto cover = rig.cover->children().front();
    EXPECT_FALSE(incoming->isVisible) << "the incoming scene shows once the cover is full";
    rig.frames(12);  // 400 ms
    EXPECT_FLOAT_EQ(cover->alpha, 1);
    EXPECT_TRUE(incoming->isVisible);
    EXPECT_EQ(rig.scenes.currentScene(), "levelLoad");
    rig.frames(3);  // 500 ms: fading out since 401 ms
    EXPECT_LT(cover->alpha, 1);
    EXPECT_GT(cover->alpha, 0);
    // Nineteen frames in all make about 633 ms.
    rig.frames(4);  // past 601 ms
    EXPECT_TRUE(cover->isRemoved());
}

TEST(SceneManager, UnknownSceneChangesNothing) {
    SceneRig rig;
    rig.scenes.gotoScene("menu", SceneEffect::None);
    rig.scenes.gotoScene("nowhere", SceneEffect::SlideFromRight);
    EXPECT_FALSE(rig.groups["menu"]->isRemoved());
    // No frame has run, so menu is still the incoming scene; the unknown name did not replace it.
    EXPECT_EQ(rig.scenes.incomingScene(), "menu");
}

TEST(SceneManager, EnteringTwiceBuildsAfresh) {
    SceneRig rig;
    rig.scenes.gotoScene("levelSelect", SceneEffect::None);
    auto first = rig.groups["levelSelect"];
    rig.scenes.gotoScene("levelSelect", SceneEffect::SlideFromRight);
    EXPECT_NE(first, rig.groups["levelSelect"]);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(std::count(rig.built.begin(), rig.built.end(), "levelSelect"), 2);
}

}  // namespace
