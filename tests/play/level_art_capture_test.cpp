// Level-art capture: the tiles a level's capture saves, their order and camera offsets, which taps
// advance it, what the saved screens show, and the walk through every level back to the main menu.

#include "play/level_art_capture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "play/level_session.h"
#include "screens/menu.h"
#include "screens/scenes.h"
#include "support/arena_fixture.h"
#include "support/sqlite_peek.h"
#include "world/floor_tiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ArenaRig;
using testing_support::descFromGrid;

app::DevFlags captureFlags() {
    app::DevFlags flags;
    flags.FLAG_DRAW_LEVEL = true;
    flags.FLAG_MUTE_AUDIO = true;
    return flags;
}

/// A grid of `width` × `height` cells with a wall border, plus the wall cells listed as {row, column}.
levels::LevelDesc borderedGrid(int width, int height, const std::vector<std::pair<int, int>>& walls = {}) {
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), ' '));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (r == 0 || c == 0 || r == height - 1 || c == width - 1) rows[r][c] = 'x';
    for (auto [r, c] : walls) rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = 'x';
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return descFromGrid(text, width, height);
}

/// An RGB image read back from a saved file.
struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    /// Mean colour over a square of `size` pixels with its top-left corner at (x, y).
    std::vector<double> mean(int x, int y, int size) const {
        std::vector<double> m(3, 0);
        for (int j = y; j < y + size; ++j)
            for (int i = x; i < x + size; ++i)
                for (int c = 0; c < 3; ++c) m[c] += rgb[(static_cast<std::size_t>(j) * w + i) * 3 + c];
        for (double& v : m) v /= size * size;
        return m;
    }
};

std::optional<Pixels> readImage(const fs::path& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!rgb) return std::nullopt;
    Pixels p;
    p.w = rgb->w;
    p.h = rgb->h;
    p.rgb.resize(static_cast<std::size_t>(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch, p.w * 3,
                    p.rgb.begin() + static_cast<long>(y) * p.w * 3);
    SDL_FreeSurface(rgb);
    return p;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (int c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
    return std::sqrt(d);
}

void queueTouch(engine::Engine& engine, engine::TouchPhase phase, float x = 240, float y = 160) {
    engine.input().queueTouch(0, phase, x, y);
}

/// The capture of one level built by the arena fixture (a stand-in for the level scene, whose own use
/// of the capture the walk test below covers).
struct CaptureRig {
    explicit CaptureRig(levels::LevelDesc desc, int pack, int level) : arena(captureFlags()) {
        world = &arena.buildDesc(std::move(desc), {}, pack, level);
        capture = play::startLevelArtCapture(
            arena.app(), *world, [this] { ++nextLevelCalls; }, console);
    }
    void tap() {
        queueTouch(arena.engine(), engine::TouchPhase::Began);
        queueTouch(arena.engine(), engine::TouchPhase::Ended);
        arena.frames(1);
    }
    fs::path docs() { return arena.rig().docs(); }

    ArenaRig arena;
    world::LevelWorld* world = nullptr;
    std::ostringstream console;
    int nextLevelCalls = 0;
    std::shared_ptr<play::LevelArtCapture> capture;
};

TEST(LevelArtCapture, OneScreenLevelGivesOneTileAndTheNextTapGoesOn) {
    CaptureRig rig(borderedGrid(48, 32), 1, 7);
    // The level is still coming in (its scene change ends at the next frame): a tap now is not taken.
    EXPECT_TRUE(rig.capture->savePending);
    EXPECT_TRUE(rig.capture->savedTiles.empty());
    rig.tap();
    EXPECT_EQ(rig.capture->savedTiles, std::vector<std::string>{"pack_1_level_7_1_1.jpg"});
    EXPECT_EQ(rig.nextLevelCalls, 0);

    // Touches that move, end or are cancelled change nothing.
    for (auto phase : {engine::TouchPhase::Moved, engine::TouchPhase::Ended, engine::TouchPhase::Cancelled}) {
        queueTouch(rig.arena.engine(), phase);
        rig.arena.frames(1);
    }
    EXPECT_EQ(rig.capture->savedTiles.size(), 1u);
    EXPECT_EQ(rig.nextLevelCalls, 0);
    EXPECT_EQ(rig.console.str(), "Saving image = pack_1_level_7_1_1.jpg\n");

    rig.tap();
    EXPECT_EQ(rig.nextLevelCalls, 1);
    EXPECT_TRUE(rig.capture->finished);
    EXPECT_EQ(rig.console.str(),
              "Saving image = pack_1_level_7_1_1.jpg\n"
              "Going to next level\n"
              "Current level: 7 in level pack 1\n");
    EXPECT_EQ(rig.arena.app().game.x, 0);
    EXPECT_EQ(rig.arena.app().game.y, 0);
    // Further taps do not leave the level twice.
    rig.tap();
    EXPECT_EQ(rig.nextLevelCalls, 1);

    auto tile = readImage(rig.docs() / "pack_1_level_7_1_1.jpg");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->w, 480);
    EXPECT_EQ(tile->h, 320);
}

