// Makes the floor art of every level at build time:
//
//   make_level_art --capture dunebolt_capture --levels levels --assets build/assets --work build/level_art
//
// Runs the capture build headless twice side by side, on a 480 × 320 screen and on a 960 × 640 one,
// each walking every level into a work folder of its own; checks that every floor tile that a level's
// tiling names was saved at its size; moves the tiles into the asset folder (the 960 × 640 ones as
// "_2x"); and makes every level's preview "pack_{P}_level_{L}_preview.jpg" (75 × 49) and its "_2x"
// (150 × 98) from them. Prints one line per problem and exits non-zero when anything is missing.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "level_art/preview.h"
#include "levels/level_catalogue.h"
#include "world/floor_tiles.h"

// POSIX leaves this declaration to the program. posix_spawn gets it below, so the capture
// processes inherit the SDL variables that main sets.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Paths from the command line. An empty string means the option was not given, and main refuses to
// start unless all four are filled.
struct Options {
    std::string capture, levels, assets, work;
};

/// One run of the capture build: its screen scale, work folder, log and process.
struct CaptureRun {
    // 1 or 2: passed on as --scale, and the factor by which the expected tile size is multiplied.
    int scale = 1;
    fs::path dataDir;
    fs::path log;
    // -1 means that no process is running, so finishCapture has nothing to wait for.
    pid_t pid = -1;
};

// Empties the run's work folder, then starts the capture there and returns without waiting for it.
// Clearing the folder matters: a tile left by an earlier run would otherwise pass for one that
// this run saved.
bool startCapture(CaptureRun& run, const Options& o) {
    std::error_code ec;
    fs::remove_all(run.dataDir, ec);
    fs::create_directories(run.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "ERROR: Cannot create the work folder %s\n", run.dataDir.c_str());
        return false;
    }
    const std::vector<std::string> args = {
        o.capture,    "--headless",         "--auto",   "--scale", std::to_string(run.scale),
        "--data-dir", run.dataDir.string(), "--assets", o.assets,  "--levels",
        o.levels};
    // These pointers reach into the strings of args, so args must stay alive and unchanged until
    // posix_spawn returns. The list ends with a null pointer, as the call requires.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order of the two actions counts: standard output is first opened on the log, then
    // standard error is made a copy of it, so both streams end up in the same file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn returns the error number itself, which is why err and not errno is turned into
    // text. It does not search PATH, so the capture program must be given as a path.
    const int err = posix_spawn(&run.pid, o.capture.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        std::fprintf(stderr, "ERROR: Cannot start %s: %s\n", o.capture.c_str(), std::strerror(err));
        // The pid is unspecified after a failed spawn, so it is set back to the value that
        // finishCapture recognises.
        run.pid = -1;
        return false;
    }
    return true;
}

