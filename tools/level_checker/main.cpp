// level_checker: reads every shipped level file, prints its figures beside the catalogue's and runs the
// design checks. Exits with 1 on any difference, broken rule or failed check, so the build's tests catch
// a level that drifts from the catalogue or plays unfairly.
//
// Usage: level_checker <levels directory> [<pack> <level>]
// With a pack and level, checks that one level only (the level generator uses this to try its layouts).

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "catalogue_table.h"
#include "level_check/design_check.h"
#include "level_check/level_problems.h"
#include "level_figures.h"
#include "levels/level_catalogue.h"
#include "pack_summary.h"
#include "world/level_plan.h"

namespace {

// The separator goes in front of an item once there is text before it, so "grid" and "wall cells"
// become "grid, wall cells" and an empty list gives an empty string.
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : ", ") + item;
    }
    return out;
}

/// Checks one level and prints its report; returns whether it passed. Its design measures go into `metrics`.
bool checkLevel(const std::filesystem::path& dir, const level_checker::LevelFigures& wanted,
                level_checker::LevelMetrics& metrics) {
    std::filesystem::path path = dir / levels::levelFileName(wanted.pack, wanted.level);
    std::cout << "pack " << wanted.pack << " level " << wanted.level << "\n";
    levels::LevelReadResult read = levels::readLevelFile(path);
    // An unreadable level ends here, before the descriptor is dereferenced, and leaves `metrics`
    // as the caller passed it.
    if (read.error) {
        std::cout << "  " << levels::levelErrorLine(path, *read.error) << "\n  FAIL\n";
        return false;
    }
    const levels::LevelDesc& desc = *read.desc;
    // The planner's messages are caught in this stream instead of going to the report; their text
    // is handed to the design problems check below.
    std::ostringstream console;
    world::LevelPlan plan = world::planLevel(desc, wanted.pack, wanted.level, console);
    level_checker::LevelFigures found = level_checker::measure(wanted.pack, wanted.level, desc, plan);
    std::vector<std::string> problems;
    std::vector<std::string> differ = level_checker::differences(found, wanted);
    if (!differ.empty()) {
        problems.push_back("differs from the catalogue in: " + join(differ));
    }
    // A rule of its own, apart from the figures: a pack 1 descriptor that lists enemy types fails
    // even when every count matches the catalogue.
    if (wanted.pack == 1 && !desc.enemyType.empty()) {
        problems.push_back("pack 1 levels give no enemy types");
    }
    const int pieces = static_cast<int>(plan.wallPieces.size());
    level_checker::DesignReport design = level_checker::checkDesign(desc, plan);
    const std::vector<std::string> designProblems =
        level_check::designProblems(desc, plan, console.str(), design);
    // Appended after the catalogue problems, so those are printed first.
    problems.insert(problems.end(), designProblems.begin(), designProblems.end());

    std::cout << "  level     " << level_checker::formatFigures(found) << "\n";
    std::cout << "  catalogue " << level_checker::formatFigures(wanted) << "\n";
    std::cout << "  design    " << pieces << " wall pieces, " << design.reachable
              << " reachable positions, door " << (design.doorReachable ? "reachable" : "NOT reachable")
              << ", " << design.firable << "/" << design.enemies << " enemies can be fired at, "
              << design.patrolLegs << " patrol legs\n";
    const level_checker::LevelMetrics& m = design.metrics;
    // Copied out before the verdict, so a level that was read but fails still brings its real
    // measures to the pack summary.
    metrics = m;
    // Exposure is a fraction and is rounded to a whole percentage, 0.256 giving 26%, while the
    // route length is cut to whole pixels, 812.9 giving 812.
    std::cout << "  intent    " << m.enemies << " enemies, " << m.heavy << " heavy, " << m.patrols
              << " patrols, " << m.crossings << " crossings, " << m.ricochetLanes << " ricochet lanes, route "
              << static_cast<int>(m.routeLength) << " px with " << m.coverCells << " cover cells near it, "
              << static_cast<int>(std::lround(100 * m.exposure)) << "% of it exposed\n";
    // The barrel and kit lines only inform; nothing in these two loops adds a problem or changes
    // the result.
    for (const level_checker::BarrelUse& b : m.barrels) {
        std::cout << "  barrel    at (" << static_cast<int>(b.at.x) << ", " << static_cast<int>(b.at.y)
                  << "): nearest enemy " << static_cast<int>(b.nearestEnemy) << " px, " << b.inBlast
                  << " in its blast\n";
    }
    for (const level_checker::KitUse& k : m.kits) {
        std::cout << "  kit       at (" << static_cast<int>(k.at.x) << ", " << static_cast<int>(k.at.y)
                  << "): " << static_cast<int>(k.drive) << " px drive, before " << k.heavyBeyond << " of "
                  << m.heavy << " heavy and " << k.enemiesBeyond << " of " << m.enemies << " enemies\n";
    }
    for (const std::string& p : problems) {
        std::cout << "  FAIL: " << p << "\n";
    }
    std::cout << (problems.empty() ? "  OK\n" : "  FAIL\n");
    return problems.empty();
}

}  // namespace

// Exit codes: 0 when everything passes, 1 when a level or a pack's growth fails, 2 for a wrong
// argument count or a level the catalogue does not list.
int main(int argc, char** argv) {
    // The program's own name counts as an argument, so 2 means a directory alone and 4 a directory
    // with pack and level; a pack without a level is refused.
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: level_checker <levels directory> [<pack> <level>]\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    int failed = 0;
    const auto& table = level_checker::catalogueTable();
    if (argc == 4) {
        // Text that is no number becomes 0, matches no catalogue entry and ends at the error below
        // the loop.
        int pack = std::atoi(argv[2]);
        int level = std::atoi(argv[3]);
        for (const level_checker::LevelFigures& wanted : table) {
            if (wanted.pack == pack && wanted.level == level) {
                level_checker::LevelMetrics metrics;
                // A single-level run returns here, so the pack summary and its growth check play
                // no part in its exit code.
                return checkLevel(dir, wanted, metrics) ? 0 : 1;
            }
        }
        std::cerr << "no level " << pack << " " << level << " in the catalogue\n";
        return 2;
    }
    // The map hands the packs over in ascending number, while the levels inside each keep the
    // table's order, which the summary takes as first to last.
    std::map<int, std::vector<level_checker::PackEntry>> packs;
    for (const level_checker::LevelFigures& wanted : table) {
        // Declared inside the loop so that an unreadable level contributes default measures, not
        // those of the level before it.
        level_checker::LevelMetrics metrics;
        if (!checkLevel(dir, wanted, metrics)) {
            ++failed;
        }
        // Failed levels are added too, so the thirds of the pack are still cut from its full list.
        packs[wanted.pack].push_back({wanted.level, metrics});
    }
    bool allGrow = true;
    for (const auto& [pack, levels] : packs) {
        // The call stands left of && on purpose: the other way round, one pack that does not grow
        // would keep the later summaries from being printed.
        allGrow = level_checker::printPackSummary(std::cout, pack, levels) && allGrow;
    }
    // With 34 levels and 2 failures this prints "32 of 34 levels pass; 2 fail". Growth is not part
    // of that line, though it still decides the exit code.
    std::cout << (table.size() - failed) << " of " << table.size() << " levels pass"
              << (failed ? "; " + std::to_string(failed) + " fail" : "") << "\n";
    return failed == 0 && allGrow ? 0 : 1;
}