TEST(LevelArtCapture, TwoByTwoLevelIsSavedRowByRowWithTheCameraOnEachTile) {
    // 60 × 42 cells: 600 × 420 pixels, four tiles. A 3 × 3 wall block at rows 36–38, columns 51–53
    // (pixels 500–530 across, 350–380 down) shows only in tile 2_2, at (20, 30) on its screen.
    CaptureRig rig(
        borderedGrid(
            60, 42,
            {{36, 51}, {36, 52}, {36, 53}, {37, 51}, {37, 52}, {37, 53}, {38, 51}, {38, 52}, {38, 53}}),
        1, 2);
    const app::App& app = rig.arena.app();
    rig.arena.frames(1);  // tile 1_1, once the level stands on the screen

    struct Step {
        int row, column;
        float x, y;
        const char* line;  // printed by the tap that reached the tile
    };
    const Step steps[] = {
        {1, 1, 0, 0, nullptr},
        {1, 2, -480, 0, "Advancing horizontally in level 2 in level pack 1"},
        {2, 1, 0, -320, "Advancing vertically in level 2 in level pack 1"},
        {2, 2, -480, -320, "Advancing horizontally in level 2 in level pack 1"},
    };
    std::string expectedConsole;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        if (i > 0) rig.tap();
        const std::string name =
            "pack_1_level_2_" + std::to_string(s.row) + "_" + std::to_string(s.column) + ".jpg";
        if (s.line) expectedConsole += std::string(s.line) + "\n";
        expectedConsole += "Saving image = " + name + "\n";
        SCOPED_TRACE(name);
        EXPECT_EQ(rig.capture->level_draw_row, s.row);
        EXPECT_EQ(rig.capture->level_draw_col, s.column);
        EXPECT_EQ(app.game.x, s.x);
        EXPECT_EQ(app.game.y, s.y);
        EXPECT_EQ(rig.world->localGroup->x, s.x);
        EXPECT_EQ(rig.world->localGroup->y, s.y);
        ASSERT_EQ(rig.capture->savedTiles.size(), i + 1);
        EXPECT_EQ(rig.capture->savedTiles.back(), name);
        EXPECT_TRUE(fs::is_regular_file(rig.docs() / name));
    }
    EXPECT_EQ(rig.console.str(), expectedConsole);
    EXPECT_EQ(rig.nextLevelCalls, 0);

    // The tiles are the slots that play lays, in the same order.
    std::vector<std::string> tiling;
    for (const world::FloorTile& t : rig.world->plan.floorTiles) tiling.push_back(t.fileName);
    EXPECT_EQ(rig.capture->savedTiles, tiling);

    rig.tap();
    EXPECT_EQ(rig.nextLevelCalls, 1);
    EXPECT_EQ(app.game.x, 0);
    EXPECT_EQ(app.game.y, 0);
    EXPECT_EQ(rig.capture->savedTiles.size(), 4u);

    // What the tiles show: the block's stone in tile 2_2 where tile 1_1 shows open floor; the arena's
    // border at the top-left of tile 1_1 and the floor beyond the arena's bottom edge in tile 2_1.
    auto t11 = readImage(rig.docs() / "pack_1_level_2_1_1.jpg");
    auto t21 = readImage(rig.docs() / "pack_1_level_2_2_1.jpg");
    auto t22 = readImage(rig.docs() / "pack_1_level_2_2_2.jpg");
    auto face = readImage(fs::path(DUNEBOLT_TEST_ASSET_DIR) / "LevelCreate/Wall_1_1.png");
    auto floor = readImage(fs::path(DUNEBOLT_TEST_ASSET_DIR) / "LevelCreate/GameBackground.png");
    ASSERT_TRUE(t11 && t21 && t22 && face && floor);
    const auto stone = face->mean(0, 0, 10);
    const auto sand = floor->mean(0, 0, 200);
    auto looksLikeStone = [&](const Pixels& p, int x, int y) {
        const auto m = p.mean(x, y, 6);
        return distance(m, stone) < distance(m, sand);
    };
    EXPECT_TRUE(looksLikeStone(*t22, 32, 42));     // the block's middle cell
    EXPECT_FALSE(looksLikeStone(*t11, 32, 42));    // open floor near the top-left corner
    EXPECT_TRUE(looksLikeStone(*t11, 2, 100));     // the left border
    EXPECT_TRUE(looksLikeStone(*t21, 2, 50));      // the left border, rows 33 to 42
    EXPECT_FALSE(looksLikeStone(*t21, 200, 200));  // below the arena's bottom edge (y 420 on)
}

