// A frame of play against its physical limit, Box2D's step: the physics world times its own Box2D
// step calls inside each frame, so the game frame and the step it contains run on the very same
// world and state. Printed per case: the frame (µs), the Box2D step inside it (µs), their ratio, and
// the heap calls per frame (malloc, calloc, realloc and free of every library, see
// allocation_counter.h).
//
// - Level 23 of pack 1 (the busiest shipped level, 32 enemies), entered from the menu's Start button
//   as a player enters it; the player's tank stands still, the enemies patrol and sweep.
// - Level 23 again with a finger dragging the joystick round, one touch event a frame.
// - Heavy combat: a one-screen arena with 40 enemies in view and the player tapping to fire every
//   3 frames, so shells, ricochets and explosions fill the screen.
//
// The level 23 cases also set the frame against real time: "x_real_time" is how many frames run in
// the 33.3 ms that one frame lasts in play (1000/30 ms over the measured frame), and "vs_1000x" that
// multiple over the headless goal of 1000 times real time (1 or more meets it).
//
// Frames are not drawn (the frame's logic; drawing has benchmarks of its own). Each repetition
// starts a fresh game.
//
// The frames measured, allocations included, come after a warm-up in which the pools that shells,
// probes and bodies are made in and the lists they join grow to the size play needs (growth a
// busier moment asks for later is counted): in level 23 its frames 31 to 630 (31 to 330 with the
// drag) after the one that entered it, in the arena the fight's steady part, its frames 91 to 180
// (the first 3 s, in which each kind of shot, hit and explosion is met and its sound and images
// first used, are the warm-up). Level 23 standing still
// stays at no allocation well beyond that (6000 frames were tried).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "allocation_counter.h"
#include "bench_game.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "levels/level_desc.h"
#include "levels/level_file.h"
#include "play/level_session.h"

