/* The least a program can do to put a frame on the screen the way the game does: start SDL's video,
 * open a window of the given size with the game's flags and hints (headless: offscreen video,
 * software renderer), clear it and present once. Written in C, so that it loads no C++ library the
 * game's start would be flattered by. Prints the same --measure lines as the game
 * (src/app/measure_lines.h), so the start-up benchmark can set the game's start against this floor.
 *
 * Usage: dunebolt_minimal_present WIDTH HEIGHT */

#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* "measure WHAT NS": the monotonic clock now (the C++ steady clock the benchmark reads). */
static void printMeasureMark(const char* what) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    printf("measure %s %lld\n", what, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
}

/* "measure peak-rss-kb KB": this process's peak resident memory so far (the kernel's VmHWM). */
static void printMeasuredPeakMemory(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    if (!status) return;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    fclose(status);
    printf("measure peak-rss-kb %ld\n", kb);
    fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int width = atoi(argv[1]);
    const int height = atoi(argv[2]);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        fprintf(stderr, "ERROR: Cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Dunebolt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!renderer) {
        fprintf(stderr, "ERROR: Cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    printMeasureMark("first-present");
    printMeasuredPeakMemory();
    printMeasureMark("shutdown");
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