TEST(LevelArtCapture, TapsWhileTheLevelSlidesInAreNotTaken) {
    CaptureRig rig(borderedGrid(60, 42), 2, 3);
    // A tap in the frame that ends the scene change: the first tile is saved, the tap moved nothing.
    rig.tap();
    EXPECT_EQ(rig.capture->savedTiles, std::vector<std::string>{"pack_2_level_3_1_1.jpg"});
    EXPECT_EQ(rig.capture->level_draw_col, 1);
    EXPECT_EQ(rig.arena.app().game.x, 0);
    rig.tap();
    EXPECT_EQ(rig.capture->savedTiles.back(), "pack_2_level_3_1_2.jpg");
}

/// The game started as the capture build starts it, with every scene.
struct WalkRig {
    explicit WalkRig(app::DevFlags flags) : rig(flags) {
        rig.start();
        rig.frames(1);
    }
    engine::Engine& engine() { return rig.engine(); }
    /// Taps the main menu's Start.
    void tapStart() {
        const engine::Point at = screens::MENU_LAYOUT_NO_ADS.start;
        rig.tap(at.x, at.y);
    }
    bool idleIn(const char* scene) {
        return !engine().scenes().isChanging() && engine().scenes().currentScene() == scene;
    }
    testing_support::GameRig rig;
};

