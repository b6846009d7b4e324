// patrol_check: runs every shipped level's patrols by the game's own rules for a minute (the player
// standing at its start, enemies not firing) and fails when a patrolling enemy stands still at the end
// or has not reached each of its waypoints twice: routes that run into another enemy, a crate, a barrel
// or the player's start turn a patrol into a sentry. Prints one line per level, one per patroller that
// fails, and a summary line.
//
// Usage: patrol_check <levels directory> [<pack> <level>]
// With a pack and level, runs that one level only (the level generator uses this to try its layouts).

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "play/level_scene.h"
#include "play/patrol_run.h"
#include "screens/scenes.h"

namespace {

struct Totals {
    int levels = 0;
    int patrollers = 0;
    int standing = 0;
    int leastVisits = -1;
    int failedLevels = 0;
};

/// A documents folder of its own, so the run never touches a player's saved progress.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunebolt_patrols_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

/// Runs one level in a fresh game; prints its lines and adds it to `totals`.
void checkLevel(const std::string& levelsDir, int pack, int level, Totals& totals) {
    ScratchDir docs;
    ++totals.levels;
    if (docs.path().empty()) {
        std::cout << "pack " << pack << " level " << level << ": no scratch folder for the run's documents\n";
        ++totals.failedLevels;
        return;
    }
    engine::EngineConfig config;
    config.headless = true;
    config.windowWidth = 480;
    config.windowHeight = 320;
    config.assetDirs = {DUNEBOLT_BUILD_ASSET_DIR};
    config.platform.documentsDir = docs.path();
    config.platform.openLinks = false;
    engine::Engine engine(config);
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    flags.FLAG_MUTE_AUDIO = true;
    app::App game(engine, flags);
    app::startUp(game, {levelsDir, [](app::App& a) {
                            screens::defineScenes(a);
                            play::defineLevelScene(a);
                        }});
    auto desc = game.game.levels[pack][level].load();
    if (!desc) {
        std::cout << "pack " << pack << " level " << level << ": cannot be loaded\n";
        ++totals.failedLevels;
        engine.shutdown();
        return;
    }
    std::ostringstream console;
    const auto runs = patrol_check::runPatrols(game, std::move(*desc), pack, level,
                                               patrol_check::PATROL_RUN_FRAMES, console);
    int standing = 0, least = -1;
    for (const auto& r : runs) {
        standing += !r.moving;
        least = least < 0 ? r.leastVisits() : std::min(least, r.leastVisits());
    }
    std::cout << "pack " << pack << " level " << level << ": " << runs.size() << " patrollers, " << standing
              << " standing at 60 s, least waypoint visits " << (least < 0 ? 0 : least) << "\n";
    const std::vector<std::string> failures = patrol_check::patrolFailures(runs, console.str());
    const bool failed = !failures.empty();
    for (const std::string& failure : failures) std::cout << "  FAIL: " << failure << "\n";
    totals.patrollers += static_cast<int>(runs.size());
    totals.standing += standing;
    if (least >= 0) totals.leastVisits = totals.leastVisits < 0 ? least : std::min(totals.leastVisits, least);
    totals.failedLevels += failed;
    engine.shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: patrol_check <levels directory> [<pack> <level>]\n";
        return 2;
    }
    const std::string levelsDir = argv[1];
    Totals totals;
    if (argc == 4) {
        const int pack = std::atoi(argv[2]), level = std::atoi(argv[3]);
        if (pack < 1 || pack > app::NUM_LEVEL_PACKS || level < 1 ||
            level > app::NUM_TOTAL_LEVELS[static_cast<std::size_t>(pack - 1)]) {
            std::cerr << "no level " << argv[2] << " " << argv[3] << " in the catalogue\n";
            return 2;
        }
        checkLevel(levelsDir, pack, level, totals);
    } else {
        for (int pack = 1; pack <= app::NUM_LEVEL_PACKS; ++pack)
            for (int level = 1; level <= app::NUM_TOTAL_LEVELS[static_cast<std::size_t>(pack - 1)]; ++level)
                checkLevel(levelsDir, pack, level, totals);
    }
    std::cout << "patrol check: " << totals.patrollers << " patrollers in " << totals.levels << " levels, "
              << totals.standing << " standing at 60 s, least waypoint visits "
              << std::max(0, totals.leastVisits) << "; " << (totals.levels - totals.failedLevels) << " of "
              << totals.levels << " levels pass\n";
    return totals.failedLevels == 0 ? 0 : 1;
}
