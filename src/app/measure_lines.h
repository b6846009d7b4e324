#pragma once
// The lines a run prints for the benchmarks under --measure, one figure each: "measure WHAT FIGURE".
// Header-only, so the benchmarks' minimal SDL program prints exactly the same lines without linking
// the game.

#include <chrono>
#include <cstdio>

namespace app {

/// "measure WHAT NS": the steady clock now, in nanoseconds; the benchmark that started this process
/// reads the same clock.
inline void printMeasureMark(const char* what) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::printf("measure %s %lld\n", what, static_cast<long long>(ns.count()));
    std::fflush(stdout);
}

/// "measure peak-rss-kb KB": this process's peak resident memory so far (the kernel's VmHWM). The
/// parent's rusage figure would not do: it counts the memory the spawning process had at the exec.
inline void printMeasuredPeakMemory() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
    std::printf("measure peak-rss-kb %ld\n", kb);
    std::fflush(stdout);
}

}  // namespace app
