// patrol_check: runs every shipped level's patrols by the game's own rules for a minute (the player
// standing at its start, enemies not firing) and fails when a patrolling enemy stands still at the end
// or has not reached each of its waypoints twice: routes that run into another enemy, a crate, a barrel
// or the player's start turn a patrol into a sentry. Prints one line per level, one per patroller that
// fails, and a summary line.
//
// Usage: patrol_check <levels directory> [<pack> <level>]
// With a pack and level, runs that one level only (the level generator uses this to try its layouts).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/config.h"
#include "level_check/level_problems.h"
#include "levels/level_catalogue.h"

namespace {

struct Totals {
    int levels = 0;
    int patrollers = 0;
    int standing = 0;
    int leastVisits = -1;
    int failedLevels = 0;
};

/// Runs one level in a fresh game; prints its lines and adds it to `totals`.
void checkLevel(const std::string& levelsDir, int pack, int level, Totals& totals) {
    ++totals.levels;
    const auto read =
        levels::readLevelFile(std::filesystem::path(levelsDir) / levels::levelFileName(pack, level));
    if (!read.desc) {
        std::cout << "pack " << pack << " level " << level << ": cannot be loaded\n";
        ++totals.failedLevels;
        return;
    }
    std::ostringstream console;
    std::string why;
    const auto runs = level_check::runPatrolsInFreshGame(
        *read.desc, pack, level, {{DUNEBOLT_BUILD_ASSET_DIR}, levelsDir}, console, why);
    if (!runs) {
        std::cout << "pack " << pack << " level " << level << ": " << why << "\n";
        ++totals.failedLevels;
        return;
    }
    int standing = 0, least = -1;
    for (const auto& r : *runs) {
        standing += !r.moving;
        least = least < 0 ? r.leastVisits() : std::min(least, r.leastVisits());
    }
    std::cout << "pack " << pack << " level " << level << ": " << runs->size() << " patrollers, " << standing
              << " standing at 60 s, least waypoint visits " << (least < 0 ? 0 : least) << "\n";
    const std::vector<std::string> problems = level_check::patrolProblems(*runs, console.str());
    for (const std::string& p : problems) std::cout << "  FAIL: " << p << "\n";
    totals.patrollers += static_cast<int>(runs->size());
    totals.standing += standing;
    if (least >= 0) totals.leastVisits = totals.leastVisits < 0 ? least : std::min(totals.leastVisits, least);
    totals.failedLevels += !problems.empty();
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
