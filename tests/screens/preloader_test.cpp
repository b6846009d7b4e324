// Changes through the loading screen: "sceneLoad" at once with the given effect, the target one
// second later with the same effect.

#include "screens/preloader.h"

#include <gtest/gtest.h>

#include "menu_rig.h"

namespace {

using menu_rig::SceneRig;

struct EffectCase {
    engine::SceneEffect effect;
    float startX;  ///< where an incoming scene's group starts
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << (c.effect == engine::SceneEffect::SlideFromRight ? "SlideFromRight" : "SlideFromLeft");
}

class PreloaderEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(PreloaderEffect, LoadingScreenForOneSecondThenTheTargetWithTheSameEffect) {
    const EffectCase c = GetParam();
    SceneRig rig;
    rig.start();
    rig.frames(3);
    auto& scenes = rig.engine().scenes();
    const double t0 = rig.engine().now();
    screens::preloader::changeScene(rig.app().engine, "levelLoad", c.effect);

    EXPECT_EQ(scenes.incomingScene(), "sceneLoad");
    EXPECT_FLOAT_EQ(scenes.sceneGroup()->x, c.startX);
    rig.runFor(201);
    EXPECT_EQ(scenes.currentScene(), "sceneLoad");
    // Still the loading screen up to the second's last frame.
    while (rig.engine().now() + 1000.0 / 30 < t0 + 1000) rig.frames(1);
    EXPECT_TRUE(rig.levelsEntered().empty());
    EXPECT_EQ(scenes.incomingScene(), "sceneLoad");
    rig.frames(1);
    ASSERT_EQ(rig.levelsEntered().size(), 1u);
    EXPECT_GE(rig.levelsEntered()[0].timeMs - t0, 1000);
    EXPECT_EQ(scenes.incomingScene(), "levelLoad");
    EXPECT_FLOAT_EQ(rig.levelGroup()->x, c.startX);
    rig.runFor(250);
    EXPECT_EQ(scenes.currentScene(), "levelLoad");
    EXPECT_FLOAT_EQ(rig.levelGroup()->x, 0);
    rig.runFor(2000);
    EXPECT_EQ(rig.levelsEntered().size(), 1u) << "one change, once";
}

INSTANTIATE_TEST_SUITE_P(Effects, PreloaderEffect,
                         ::testing::Values(EffectCase{engine::SceneEffect::SlideFromRight, 480},
                                           EffectCase{engine::SceneEffect::SlideFromLeft, -480}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// Without a level scene of its own the game still leaves the loading screen: back to the menu.
TEST(Preloader, WithoutALevelSceneTheGameReturnsToTheMenu) {
    testing_support::TempDir docs;
    auto config = testing_support::headlessConfig(docs.str());
    engine::Engine engine(config);
    app::App app(engine);
    app::startUp(app, {testing_support::levelsDir(), screens::defineScenes});
    ASSERT_TRUE(engine.scenes().has("levelLoad"));
    screens::preloader::changeScene(app.engine, "levelLoad", engine::SceneEffect::SlideFromRight);
    while (engine.now() < 1300) engine.step(false);
    EXPECT_EQ(engine.scenes().currentScene(), "menu");
    engine.shutdown();
}

// A level scene registered before the game's scenes are defined is kept.
TEST(Preloader, ALevelSceneDefinedFirstIsKept) {
    testing_support::TempDir docs;
    engine::Engine engine(testing_support::headlessConfig(docs.str()));
    app::App app(engine);
    int built = 0;
    engine.scenes().define("levelLoad", [&] {
        ++built;
        return engine.newGroup();
    });
    app::startUp(app, {testing_support::levelsDir(), screens::defineScenes});
    screens::preloader::changeScene(app.engine, "levelLoad", engine::SceneEffect::SlideFromRight);
    while (engine.now() < 1300) engine.step(false);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine.scenes().currentScene(), "levelLoad");
    engine.shutdown();
}

}  // namespace