// Blocks until the run's process ends. Success means a normal exit with status 0; a death by
// signal counts as a failure, and so does the capture's own status 1 when its walk runs out of
// frames.
bool finishCapture(const CaptureRun& run) {
    if (run.pid < 0) return false;
    int status = 0;
    if (waitpid(run.pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "ERROR: The %dx level-art capture failed; its log %s ends:\n", run.scale,
                     run.log.c_str());
        std::ifstream in(run.log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Shows at most the last ten lines: a log of 25 lines is printed from index 15. The
        // comparison keeps the unsigned subtraction from wrapping on a shorter log.
        for (std::size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i)
            std::fprintf(stderr, "  %s\n", lines[i].c_str());
        return false;
    }
    return true;
}

// Puts "_2x" in front of the last dot, so "GameBackground2.png" becomes "GameBackground2_2x.png".
// The name must contain a dot; without one the second substr throws.
std::string twinName(const std::string& file) {
    const std::size_t dot = file.find_last_of('.');
    return file.substr(0, dot) + "_2x" + file.substr(dot);
}

// Pack 1 uses the name without a number; pack 3 gives "LevelCreate/GameBackground3.png".
std::string backgroundFile(int pack, int scale) {
    std::string name = pack == 1 ? "LevelCreate/GameBackground.png"
                                 : "LevelCreate/GameBackground" + std::to_string(pack) + ".png";
    return scale == 1 ? name : twinName(name);
}

/// Moves a level's tiles of one scale into the asset folder, checking each one's size. Returns the
/// number of problems.
int collectTiles(const std::vector<world::FloorTile>& tiles, const CaptureRun& run, const fs::path& assets) {
    int problems = 0;
    for (const world::FloorTile& tile : tiles) {
        const fs::path from = run.dataDir / tile.fileName;
        const fs::path to = assets / (run.scale == 1 ? tile.fileName : twinName(tile.fileName));
        // The tile is decoded before it is moved, so a damaged or wrongly sized file is reported
        // here and never reaches the asset folder.
        const level_art::RgbImage image = level_art::loadImage(from.string());
        const int w = static_cast<int>(world::FLOOR_TILE_WIDTH) * run.scale;
        const int h = static_cast<int>(world::FLOOR_TILE_HEIGHT) * run.scale;
        if (image.empty()) {
            std::fprintf(stderr, "ERROR: The capture saved no tile %s at %dx\n", tile.fileName.c_str(),
                         run.scale);
            ++problems;
            continue;
        }
        if (image.width != w || image.height != h) {
            std::fprintf(stderr, "ERROR: Tile %s is %d x %d, not %d x %d\n", from.c_str(), image.width,
                         image.height, w, h);
            ++problems;
            continue;
        }
        std::error_code ec;
        // Copying and then removing also works when the work and asset folders lie on different
        // file systems, where a rename would fail. An existing asset is replaced, so the build can
        // be repeated.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        // The same error code is reused, so a failed copy and a failed removal are both reported
        // below as one problem.
        if (!ec) fs::remove(from, ec);
        if (ec) {
            std::fprintf(stderr, "ERROR: Cannot move %s to %s: %s\n", from.c_str(), to.c_str(),
                         ec.message().c_str());
            ++problems;
        }
    }
    return problems;
}

/// Makes the preview of one level at one scale from its tiles in the asset folder.
int makeLevelPreview(int pack, int level, float levelWidth, float levelHeight,
                     const std::vector<world::FloorTile>& tiles, int scale, const fs::path& assets) {
    std::vector<level_art::RgbImage> images;
    // Required, not just faster: placed keeps pointers to the elements of images, and a
    // reallocation during the loop would leave them dangling.
    images.reserve(tiles.size());
    std::vector<level_art::PlacedTile> placed;
    for (const world::FloorTile& tile : tiles) {
        images.push_back(
            level_art::loadImage((assets / (scale == 1 ? tile.fileName : twinName(tile.fileName))).string()));
        // An unreadable tile gives up the whole preview and counts as one problem; loadImage has
        // already printed the reason.
        if (images.back().empty()) return 1;
        // The tile's position is its centre, so half its size is taken off to get the top-left
        // corner. Scaling comes after the conversion to int, which makes every 2x position exactly
        // twice the 1x one.
        placed.push_back({&images.back(), static_cast<int>(tile.x - world::FLOOR_TILE_WIDTH / 2) * scale,
                          static_cast<int>(tile.y - world::FLOOR_TILE_HEIGHT / 2) * scale});
    }
    const level_art::RgbImage background =
        level_art::loadImage((assets / backgroundFile(pack, scale)).string());
    const level_art::RgbImage preview = level_art::makePreview(
        placed, static_cast<int>(levelWidth) * scale, static_cast<int>(levelHeight) * scale, background,
        level_art::PREVIEW_WIDTH * scale, level_art::PREVIEW_HEIGHT * scale);
    std::string name = "pack_" + std::to_string(pack) + "_level_" + std::to_string(level) + "_preview.jpg";
    if (scale != 1) name = twinName(name);
    return level_art::saveJpeg(preview, (assets / name).string()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Arguments are read as pairs of key and value. An unknown key is passed over with its value,
    // and a last key without a value is not read, so the check below reports it if that option is
    // still empty.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--capture")
            o.capture = argv[i + 1];
        else if (key == "--levels")
            o.levels = argv[i + 1];
        else if (key == "--assets")
            o.assets = argv[i + 1];
        else if (key == "--work")
            o.work = argv[i + 1];
    }
    if (o.capture.empty() || o.levels.empty() || o.assets.empty() || o.work.empty()) {
        std::fprintf(stderr, "usage: make_level_art --capture EXE --levels DIR --assets DIR --work DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    // Number of levels per pack; pack 1 is at index 0.
    const std::vector<int> perPack(app::NUM_TOTAL_LEVELS.begin(), app::NUM_TOTAL_LEVELS.end());
    const auto catalogue = levels::LevelCatalogue::readDirectory(o.levels, perPack, std::cerr);

    // The capture runs headless whatever the caller's environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Both variables must be set before startCapture, because a child gets its environment at the
    // moment it is spawned. The final 1 replaces a value that the caller has already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<CaptureRun> runs;
    for (int scale : {1, 2}) {
        const std::string tag = "capture_" + std::to_string(scale) + "x";
        runs.push_back({scale, fs::path(o.work) / tag, fs::path(o.work) / (tag + ".log")});
    }
    std::error_code ec;
    fs::create_directories(o.work, ec);
    bool ok = true;
    // The call stands before "&& ok" so that it is made even after an earlier failure. Both
    // captures are started before either is waited for, which lets them run at the same time.
    for (CaptureRun& run : runs) ok = startCapture(run, o) && ok;
    // Again the call comes first, so a failure of the 1x run does not leave the 2x process without
    // a wait.
    for (const CaptureRun& run : runs) ok = finishCapture(run) && ok;
    if (!ok) return 1;

    int problems = 0;
    int tileCount = 0;
    int previews = 0;
    for (int pack = 1; pack <= static_cast<int>(perPack.size()); ++pack) {
        for (int level = 1; level <= perPack[static_cast<std::size_t>(pack - 1)]; ++level) {
            const auto desc = catalogue.load(pack, level);
            if (!desc) {
                ++problems;  // the catalogue has reported it
                continue;
            }
            // Each diagram cell is 10 content pixels wide and high: a diagram 48 cells across
            // makes an arena 480 pixels wide.
            const float width = 10.0f * desc->diagramWidth;
            const float height = 10.0f * desc->diagramHeight;
            // One list serves both scales; its file names are the 1x names, and twinName gives
            // those of the larger tiles.
            const auto tiles = world::floorTiles(pack, level, width, height);
            for (const CaptureRun& run : runs) {
                const int missing = collectTiles(tiles, run, o.assets);
                problems += missing;
                // The preview is built from the asset folder, where tiles of an earlier build may
                // still lie. It is made only when all tiles of this run have arrived, so old and
                // new art cannot mix.
                if (missing == 0) {
                    problems += makeLevelPreview(pack, level, width, height, tiles, run.scale, o.assets);
                    // Counts attempts at both scales, failed ones too. The total is printed only
                    // when there were no problems, halved because each level then has two
                    // previews.
                    ++previews;
                }
            }
            tileCount += static_cast<int>(tiles.size());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (problems > 0) {
        std::fprintf(stderr, "make_level_art: %d problem(s); see the lines above and the logs in %s\n",
                     problems, o.work.c_str());
        return 1;
    }
    std::printf("make_level_art: %d floor tiles and %d previews at 1x and 2x in %.1f s\n", tileCount,
                previews / 2, seconds);
    return 0;
}