namespace {

constexpr int WARM_UP_FRAMES = 30;
constexpr int FIGHT_WARM_UP_FRAMES = 90;
constexpr int REPETITIONS = 5;
constexpr int PLENTY_OF_LIVES = 1000;
constexpr double FRAME_OF_PLAY_US = 1e6 / 30;
constexpr double HEADLESS_GOAL_X_REAL_TIME = 1000;

/// The measured frame against the frame of play and the headless goal.
void setAgainstRealTime(benchmark::State& state) {
    const double frameUs = state.counters["frame_us"];
    if (frameUs <= 0) return;
    state.counters["x_real_time"] = FRAME_OF_PLAY_US / frameUs;
    state.counters["vs_1000x"] = FRAME_OF_PLAY_US / frameUs / HEADLESS_GOAL_X_REAL_TIME;
}

/// Frames run one by one as the benchmark's iterations, with the in-frame Box2D time and the
/// allocations summed alongside; `beforeFrame` runs ahead of each frame, outside the timed step.
template <typename BeforeFrame>
void measureFrames(benchmark::State& state, bench::BenchGame& game, BeforeFrame beforeFrame) {
    engine::Engine& engine = game.engine();
    engine.physics().setStepTiming(true);
    std::chrono::steady_clock::duration frames{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        beforeFrame();
        const std::uint64_t allocationsBefore = bench::allocationCount();
        const auto started = std::chrono::steady_clock::now();
        engine.step(false);
        frames += std::chrono::steady_clock::now() - started;
        allocations += bench::allocationCount() - allocationsBefore;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frames).count() / n;
    const double box2dUs = engine.physics().timedStepMs() * 1000.0 / n;
    engine.physics().setStepTiming(false);
    state.counters["frame_us"] = frameUs;
    state.counters["box2d_step_us"] = box2dUs;
    state.counters["frame/box2d"] = box2dUs > 0 ? frameUs / box2dUs : 0;
    state.counters["heap_calls/frame"] = static_cast<double>(allocations) / n;
    state.counters["bodies"] = static_cast<double>(engine.physics().bodyCount());
}

void BM_Level23Frame_vs_Box2dStep(benchmark::State& state) {
    bench::BenchGame game(480, 320);
    if (!game.enterFromMenu(1, 23, false)) {
        state.SkipWithError("pack 1 level 23 was not reached from the menu");
        return;
    }
    if (game.app().level.numEnemiesTotal != 32) {
        state.SkipWithError("pack 1 level 23 was not built with its 32 enemies");
        return;
    }
    game.frames(WARM_UP_FRAMES, false);
    measureFrames(state, game, [] {});
    setAgainstRealTime(state);
}
// 20 seconds of play: the patrols are under way, well before the unmoving tank is found and shot.
BENCHMARK(BM_Level23Frame_vs_Box2dStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

// The same level with a finger on the screen: a joystick drag circling round where it began, one
// "moved" event each frame, so the tank drives about. The allocations counted are the frame's own
// (the touch's dispatch included); queuing the event happens outside them. "heap_calls/touch" counts
// those of the touch alone: as many moved events again, each dispatched by itself between frames.
void BM_Level23DragFrame_vs_Box2dStep(benchmark::State& state) {
    bench::BenchGame game(480, 320);
    if (!game.enterFromMenu(1, 23, false)) {
        state.SkipWithError("pack 1 level 23 was not reached from the menu");
        return;
    }
    constexpr float CX = 240, CY = 200, RADIUS = 40;
    constexpr int TOUCH = 1;
    game.engine().input().queueTouch(TOUCH, engine::TouchPhase::Began, CX, CY);
    long frame = 0;
    auto drag = [&] {
        const float a = static_cast<float>(frame++) * 0.05f;
        game.engine().input().queueTouch(TOUCH, engine::TouchPhase::Moved, CX + RADIUS * std::cos(a),
                                         CY + RADIUS * std::sin(a));
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        drag();
        game.engine().step(false);
    }
    if (auto tank = game.session() ? game.session()->combat.player : nullptr; !tank || !tank->joystick) {
        state.SkipWithError("the drag did not bring up the joystick");
        return;
    }
    measureFrames(state, game, drag);
    setAgainstRealTime(state);
    std::uint64_t touchAllocations = 0;
    engine::Input& input = game.engine().input();
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        drag();
        const std::uint64_t before = bench::allocationCount();
        input.dispatchQueued(game.engine().now());
        touchAllocations += bench::allocationCount() - before;
    }
    state.counters["heap_calls/touch"] =
        static_cast<double>(touchAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Level23DragFrame_vs_Box2dStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

// 48 × 32 cells (one screen): a border wall with the door on top, the player's tank in the middle of
// the bottom, and 40 enemies in five rows of eight, sentries and heavies mixed.
levels::LevelDesc heavyCombatArena() {
    constexpr int W = 48, H = 32;
    std::string rows[H];
    for (int r = 0; r < H; ++r) rows[r] = "x" + std::string(W - 2, ' ') + "x";
    rows[0] = std::string(W, 'x');
    rows[H - 1] = std::string(W, 'x');
    rows[0].replace(22, 5, "  d  ");
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 8; ++col) {
            rows[4 + row * 4][4 + col * 5 + (row % 2) * 2] = (row + col) % 3 == 0 ? 'E' : 'e';
        }
    }
    rows[H - 4][W / 2] = 'p';
    levels::LevelDesc desc;
    for (const std::string& row : rows) desc.diagram += row + "\n";
    desc.diagramWidth = W;
    desc.diagramHeight = H;
    desc.targetTime = 60;
    levels::readGrids(desc);
    return desc;
}

void BM_HeavyCombatFrame_vs_Box2dStep(benchmark::State& state) {
    bench::BenchGame game(480, 320);
    // The arena stands in for pack 2 level 1 (a level without tutorial tips) and is entered like it.
    game.app().game.levels[2][1].load = [] { return std::optional<levels::LevelDesc>(heavyCombatArena()); };
    if (!game.enterFromMenu(2, 1, false)) {
        state.SkipWithError("the arena was not reached from the menu");
        return;
    }
    if (game.app().level.numEnemiesTotal != 40) {
        state.SkipWithError("the arena was not built with its 40 enemies");
        return;
    }
    // Every third frame a tap on the next enemy still standing (the fire limit lets one in four fire).
    // Forty turrets firing back would end the level within a second (several shells may hit in one
    // frame), so the tank is given more lives than any frame can take before each frame: the fight
    // goes on with every shell still flying and hitting. The life icons show the first three.
    long frame = 0;
    std::size_t target = 0;
    const auto& enemies = game.session()->combat.enemies;
    auto fight = [&] {
        game.app().level.lives = PLENTY_OF_LIVES;
        if (frame++ % 3 != 0) return;
        for (std::size_t tried = 0; tried < enemies.size(); ++tried) {
            const auto& enemy = enemies[target++ % enemies.size()];
            if (enemy->destroyed) continue;
            game.queueTap(enemy->x, enemy->y);
            break;
        }
    };
    for (int i = 0; i < FIGHT_WARM_UP_FRAMES; ++i) {
        fight();
        game.engine().step(false);
    }
    measureFrames(state, game, fight);
    if (game.app().game.ended) state.SkipWithError("the fight ended before the measured frames did");
    state.counters["enemies_left"] = game.app().level.numEnemiesAlive;
}
// The fight's 4th to 6th seconds (their crossfire thins the 40 out; enemies_left says how many remain).
BENCHMARK(BM_HeavyCombatFrame_vs_Box2dStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(90)
    ->Repetitions(REPETITIONS)
    ->DisplayAggregatesOnly(true);

}  // namespace
