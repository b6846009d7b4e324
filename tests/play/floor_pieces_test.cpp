// The floor tiles are drawn from pieces near the view (engine::Image::drawnInPieces): pack 1 level
// 23 at 960 × 640, entered as the menus enter it, looks pixel for pixel as with whole tiles wherever
// the camera stands, and keeps textures only for the pieces around the view.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/startup.h"
#include "play/level_scene.h"
#include "play/level_session.h"
#include "screens/preloader.h"
#include "screens/scenes.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

class FloorPieces : public ::testing::Test {
  protected:
    void SetUp() override {
        auto config = testing_support::headlessConfig(docs.str());
        config.windowWidth = 960;
        config.windowHeight = 640;
        engine = std::make_unique<engine::Engine>(config);
        app = std::make_unique<app::App>(*engine);
        app::startUp(*app, {testing_support::levelsDir(), [this](app::App& a) {
                                screens::defineScenes(a);
                                level = play::defineLevelScene(a);
                            }});
    }
    void TearDown() override {
        engine->shutdown();
        level.reset();
        app.reset();
        engine.reset();
    }

    void enterLevel(int pack, int number) {
        app->game.curlevelpack = pack;
        app->game.curlevel = number;
        screens::preloader::changeScene(*engine, screens::SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
        const double until = engine->now() + screens::preloader::LOADING_SCREEN_MS + 300;
        while (engine->now() < until) engine->step(true);
        ASSERT_EQ(engine->scenes().currentScene(), screens::SCENE_LEVEL);
        ASSERT_TRUE(level && level->session);
    }

    // The screen as a screenshot saves it, as RGBA bytes.
    std::vector<Uint8> shot() {
        const std::string file = docs.str() + "/shot.png";
        EXPECT_TRUE(engine->saveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return {};
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::vector<Uint8> bytes(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(bytes.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_FreeSurface(rgba);
        return bytes;
    }

    void setFloorInPieces(bool inPieces) {
        for (const engine::DisplayPtr& tile : level->session->world.floorTiles)
            std::static_pointer_cast<engine::Image>(tile)->drawnInPieces = inPieces;
    }

    testing_support::TempDir docs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::App> app;
    std::shared_ptr<const play::CurrentLevel> level;
};

TEST_F(FloorPieces, Level23LooksAsWithWholeTilesWhereverTheCameraStands) {
    enterLevel(1, 23);
    const auto& world = level->session->world;
    ASSERT_EQ(world.floorTiles.size(), 8u);
    // The arena is 630 × 1040: the camera's offsets run over [-150, 0] × [-720, 0]. Whole and half
    // pixels, and the corners where four tiles meet in the view.
    const struct {
        float x, y;
    } cameras[] = {{0, 0}, {-150, -720}, {-75.5f, -360.25f}, {-10.75f, -300.5f}, {-150, -1}, {-0.5f, -640}};
    for (const auto& camera : cameras) {
        world.localGroup->x = camera.x;
        world.localGroup->y = camera.y;
        setFloorInPieces(true);
        const std::vector<Uint8> pieced = shot();
        EXPECT_GT(engine->renderer().madeImagePieces(), 0);
        setFloorInPieces(false);
        const std::vector<Uint8> whole = shot();
        ASSERT_EQ(pieced.size(), whole.size());
        EXPECT_TRUE(pieced == whole) << "camera at (" << camera.x << ", " << camera.y << ")";
    }
}

TEST_F(FloorPieces, KeepTexturesOnlyNearTheView) {
    enterLevel(1, 23);
    engine->step(true);
    // The 960 × 640 view is 15 × 10 pieces of 64 window pixels; a piece more on each side is made
    // ahead, and the tiles' edges may cut a piece in two.
    const int made = engine->renderer().madeImagePieces();
    EXPECT_GE(made, 15 * 10);
    EXPECT_LE(made, 19 * 14);
    for (const engine::DisplayPtr& tile : level->session->world.floorTiles)
        EXPECT_FALSE(engine->renderer().hasImage(std::static_pointer_cast<engine::Image>(tile)->file));
}

}  // namespace
