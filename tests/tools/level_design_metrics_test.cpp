// The level checker's design measures on small arenas: crossing patrols, barrels beside enemies and away
// from the start, health kits before the heavy fighting, and the pack summary's growth test.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "level_check/design_metrics.h"
#include "levels/level_desc.h"
#include "levels/level_file.h"
#include "tools/level_checker/pack_summary.h"
#include "world/level_plan.h"

namespace {

constexpr int W = 48;
constexpr int H = 32;

/// A closed 48 × 32 arena with its door in the middle of the right edge; rows and columns from 1.
struct Arena {
    std::vector<std::string> rows;
    std::map<int, std::vector<std::pair<int, int>>> routes;  // waypoint cells by route enemy id

    Arena() : rows(H, std::string(W, ' ')) {
        for (int c = 1; c <= W; ++c) put(1, c, 'x'), put(H, c, 'x');
        for (int r = 1; r <= H; ++r) put(r, 1, 'x'), put(r, W, 'x');
        for (int r = 14; r <= 18; ++r) put(r, W, ' ');
        put(16, W, 'd');
        put(16, 5, 'p');
    }
    void put(int r, int c, char ch) { rows[r - 1][c - 1] = ch; }
    /// A patrol with id `id` along the waypoint cells given, its digit written at the first.
    void patrol(int id, std::vector<std::pair<int, int>> cells) {
        put(cells.front().first, cells.front().second, static_cast<char>('0' + id));
        routes[id] = std::move(cells);
    }
    static std::string text(const std::vector<std::string>& grid) {
        std::string out;
        for (const std::string& row : grid) out += row + "\n";
        return out;
    }
    levels::LevelDesc desc() const {
        levels::LevelDesc d;
        d.diagram = text(rows);
        d.diagramWidth = W;
        d.diagramHeight = H;
        d.targetTime = 10;
        for (const auto& [id, cells] : routes) {
            std::vector<std::string> grid(H, std::string(W, ' '));
            for (std::size_t k = 0; k < cells.size(); ++k) {
                grid[cells[k].first - 1][cells[k].second - 1] = static_cast<char>('1' + k);
            }
            d.enemyDesc[id] = text(grid);
        }
        levels::readGrids(d);
        return d;
    }
};

struct Measured {
    level_checker::LevelMetrics metrics;
    std::vector<std::string> failures;
};

Measured measure(const Arena& arena) {
    levels::LevelDesc desc = arena.desc();
    std::ostringstream console;
    world::LevelPlan plan = world::planLevel(desc, 2, 1, console);
    level_checker::ArenaMap map(desc, plan);
    level_checker::ReachMap reach(map, plan.players.front());
    Measured m{level_checker::measureDesign(desc, plan, map, reach), {}};
    m.failures = level_checker::intentFailures(m.metrics);
    return m;
}

bool mentions(const std::vector<std::string>& failures, const std::string& what) {
    for (const std::string& f : failures) {
        if (f.find(what) != std::string::npos) return true;
    }
    return false;
}

TEST(LevelDesignMetrics, CountsPatrolsWhoseRoutesCross) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> second;
        int crossings;
    };
    const Case cases[] = {
        {"across the first patrol's leg", {{5, 28}, {24, 28}}, 1},
        {"touching its far end", {{6, 36}, {14, 36}}, 1},
        {"beside it, never meeting", {{13, 42}, {26, 42}}, 0},
        {"parallel to it", {{20, 20}, {20, 36}}, 0},
    };
    for (const Case& c : cases) {
        Arena arena;
        arena.patrol(1, {{10, 20}, {10, 36}});
        arena.patrol(2, c.second);
        Measured m = measure(arena);
        EXPECT_EQ(m.metrics.patrols, 2) << c.name;
        EXPECT_EQ(m.metrics.crossings, c.crossings) << c.name;
    }
}

TEST(LevelDesignMetrics, BarrelsMustCatchAnEnemyAndSpareTheStart) {
    struct Case {
        const char* name;
        int row, column;
        int inBlast;
        bool noEnemy, catchesStart;
    };
    // The heavy sentry stands at (290, 90); the player's start at (40, 150).
    const Case cases[] = {
        {"beside the heavy sentry", 10, 27, 1, false, false},
        {"55 px from it, at the blast's edge", 10, 25, 1, false, false},
        {"across the arena from everyone", 26, 30, 0, true, false},
        {"beside the start", 16, 9, 0, true, true},
    };
    for (const Case& c : cases) {
        Arena arena;
        arena.put(10, 30, 'E');
        arena.put(c.row, c.column, 'b');
        Measured m = measure(arena);
        ASSERT_EQ(m.metrics.barrels.size(), 1u) << c.name;
        EXPECT_EQ(m.metrics.barrels[0].inBlast, c.inBlast) << c.name;
        EXPECT_EQ(mentions(m.failures, "has no enemy within its blast"), c.noEnemy) << c.name;
        EXPECT_EQ(mentions(m.failures, "can catch the player at the start"), c.catchesStart) << c.name;
    }
}

