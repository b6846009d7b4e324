// Image textures follow the scenes: what only the scene before could show is freed once another has
// replaced it, an image a scene prepares is made before any frame shows it and kept while that scene
// is shown, and runs that draw nothing make no textures.

#include "engine/scene_images.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

EngineConfig drawnConfig(const std::string& docs) {
    EngineConfig config = testing_support::headlessConfig(docs);
    config.drawHeadlessFrames = true;
    return config;
}

class SceneImages : public ::testing::Test {
  protected:
    testing_support::TempDir docs;
    Engine engine{drawnConfig(docs.str())};

    void SetUp() override {
        // The menu shows one image; the level another, and prepares a third it shows only later.
        engine.scenes().define("menu", [this] {
            auto g = std::make_shared<Group>();
            engine.newImage(g.get(), "Crate.png", 35, 32);
            return g;
        });
        engine.scenes().define("level", [this] {
            auto g = std::make_shared<Group>();
            engine.newImage(g.get(), "Rock.png", 36, 31);
            engine.prepareImage("Barrel.png");
            return g;
        });
    }

    /// Frames until the prepared image is made (it decodes on the decoding thread), at most 5 s.
    void framesUntilMade(const std::string& file) {
        for (int i = 0; i < 5000 && !engine.renderer().hasImage(file); ++i) {
            engine.step(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(SceneImages, TheSceneBeforeIsFreedAndMadeAgainWhenItComesBack) {
    engine.scenes().gotoScene("menu", SceneEffect::None);
    engine.step(true);
    ASSERT_TRUE(engine.renderer().hasImage("Crate.png"));

    engine.scenes().gotoScene("level", SceneEffect::None);
    engine.step(true);
    EXPECT_FALSE(engine.renderer().hasImage("Crate.png")) << "the menu is gone";
    EXPECT_TRUE(engine.renderer().hasImage("Rock.png"));

    engine.scenes().gotoScene("menu", SceneEffect::None);
    engine.step(true);
    EXPECT_TRUE(engine.renderer().hasImage("Crate.png")) << "drawn again";
    EXPECT_FALSE(engine.renderer().hasImage("Rock.png"));
    // Left before its decoding was done or after, what the level prepared is never made for the menu.
    for (int i = 0; i < 100; ++i) {
        engine.step(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(engine.renderer().hasImage("Barrel.png")) << "prepared for the level only";
}

TEST_F(SceneImages, APreparedImageIsMadeBeforeItIsShownAndKeptWithItsScene) {
    engine.scenes().gotoScene("level", SceneEffect::None);
    framesUntilMade("Barrel.png");
    ASSERT_TRUE(engine.renderer().hasImage("Barrel.png"));
    // Shown nowhere yet, it stays while the level does, through other frames.
    for (int i = 0; i < 10; ++i) engine.step(true);
    EXPECT_TRUE(engine.renderer().hasImage("Barrel.png"));

    // Entered again (a retry), the level keeps what it prepares.
    engine.scenes().gotoScene("level", SceneEffect::None);
    engine.step(true);
    EXPECT_TRUE(engine.renderer().hasImage("Barrel.png"));
}

TEST_F(SceneImages, HiddenImagesAreThoseNotDrawnNow) {
    auto group = engine.newGroup(&engine.stage());
    auto hidden = engine.newImage(group.get(), "Barrel.png", 26, 26);
    hidden->isVisible = false;
    auto clear = engine.newImage(group.get(), "Tree.png", 30, 30);
    clear->alpha = 0;
    auto rock = engine.newImage(group.get(), "Rock.png", 36, 31);
    rock->x = rock->y = 100;
    auto far = engine.newImage(group.get(), "Crate.png", 35, 32);
    far->x = 2000;
    auto animation = engine.newAnimation(group.get(), {"Crate.png", "TreeBig.png"});
    animation->x = animation->y = 50;

    ImageFiles files;
    addHiddenImageFiles(*group, files);
    EXPECT_EQ(files, (ImageFiles{"Barrel.png", "Tree.png", "TreeBig.png"}))
        << "hidden or transparent images, and an animation's frames not shown";
    ImageFiles shown;
    addShownImageFiles(*group, {0, 0, 480, 320}, shown);
    EXPECT_EQ(shown, (ImageFiles{"Rock.png", "Crate.png"})) << "not hidden, over the area";
    animation->x = 2000;
    shown.clear();
    addShownImageFiles(*group, {0, 0, 480, 320}, shown);
    EXPECT_EQ(shown, (ImageFiles{"Rock.png"}));
    ImageFiles all;
    addImageFiles(*group, all);
    EXPECT_EQ(all, (ImageFiles{"Barrel.png", "Tree.png", "Rock.png", "Crate.png", "TreeBig.png"}));

    // One drawn in pieces is never decoded whole ahead of its first frame, but is kept.
    rock->drawnInPieces = true;
    shown.clear();
    addShownImageFiles(*group, {0, 0, 480, 320}, shown);
    EXPECT_EQ(shown, ImageFiles{});
    all.clear();
    addImageFiles(*group, all);
    EXPECT_TRUE(all.contains("Rock.png"));
}

TEST(SceneImagesUndrawn, ARunThatDrawsNothingMakesNoTexture) {
    testing_support::TempDir docs;
    Engine engine{testing_support::headlessConfig(docs.str())};
    engine.prepareImage("Barrel.png");
    for (int i = 0; i < 30; ++i) engine.step(false);
    EXPECT_FALSE(engine.renderer().hasImage("Barrel.png"));
}

}  // namespace
