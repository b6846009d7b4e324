// The patrol check's run on small arenas: a patrol with room to drive keeps going and reaches its
// waypoints again and again; one whose route runs into another patrol, a crate or the player's start
// brakes there and stands; one whose loop takes longer than the minute reaches its waypoints too rarely.

#include "level_check/patrol_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "levels/level_file.h"
#include "support/game_fixture.h"

namespace {

using Cell = std::pair<int, int>;  // row, column, from 1

struct Route {
    int id;
    std::vector<Cell> waypoints;
};

struct Case {
    const char* name;
    int width, height;  // cells
    std::vector<Route> routes;
    std::vector<std::pair<Cell, char>> props;
    struct Outcome {
        bool moving;          // still driving or turning at the end
        bool keeps;           // and every waypoint reached twice
        std::string nearest;  // for one standing: what it stands beside
    };
    std::vector<Outcome> expected;  // per route, in order
};

// Test listings show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

/// A walled arena with the player at row 16, column 5, the door on the right, and the case's props
/// and patrols.
levels::LevelDesc arena(const Case& c) {
    const int w = c.width, h = c.height;
    std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), ' '));
    auto put = [](std::vector<std::string>& grid, Cell at, char ch) {
        grid[static_cast<std::size_t>(at.first - 1)][static_cast<std::size_t>(at.second - 1)] = ch;
    };
    for (int col = 1; col <= w; ++col) put(rows, {1, col}, 'x'), put(rows, {h, col}, 'x');
    for (int row = 1; row <= h; ++row) put(rows, {row, 1}, 'x'), put(rows, {row, w}, 'x');
    put(rows, {16, w}, 'd');
    put(rows, {16, 5}, 'p');
    for (const auto& [at, ch] : c.props) put(rows, at, ch);
    auto text = [](const std::vector<std::string>& grid) {
        std::string out;
        for (const std::string& row : grid) out += row + "\n";
        return out;
    };
    levels::LevelDesc d;
    d.diagramWidth = w;
    d.diagramHeight = h;
    d.targetTime = 10;
    for (const Route& r : c.routes) {
        put(rows, r.waypoints.front(), static_cast<char>('0' + r.id));
        std::vector<std::string> grid(static_cast<std::size_t>(h),
                                      std::string(static_cast<std::size_t>(w), ' '));
        for (std::size_t k = 0; k < r.waypoints.size(); ++k)
            put(grid, r.waypoints[k], static_cast<char>('1' + k));
        d.enemyDesc[r.id] = text(grid);
    }
    d.diagram = text(rows);
    levels::readGrids(d);
    return d;
}

class PatrolRun : public ::testing::TestWithParam<Case> {};

TEST_P(PatrolRun, TellsWhoKeepsPatrollingAndWhatStoppedTheOthers) {
    const Case& c = GetParam();
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    testing_support::GameRig rig(flags);
    rig.start();
    std::ostringstream console;
    const auto runs =
        patrol_check::runPatrols(rig.app(), arena(c), 2, 1, patrol_check::PATROL_RUN_FRAMES, console);
    EXPECT_EQ(console.str(), "");
    ASSERT_EQ(runs.size(), c.expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("enemy " + std::to_string(runs[i].tankNum));
        EXPECT_EQ(runs[i].tankNum, c.routes[i].id);
        EXPECT_EQ(runs[i].visits.size(), c.routes[i].waypoints.size());
        EXPECT_EQ(runs[i].moving, c.expected[i].moving);
        EXPECT_EQ(runs[i].keepsPatrolling(), c.expected[i].keeps);
        if (!runs[i].moving) {
            EXPECT_EQ(runs[i].nearest, c.expected[i].nearest);
            EXPECT_LT(runs[i].nearestDistance, 40) << "it stands against what braked it";
        }
    }
}

const Case CASES[] = {
    // A 200 × 160 px loop takes about 16 s: three laps and more in the minute.
    {"LoneLoop", 48, 32, {{1, {{8, 20}, {8, 40}, {24, 40}, {24, 20}}}}, {}, {{true, true, ""}}},
    // Two patrols on one line drive at each other, touch and both brake for good.
    {"HeadOn",
     48,
     32,
     {{1, {{16, 15}, {16, 42}}}, {2, {{16, 42}, {16, 15}}}},
     {},
     {{false, false, "enemy 2"}, {false, false, "enemy 1"}}},
    {"CrateInTheWay", 48, 32, {{1, {{10, 15}, {10, 42}}}}, {{{10, 28}, 'c'}}, {{false, false, "crate"}}},
    {"BarrelInTheWay", 48, 32, {{1, {{10, 15}, {10, 42}}}}, {{{10, 28}, 'b'}}, {{false, false, "barrel"}}},
    {"ThroughThePlayersStart", 48, 32, {{1, {{16, 25}, {16, 3}}}}, {}, {{false, false, "player"}}},
    // A 1100 × 500 px loop takes longer than the minute: still driving, but past its far waypoints once.
    {"LoopLongerThanTheMinute",
     120,
     60,
     {{1, {{5, 5}, {5, 115}, {55, 115}, {55, 5}}}},
     {},
     {{true, false, ""}}},
};

INSTANTIATE_TEST_SUITE_P(Arenas, PatrolRun, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
