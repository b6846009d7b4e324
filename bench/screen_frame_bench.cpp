// Drawn frames of the game's screens at rest, by the software renderer into a headless screen,
// against the floor of any drawn frame at that size: the same renderer clearing the window, drawing
// nothing and presenting. Printed per case: the frame (µs), the floor (µs), their ratio, and the heap
// allocations per frame (operator new, see allocation_counter.h). Every measured frame is drawn:
// the renderer would otherwise leave an unchanged frame on the screen and draw nothing.
//
// - The main menu at rest at 480 × 320 (1× art) and 960 × 640 (2× art).
// - The "Level Completed!" popup at 960 × 640 over pack 1 level 1, won as play wins it: the most
//   expensive screen (a dimming rectangle over the whole screen and the stretched frame image).
// - The same popup with a finger on its "Next Level" button sliding off and back on it, so the
//   button's pressed look changes every frame: the popup's frame is drawn again from that button on.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "allocation_counter.h"
#include "app/app.h"
#include "bench_game.h"
#include "engine/engine.h"
#include "screens/popup_menu.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"

namespace {

constexpr int REST_FRAMES = 60;
constexpr int FLOOR_FRAMES = 200;

using Clock = std::chrono::steady_clock;

// Mean time of one drawn frame of an empty tree at the engine's size, microseconds.
double presentFloorUs(engine::Engine& engine) {
    const engine::Group empty;
    const auto started = Clock::now();
    for (int i = 0; i < FLOOR_FRAMES; ++i) {
        engine.renderer().invalidate();
        engine.renderer().render(empty);
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - started).count() / FLOOR_FRAMES;
}

// The button of a group's tree whose caption is `label`, or null.
std::shared_ptr<screens::Button> findButton(const engine::Group& group, const std::string& label) {
    for (const auto& child : group.children()) {
        if (auto button = std::dynamic_pointer_cast<screens::Button>(child)) {
            if (button->text && button->text->text() == label) return button;
        } else if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) {
            if (auto found = findButton(*inner, label)) return found;
        }
    }
    return nullptr;
}

/// Drawn frames as the benchmark's iterations; `beforeFrame` runs ahead of each, outside the timing.
template <typename BeforeFrame>
void measureDrawnFrames(benchmark::State& state, bench::BenchGame& game, BeforeFrame beforeFrame) {
    engine::Engine& engine = game.engine();
    Clock::duration frames{};
    std::uint64_t allocations = 0;
    const long drawnBefore = engine.renderer().drawnFrames();
    for (auto _ : state) {
        beforeFrame();
        engine.renderer().invalidate();
        const std::uint64_t allocationsBefore = bench::allocationCount();
        const auto started = Clock::now();
        engine.step(true);
        frames += Clock::now() - started;
        allocations += bench::allocationCount() - allocationsBefore;
    }
    const double n = static_cast<double>(state.iterations());
    if (engine.renderer().drawnFrames() - drawnBefore != state.iterations())
        state.SkipWithError("a measured frame was not drawn");
    const double frameUs = std::chrono::duration<double, std::micro>(frames).count() / n;
    const double floorUs = presentFloorUs(engine);
    state.counters["frame_us"] = frameUs;
    state.counters["present_floor_us"] = floorUs;
    state.counters["frame/floor"] = floorUs > 0 ? frameUs / floorUs : 0;
    state.counters["heap_calls/frame"] = static_cast<double>(allocations) / n;
}

void BM_MenuAtRestFrame_vs_PresentFloor(benchmark::State& state) {
    bench::BenchGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    game.frames(REST_FRAMES, true);
    measureDrawnFrames(state, game, [] {});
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
    measureDrawnFrames(state, game, [] {});
}
BENCHMARK(BM_CompletionPopupFrame_vs_PresentFloor)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

// The slowest drawn frame of pack 1 level 1 won (960 × 640): from 1 s after the level has slid in,
// through the enemies' destruction, the door, the drive out and the completion popup, to 1 s after
// the popup has settled. Each repetition is a fresh game in a warm process.
void BM_Level1WinWorstFrame(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchGame game(960, 640);
        if (!game.enterFromMenu(1, 1, true)) {
            state.SkipWithError("pack 1 level 1 was not reached");
            return;
        }
        game.frames(30, true);
        game.resetWorstFrame();
        if (!game.winLevel(true)) {
            state.SkipWithError("pack 1 level 1 was not won");
            return;
        }
        game.frames(30, true);
        state.counters["worst_frame_ms"] = game.worstFrameMs();
    }
}
BENCHMARK(BM_Level1WinWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The menu shown again from a level (its "Back to Menu" after a win), whose pictures were freed while
// the level ran and are made again from their files, against the menu's first show (the start's
// first frame, 960 × 640): the slowest frame from the tap to 1 s after the menu has slid in. Each
// repetition is a fresh game.
void BM_MenuShownAgainWorstFrame(benchmark::State& state) {
    for (auto _ : state) {
        bench::BenchGame game(960, 640);
        const double firstShowMs = game.worstFrameMs();
        if (!game.enterFromMenu(1, 1, true) || !game.winLevel(true)) {
            state.SkipWithError("pack 1 level 1 was not won");
            return;
        }
        const auto popup = screens::shownPopup(game.app());
        const auto button = popup ? findButton(*popup, "Back to Menu") : nullptr;
        if (!button) {
            state.SkipWithError("no \"Back to Menu\" button");
            return;
        }
        const engine::Rect box = button->contentBounds();
        game.resetWorstFrame();
        game.queueTap(box.x + box.width / 2, box.y + box.height / 2);
        game.frames(60, true);
        if (game.engine().scenes().currentScene() != screens::SCENE_MENU) {
            state.SkipWithError("the menu did not come back");
            return;
        }
        state.counters["first_show_ms"] = firstShowMs;
        state.counters["shown_again_worst_ms"] = game.worstFrameMs();
        state.counters["again/first"] = firstShowMs > 0 ? game.worstFrameMs() / firstShowMs : 0;
    }
}
BENCHMARK(BM_MenuShownAgainWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_CompletionPopupPressFrame_vs_PresentFloor(benchmark::State& state) {
    bench::BenchGame game(960, 640);
    if (!game.enterFromMenu(1, 1, false) || !game.winLevel(false)) {
        state.SkipWithError("pack 1 level 1 was not won");
        return;
    }
    game.frames(REST_FRAMES, true);
    const auto popup = screens::shownPopup(game.app());
    const auto button = popup ? findButton(*popup, "Next Level") : nullptr;
    if (!button || !button->pressedLook) {
        state.SkipWithError("no \"Next Level\" button with a pressed look");
        return;
    }
    const engine::Rect box = button->contentBounds();
    const float x = box.x + box.width / 2, y = box.y + box.height / 2;
    constexpr int TOUCH = 1;
    auto& input = game.engine().input();
    input.queueTouch(TOUCH, engine::TouchPhase::Began, x, y);
    game.frames(1, true);
    bool inside = true;
    auto slide = [&] {
        inside = !inside;
        input.queueTouch(TOUCH, engine::TouchPhase::Moved, x, inside ? y : box.y + box.height + 20);
    };
    measureDrawnFrames(state, game, slide);
    game.frames(1, true);
    if (!button->pressedLook->isVisible) state.SkipWithError("the button did not look pressed in the end");
    input.queueTouch(TOUCH, engine::TouchPhase::Cancelled, x, y);
    game.frames(1, false);
}
BENCHMARK(BM_CompletionPopupPressFrame_vs_PresentFloor)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
