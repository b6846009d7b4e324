// Frame cost, start-up time and memory of the game, headless on the real engine.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "screens/scenes.h"

namespace {

std::string freshDocs() {
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("dunebolt-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

engine::EngineConfig benchConfig(const std::string& docs) {
    engine::EngineConfig config;
    config.headless = true;
    config.windowWidth = 480;
    config.windowHeight = 320;
    config.assetDirs = {DUNEBOLT_BENCH_ASSET_DIR};
    config.platform.documentsDir = docs;
    config.platform.openLinks = false;
    return config;
}

app::StartupOptions startupOptions() {
    return {std::string(DUNEBOLT_SOURCE_DIR) + "/levels", screens::defineScenes};
}

double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One frame of an idle scene: the whole frame order, rendering included.
void BM_IdleFrame(benchmark::State& state) {
    const std::string docs = freshDocs();
    engine::Engine engine(benchConfig(docs));
    engine.scenes().define("idle", [] { return std::make_shared<engine::Group>(); });
    engine.scenes().gotoScene("idle", engine::SceneEffect::None);
    engine.step();
    for (auto _ : state) engine.step();
    std::filesystem::remove_all(docs);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);

// Start-up to the first frame: engine, records, level files, progress store and sounds.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const std::string docs = freshDocs();
        {
            engine::Engine engine(benchConfig(docs));
            app::App game(engine);
            app::startUp(game, startupOptions());
            engine.step();
            engine.shutdown();
        }
        state.PauseTiming();
        std::filesystem::remove_all(docs);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak resident memory after start-up and a second of the main menu.
void BM_MenuPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const std::string docs = freshDocs();
        engine::Engine engine(benchConfig(docs));
        app::App game(engine);
        app::startUp(game, startupOptions());
        for (int i = 0; i < 30; ++i) engine.step();
        engine.shutdown();
        std::filesystem::remove_all(docs);
    }
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_MenuPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
