// Cost of one frame of the busiest shipped level (pack 1, level 23: 32 enemies) in play, headless on the
// real engine: the game's frame without drawing, Box2D's own sub-stepped step of the same world (what
// the frame cannot do without), and a frame drawn at 960 × 640 by the software renderer.
//
// The floor tiles come from the level-art capture; where the build has none yet, the benchmark draws
// stand-in tiles of the same size (480 × 320 JPEG), so the rendered frame pays for the whole floor.
//
// Each repetition builds the level afresh and lets it play for a second first, so the enemies' sight
// probes, turret sweeps and patrols are under way; a repetition covers 20 seconds of play, well before
// the unmoving player is found and shot.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/config.h"
#include "app/startup.h"
#include "app/time_keeper.h"
#include "combat/arena_factories.h"
#include "levels/level_desc.h"
#include "screens/scenes.h"
#include "world/level_builder.h"

namespace {

constexpr int BUSY_PACK = 1;
constexpr int BUSY_LEVEL = 23;
constexpr int WARM_UP_FRAMES = 30;
constexpr int MEASURED_FRAMES = 600;
constexpr int REPETITIONS = 5;
constexpr const char* BENCH_SCENE = "combatBench";

/// A started game (the whole start-up) with pack 1, level 23 built into a scene of its own, the way
/// the level scene resets the level records and builds its world. Removes its documents folder at the
/// end.
class BusyLevel {
  public:
    BusyLevel(int width, int height)
        : docs_(freshDocs()),
          tiles_(docs_ + "/stand-in-tiles"),
          engine_(config(docs_, tiles_, width, height)),
          app_(engine_) {
        app::startUp(app_, {std::string(DUNEBOLT_SOURCE_DIR) + "/levels", screens::defineScenes});
        app_.game.curlevelpack = BUSY_PACK;
        app_.game.curlevel = BUSY_LEVEL;
        app_.level = app::LevelRecord{};
        app_.level.lives = app::NUM_LIVES;
        app_.level.timeKeeper = std::make_unique<app::TimeKeeper>(engine_);
        app_.level.timeKeeper->start();
        app_.levelScore = app::LevelScoreRecord{};
        app_.game.curlevelDesc = app_.game.levels[BUSY_PACK][BUSY_LEVEL].load();
        if (!app_.game.curlevelDesc) return;
        writeStandInTiles(tiles_, *app_.game.curlevelDesc);
        if (!engine_.physics().isRunning()) engine_.physics().resume();
        engine_.scenes().define(BENCH_SCENE, [this] {
            auto group = std::make_shared<engine::Group>();
            world_ = world::buildLevelWorld(app_, *group, combat::combatFactories(app_), console_);
            return group;
        });
        engine_.scenes().gotoScene(BENCH_SCENE, engine::SceneEffect::None);
        engine_.step(false);
    }
    ~BusyLevel() {
        engine_.shutdown();
        std::filesystem::remove_all(docs_);
    }

    engine::Engine& engine() { return engine_; }
    /// False (with the reason) when the level could not be built as shipped.
    bool check(benchmark::State& state) {
        if (!app_.game.curlevelDesc) {
            state.SkipWithError("pack 1 level 23 cannot be loaded");
            return false;
        }
        if (app_.game.curlevelDesc->enemies.size() != 32) {
            state.SkipWithError("pack 1 level 23 was not built with its 32 enemies");
            return false;
        }
        return true;
    }

  private:
    static std::string freshDocs() {
        static int serial = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("dunebolt-combat-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }
    // Writes into `dir` the level's floor tiles that the build's assets lack (one per 480 × 320 slot of
    // the arena, rows i, columns j), each a JPEG of sand-coloured grain.
    static void writeStandInTiles(const std::string& dir, const levels::LevelDesc& desc) {
        std::filesystem::create_directories(dir);
        const int rows = (desc.diagramHeight * 10 + 319) / 320;
        const int columns = (desc.diagramWidth * 10 + 479) / 480;
        for (int i = 1; i <= rows; ++i) {
            for (int j = 1; j <= columns; ++j) {
                const std::string name = "pack_" + std::to_string(BUSY_PACK) + "_level_" +
                                         std::to_string(BUSY_LEVEL) + "_" + std::to_string(i) + "_" +
                                         std::to_string(j) + ".jpg";
                if (std::filesystem::exists(std::filesystem::path(DUNEBOLT_BENCH_ASSET_DIR) / name)) continue;
                SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, 480, 320, 32, SDL_PIXELFORMAT_RGBA32);
                if (!tile) continue;
                auto* px = static_cast<Uint8*>(tile->pixels);
                for (int y = 0; y < tile->h; ++y) {
                    for (int x = 0; x < tile->w; ++x) {
                        Uint8* p = px + y * tile->pitch + x * 4;
                        const int grain = (x * 7 + y * 13 + x * y) % 24;
                        p[0] = static_cast<Uint8>(200 + grain);
                        p[1] = static_cast<Uint8>(170 + grain);
                        p[2] = static_cast<Uint8>(120 + grain);
                        p[3] = 255;
                    }
                }
                IMG_SaveJPG(tile, (std::filesystem::path(dir) / name).c_str(), 85);
                SDL_FreeSurface(tile);
            }
        }
    }
    static engine::EngineConfig config(const std::string& docs, const std::string& tiles, int width,
                                       int height) {
        engine::EngineConfig c;
        c.headless = true;
        c.windowWidth = width;
        c.windowHeight = height;
        c.assetDirs = {DUNEBOLT_BENCH_ASSET_DIR, tiles};
        c.platform.documentsDir = docs;
        c.platform.openLinks = false;
        return c;
    }

    std::string docs_;
    std::string tiles_;
    engine::Engine engine_;
    app::App app_;
    world::LevelWorld world_;
    std::ostringstream console_;
};

// The whole frame of play without drawing: input, timers, physics with its pose sync and contact
// events, tweens, the enemies' and the player's enterFrame work.
void BM_BusyLevelGameFrame(benchmark::State& state) {
    BusyLevel level(480, 320);
    if (!level.check(state)) return;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.engine().step(false);
    for (auto _ : state) level.engine().step(false);
    state.counters["bodies"] = static_cast<double>(level.engine().physics().bodyCount());
}
BENCHMARK(BM_BusyLevelGameFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

// Box2D alone on the same world: the frame's sub-stepped b2World::Step calls and nothing else.
void BM_BusyLevelRawPhysicsStep(benchmark::State& state) {
    BusyLevel level(480, 320);
    if (!level.check(state)) return;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.engine().step(false);
    for (auto _ : state) level.engine().physics().stepRawForBenchmark(engine::FRAME_MS);
    state.counters["bodies"] = static_cast<double>(level.engine().physics().bodyCount());
}
BENCHMARK(BM_BusyLevelRawPhysicsStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

// The same frame of play drawn at 960 × 640 by the software renderer (headless screen).
void BM_BusyLevelRenderedFrame960x640(benchmark::State& state) {
    BusyLevel level(960, 640);
    if (!level.check(state)) return;
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.engine().step(true);
    for (auto _ : state) level.engine().step(true);
}
BENCHMARK(BM_BusyLevelRenderedFrame960x640)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

}  // namespace
