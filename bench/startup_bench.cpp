// The real executable, each run in a process of its own, against the least an SDL program needs to
// show a frame (dunebolt_minimal_present, built beside this benchmark in C: the same window,
// presented once):
// - start: exec to the first presented frame (the game's menu), and the ratio to the minimal
//   program's, for a first-ever start (empty data and cache folders) and a returning player's (the
//   store and the font memo made by an earlier run); shutdown (the end of the run to the process's
//   exit) timed on its own;
// - peak resident memory of a whole run in the menu and in pack 1 level 23 (entered through the
//   menu's Start button by an input script), against the minimal program's.
// Both sizes: 480 × 320 (1× art) and 960 × 640 (2× art). Headless (offscreen video, software
// renderer, dummy audio), as everywhere in the benchmarks. DUNEBOLT_BENCH_GAME names another build's
// executable to measure instead of this build's (an earlier version, for a before and after).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_game.h"

extern char** environ;

namespace {

struct ChildRun {
    bool ok = false;
    double firstPresentMs = 0;  ///< from just before the exec
    double shutdownMs = 0;      ///< from the run's end to the exit seen here
    double peakMb = 0;          ///< the child's own peak resident set, as it reports it
};

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// This process's environment, with XDG_CACHE_HOME set to `cacheHome` unless that is empty: the game's
// per-user cache (font memo, decoded images) lies in the run's own folder, neither read from nor
// written to the user's.
std::vector<std::string> environmentWithCache(const std::string& cacheHome) {
    std::vector<std::string> variables;
    for (char** at = environ; *at; ++at)
        if (cacheHome.empty() || std::string_view(*at).rfind("XDG_CACHE_HOME=", 0) != 0)
            variables.emplace_back(*at);
    if (!cacheHome.empty()) variables.push_back("XDG_CACHE_HOME=" + cacheHome);
    return variables;
}

// Runs `args` (args[0] the executable) with standard output read here and standard error dropped;
// the game's cache folder is under `cacheHome` (the user's when empty).
ChildRun run(const std::vector<std::string>& args, const std::string& cacheHome) {
    ChildRun result;
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = environmentWithCache(cacheHome);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const Clock::time_point spawned = Clock::now();
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) {
        ::close(out[0]);
        return result;
    }
    std::string output;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    // Not the rusage of wait4: the kernel counts in it the memory this process had at the exec.
    ::waitpid(pid, &status, 0);
    const Clock::time_point exited = Clock::now();

    long long presentNs = 0, shutdownNs = 0, peakKb = 0;
    std::istringstream lines(output);
    for (std::string tag, what; lines >> tag;) {
        if (tag != "measure") continue;
        long long figure = 0;
        lines >> what >> figure;
        if (what == "first-present" && presentNs == 0) presentNs = figure;
        if (what == "shutdown") shutdownNs = figure;
        if (what == "peak-rss-kb") peakKb = figure;
    }
    const auto at = [](long long ns) { return Clock::time_point(std::chrono::nanoseconds(ns)); };
    result.ok =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && presentNs > 0 && shutdownNs > 0 && peakKb > 0;
    result.firstPresentMs = msBetween(spawned, at(presentNs));
    result.shutdownMs = msBetween(at(shutdownNs), exited);
    result.peakMb = static_cast<double>(peakKb) / 1024.0;
    return result;
}