TEST(LevelArtCaptureWalk, EveryLevelIsCapturedInTurnAndTheWalkEndsOnTheMainMenu) {
    WalkRig walk(captureFlags());
    app::App& app = walk.rig.app();
    ASSERT_FALSE(app.SHOW_ADS);
    ASSERT_TRUE(walk.idleIn(screens::SCENE_MENU));
    // What the walk must save: every level's tiling, pack 1 level 1 first.
    std::string expected;
    std::size_t tileCount = 0;
    for (int pack = 1; pack <= app.game.numlevelpacks; ++pack) {
        for (int level = 1; level <= app.game.numlevels[pack]; ++level) {
            auto desc = app.game.levels[pack][level].load();
            ASSERT_TRUE(desc) << pack << "/" << level;
            const auto tiles =
                world::floorTiles(pack, level, 10.0f * desc->diagramWidth, 10.0f * desc->diagramHeight);
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                if (i > 0) {
                    const bool newRow = tiles[i].row != tiles[i - 1].row;
                    expected += std::string(newRow ? "Advancing vertically" : "Advancing horizontally") +
                                " in level " + std::to_string(level) + " in level pack " +
                                std::to_string(pack) + "\n";
                }
                expected += "Saving image = " + tiles[i].fileName + "\n";
            }
            expected += "Going to next level\nCurrent level: " + std::to_string(level) + " in level pack " +
                        std::to_string(pack) + "\n";
            tileCount += tiles.size();
        }
    }

    testing::internal::CaptureStdout();
    walk.tapStart();
    bool enteredLevel = false;
    int frames = 0;
    for (; frames < 20000; ++frames) {
        if (walk.idleIn(screens::SCENE_LEVEL)) {
            enteredLevel = true;
            queueTouch(walk.engine(), engine::TouchPhase::Began);
            queueTouch(walk.engine(), engine::TouchPhase::Ended);
        } else if (enteredLevel && walk.idleIn(screens::SCENE_MENU)) {
            break;
        }
        walk.rig.frames(1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(walk.idleIn(screens::SCENE_MENU)) << "stopped after " << frames << " frames";
    EXPECT_EQ(out, expected);

    // Every tile is in the documents folder at screen size.
    std::size_t saved = 0;
    for (const auto& entry : fs::directory_iterator(walk.rig.docs()))
        if (entry.path().extension() == ".jpg") ++saved;
    EXPECT_EQ(saved, tileCount);
    for (const char* name :
         {"pack_1_level_1_1_1.jpg", "pack_1_level_23_4_2.jpg", "pack_2_level_10_1_3.jpg"}) {
        auto tile = readImage(fs::path(walk.rig.docs()) / name);
        ASSERT_TRUE(tile) << name;
        EXPECT_EQ(tile->w, 480) << name;
        EXPECT_EQ(tile->h, 320) << name;
    }
    // Crossing into pack 2 stored the new pack and level; the last level leaves them there.
    EXPECT_EQ(app.game.curlevelpack, 2);
    EXPECT_EQ(app.game.curlevel, 10);
    const auto rows = testing_support::storedRows((fs::path(walk.rig.docs()) / app::DB_FILE_NAME).string());
    auto valueOf = [&rows](const std::string& field) {
        for (const auto& r : rows)
            if (r.field == field) return r.value;
        return std::string();
    };
    EXPECT_EQ(valueOf(app::DB_CUR_LEVEL_PACK_KEY), "2");
    EXPECT_EQ(valueOf(app::DB_CUR_LEVEL_KEY), "10");
    // Back in the menu nothing of the capture acts: a tap on the arena's spot saves nothing more.
    walk.rig.tap(240, 160);
    walk.rig.frames(5);
    std::size_t after = 0;
    for (const auto& entry : fs::directory_iterator(walk.rig.docs()))
        if (entry.path().extension() == ".jpg") ++after;
    EXPECT_EQ(after, tileCount);
}

TEST(LevelArtCaptureWalk, WithTheSwitchOffALevelPlaysAndSavesNoArt) {
    WalkRig walk(app::DevFlags{});
    walk.tapStart();
    int frames = 0;
    while (!walk.idleIn(screens::SCENE_LEVEL) && frames++ < 200) walk.rig.frames(1);
    ASSERT_TRUE(walk.idleIn(screens::SCENE_LEVEL));
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        walk.rig.tap(400, 100);
        walk.rig.frames(15);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Saving image"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(walk.rig.docs()))
        EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
    // Play lays the captured tiles, not the capture's plain background.
    auto floorGroup =
        std::dynamic_pointer_cast<engine::Group>(walk.rig.session()->world.localGroup->children()[0]);
    ASSERT_TRUE(floorGroup);
    auto tile = std::dynamic_pointer_cast<engine::Image>(floorGroup->children()[0]);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->file, "pack_1_level_1_1_1.jpg");
}

}  // namespace