TEST(LevelDesignMetrics, HealthKitsLieBeforeTheHeavyFighting) {
    // Two heavy sentries on the way to the door, some 330 and 390 px of driving from the start at the left,
    // and a light one before them.
    struct Case {
        const char* name;
        int column;
        int heavyBeyond;
        bool late;
    };
    const Case cases[] = {
        {"half way, before both heavies", 20, 2, false},
        {"between the heavies", 40, 1, false},
        {"past both, at the door", 45, 0, true},
    };
    for (const Case& c : cases) {
        Arena arena;
        arena.put(8, 30, 'E');
        arena.put(24, 36, 'E');
        arena.put(26, 22, 'e');
        arena.put(16, c.column, 'h');
        Measured m = measure(arena);
        ASSERT_EQ(m.metrics.kits.size(), 1u) << c.name;
        EXPECT_GT(m.metrics.kits[0].drive, 0) << c.name;
        EXPECT_EQ(m.metrics.kits[0].heavyBeyond, c.heavyBeyond) << c.name;
        EXPECT_EQ(mentions(m.failures, "lies beyond most of the hard fighting"), c.late) << c.name;
    }
}

TEST(LevelDesignMetrics, RouteToTheDoorAndItsExposure) {
    Arena open;
    Measured bare = measure(open);
    // Straight from (40, 150) out through the opening on the right: a little over 440 px.
    EXPECT_GE(bare.metrics.routeLength, 440);
    EXPECT_LE(bare.metrics.routeLength, 520);
    EXPECT_EQ(bare.metrics.exposure, 0);

    Arena watched;
    watched.put(6, 30, 'e');  // sees the whole way along the middle row
    Measured seen = measure(watched);
    EXPECT_GT(seen.metrics.exposure, 0.5);
    Arena shielded = watched;
    for (int c = 10; c <= 46; ++c) shielded.put(9, c, 'x'), shielded.put(10, c, 'x');
    Measured hidden = measure(shielded);
    EXPECT_LT(hidden.metrics.exposure, seen.metrics.exposure);
    EXPECT_GT(hidden.metrics.coverCells, 0);
    EXPECT_LT(hidden.metrics.difficulty, seen.metrics.difficulty);
}

TEST(LevelDesignMetrics, RicochetLaneWhereOnlyABankShotReachesAnEnemy) {
    // The sentry at (230, 30) looks down on the straight drive along y = 150 to the door.
    Arena open;
    open.put(4, 24, 'e');
    EXPECT_EQ(measure(open).metrics.ricochetLanes, 0);
    // A wall from x 90 to 360 at y 70 to 90 hides it from the whole drive; a shell banked off the right
    // border (from about (300, 150) via (470, 100)) passes the wall's right end and reaches it.
    Arena shielded = open;
    for (int c = 10; c <= 36; ++c) shielded.put(8, c, 'x'), shielded.put(9, c, 'x');
    EXPECT_EQ(measure(shielded).metrics.ricochetLanes, 1);
    // Walled in on both sides as well, no single bank reaches it (the left border bank around the wall's
    // left end is gone too).
    Arena boxed = shielded;
    for (int c = 2; c <= 9; ++c) boxed.put(8, c, 'x'), boxed.put(9, c, 'x');
    for (int r = 2; r <= 9; ++r) boxed.put(r, 37, 'x'), boxed.put(r, 38, 'x');
    EXPECT_EQ(measure(boxed).metrics.ricochetLanes, 0);
}

TEST(PackSummary, PassesOnlyWhenEachThirdIsHarderThanTheLast) {
    auto pack = [](std::vector<double> difficulties) {
        std::vector<level_checker::PackEntry> levels;
        for (std::size_t i = 0; i < difficulties.size(); ++i) {
            level_checker::LevelMetrics m;
            m.enemies = 1;
            m.difficulty = difficulties[i];
            levels.push_back({static_cast<int>(i + 1), m});
        }
        return levels;
    };
    std::ostringstream out;
    EXPECT_TRUE(level_checker::printPackSummary(out, 1, pack({1, 3, 2, 4, 5, 6})));
    EXPECT_NE(out.str().find("difficulty grows through pack 1"), std::string::npos);
    std::ostringstream flat;
    EXPECT_FALSE(level_checker::printPackSummary(flat, 2, pack({1, 2, 5, 5, 3, 4})));
    EXPECT_NE(flat.str().find("DOES NOT GROW"), std::string::npos);
}

}  // namespace
