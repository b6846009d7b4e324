// Drawn frames of the game's screens at rest, by the software renderer into a headless screen,
// against the floor of any drawn frame at that size: the same renderer clearing the window, drawing
// nothing and presenting. Printed per case: the frame (µs), the floor (µs), their ratio, and the heap
// allocations per frame (operator new, see allocation_counter.h).
//
// - The main menu at rest at 480 × 320 (1× art) and 960 × 640 (2× art).
// - The "Level Completed!" popup at 960 × 640 over pack 1 level 1, won as play wins it: the most
//   expensive screen (a dimming rectangle over the whole screen and the stretched frame image).

#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_counter.h"
#include "bench_game.h"
#include "engine/engine.h"

namespace {

constexpr int REST_FRAMES = 60;
constexpr int FLOOR_FRAMES = 200;

using Clock = std::chrono::steady_clock;

// Mean time of one drawn frame of an empty tree at the engine's size, microseconds.
double presentFloorUs(engine::Engine& engine) {
    const engine::Group empty;
    const auto started = Clock::now();
    for (int i = 0; i < FLOOR_FRAMES; ++i) engine.renderer().render(empty);
    return std::chrono::duration<double, std::micro>(Clock::now() - started).count() / FLOOR_FRAMES;
}

void measureDrawnFrames(benchmark::State& state, bench::BenchGame& game) {
    engine::Engine& engine = game.engine();
    Clock::duration frames{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = bench::allocationCount();
        const auto started = Clock::now();
        engine.step(true);
        frames += Clock::now() - started;
        allocations += bench::allocationCount() - allocationsBefore;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frames).count() / n;
    const double floorUs = presentFloorUs(engine);
    state.counters["frame_us"] = frameUs;
    state.counters["present_floor_us"] = floorUs;
    state.counters["frame/floor"] = floorUs > 0 ? frameUs / floorUs : 0;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
}

void BM_MenuAtRestFrame_vs_PresentFloor(benchmark::State& state) {
    bench::BenchGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    game.frames(REST_FRAMES, true);
    measureDrawnFrames(state, game);
}
BENCHMARK(BM_MenuAtRestFrame_vs_PresentFloor)
    ->Args({480, 320})
    ->Args({960, 640})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

void BM_CompletionPopupFrame_vs_PresentFloor(benchmark::State& state) {
    bench::BenchGame game(960, 640);
    if (!game.enterFromMenu(1, 1, false) || !game.winLevel(false)) {
        state.SkipWithError("pack 1 level 1 was not won");
        return;
    }
    game.frames(REST_FRAMES, true);
    measureDrawnFrames(state, game);
}
BENCHMARK(BM_CompletionPopupFrame_vs_PresentFloor)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