std::string sizeArg(const benchmark::State& state) {
    return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

std::string gameExecutable() {
    const char* other = std::getenv("DUNEBOLT_BENCH_GAME");
    return other && *other ? other : DUNEBOLT_GAME_EXECUTABLE;
}

std::vector<std::string> gameArgs(const benchmark::State& state, const std::string& docs, long frames) {
    return {gameExecutable(), "--headless",           "--measure",  "--window", sizeArg(state),
            "--frames",       std::to_string(frames), "--data-dir", docs};
}

std::vector<std::string> minimalArgs(const benchmark::State& state) {
    return {DUNEBOLT_MINIMAL_PRESENT, std::to_string(state.range(0)), std::to_string(state.range(1))};
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Exec to the menu's first present, alternating with the minimal program so both see the same
// machine: a first-ever start (a new data folder and an empty cache folder each time) or a returning
// player's (the store and the font memo made by a first run). Medians, so a run disturbed by another
// process on a shared machine moves no figure; the ratio is the median of each pair's, the two runs of
// a pair having met the machine in the same state.
void startVsMinimal(benchmark::State& state, bool firstEver) {
    const std::string docs = bench::freshDocs("start");
    const std::string cache = docs + "/cache";
    // Creates the store and the cache for a returning start; warms the file cache either way.
    if (!run(gameArgs(state, docs, 1), cache).ok) {
        state.SkipWithError("the game did not run");
        return;
    }
    std::vector<double> game, minimal, ratio, gameShutdown, minimalShutdown, shutdownRatio;
    for (auto _ : state) {
        if (firstEver) {
            std::filesystem::remove_all(docs);
            std::filesystem::create_directories(docs);
        }
        const ChildRun g = run(gameArgs(state, docs, 1), cache);
        const ChildRun m = run(minimalArgs(state), {});
        if (!g.ok || !m.ok) {
            state.SkipWithError("a start-up run failed");
            break;
        }
        state.SetIterationTime(g.firstPresentMs / 1000.0);
        game.push_back(g.firstPresentMs);
        minimal.push_back(m.firstPresentMs);
        ratio.push_back(g.firstPresentMs / m.firstPresentMs);
        gameShutdown.push_back(g.shutdownMs);
        minimalShutdown.push_back(m.shutdownMs);
        shutdownRatio.push_back(g.shutdownMs / m.shutdownMs);
    }
    state.counters["game_first_present_ms"] = median(game);
    state.counters["minimal_first_present_ms"] = median(minimal);
    state.counters["game/minimal"] = median(ratio);
    state.counters["game_shutdown_ms"] = median(gameShutdown);
    state.counters["minimal_shutdown_ms"] = median(minimalShutdown);
    state.counters["shutdown_game/minimal"] = median(shutdownRatio);
    std::filesystem::remove_all(docs);
}

void BM_FirstEverStart_vs_MinimalSdl(benchmark::State& state) {
    startVsMinimal(state, true);
}
BENCHMARK(BM_FirstEverStart_vs_MinimalSdl)
    ->Args({480, 320})
    ->Args({960, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(31);

void BM_ReturningStart_vs_MinimalSdl(benchmark::State& state) {
    startVsMinimal(state, false);
}
BENCHMARK(BM_ReturningStart_vs_MinimalSdl)
    ->Args({480, 320})
    ->Args({960, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(31);

void reportPeak(benchmark::State& state, const ChildRun& game) {
    const ChildRun minimal = run(minimalArgs(state), {});
    state.counters["peak_MB"] = game.peakMb;
    state.counters["minimal_peak_MB"] = minimal.peakMb;
    state.counters["peak/minimal"] = minimal.peakMb > 0 ? game.peakMb / minimal.peakMb : 0;
}

// Two seconds of the main menu, from exec to exit.
void BM_PeakMemoryMenu(benchmark::State& state) {
    ChildRun game;
    for (auto _ : state) {
        const std::string docs = bench::freshDocs("menu-memory");
        game = run(gameArgs(state, docs, 60), docs + "/cache");
        std::filesystem::remove_all(docs);
    }
    if (!game.ok) {
        state.SkipWithError("the game did not run");
        return;
    }
    reportPeak(state, game);
}
BENCHMARK(BM_PeakMemoryMenu)
    ->Args({480, 320})
    ->Args({960, 640})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Start tapped on the menu at frame 5; the level is entered after the loading screen and played
// for 20 seconds with the tank standing still.
void BM_PeakMemoryLevel23(benchmark::State& state) {
    constexpr long ENTERED_BY_FRAME = 5 + 30 + 30;
    constexpr long PLAYED_FRAMES = 600;
    ChildRun game;
    bool entered = false;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string docs = bench::freshDocs("level-memory");
        bench::seedCurrentLevel(docs, 1, 23);
        const std::string script = docs + "/start.txt";
        std::ofstream(script) << "5 touch 0 began 240 155\n5 touch 0 ended 240 155\n";
        state.ResumeTiming();
        auto args = gameArgs(state, docs, ENTERED_BY_FRAME + PLAYED_FRAMES);
        args.insert(args.end(), {"--script", script});
        game = run(args, docs + "/cache");
        std::ifstream log(docs + "/analytics.log");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        entered = text.find("Level 23 in level pack 1 started") != std::string::npos;
        std::filesystem::remove_all(docs);
    }
    if (!game.ok || !entered) {
        state.SkipWithError("pack 1 level 23 was not played");
        return;
    }
    reportPeak(state, game);
}
BENCHMARK(BM_PeakMemoryLevel23)
    ->Args({480, 320})
    ->Args({960, 640})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
