/*
 * Tests one level against geometric rules and collects the breaches as sentences in a
 * DesignReport. checkDesign takes the outer ring from the text grid, then starts and props, then
 * what a tank can reach and fire at, then patrol legs, sight lines and the intent rules. ArenaMap
 * answers whether a box, circle or line is free, and ReachMap builds on it from the player's
 * start. Only a wrong number of players or doors ends the run early, as later steps read the first
 * player directly.
 */
#include "level_check/design_check.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "level_check/arena_map.h"
#include "level_check/reach_map.h"
#include "levels/grid_text.h"

namespace level_checker {

namespace {

struct Vec {
    double x = 0;
    double y = 0;
};

/// Body polygons (tank coordinates, y down) of the player and of the light and heavy enemies.
const std::vector<Vec> PLAYER_BODY = {{-13, -15}, {11, -15}, {11, 10}, {-13, 10}};
const std::vector<Vec> LIGHT_BODY = {{-13, -12}, {11, -12}, {11, 10}, {-13, 10}};
// Offsets are from the point the tank turns about, which is not the middle: 15 ahead, 11 behind.
// This outline contains the light one on every side.
const std::vector<Vec> HEAVY_BODY = {{-14, -15}, {13, -15}, {13, 11}, {-14, 11}};

const std::vector<Vec>& enemyBody(int tankType) {
    return tankType == 3 || tankType == 4 ? HEAVY_BODY : LIGHT_BODY;
}

// Looks at the type alone, so callers must also ask for two or more waypoints before treating the
// enemy as moving.
bool patrols(const world::EnemyPlan& e) {
    return e.tankType == 2 || e.tankType == 4;
}

struct Box {
    double left, top, right, bottom;
};

/// Bounding box of `body` turned to `heading` degrees (clockwise, 0 up) and placed at (x, y).
Box bodyBox(const std::vector<Vec>& body, double heading, double x, double y) {
    double a = heading * std::numbers::pi / 180;
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Vec& v : body) {
        // With y down, a positive angle turns clockwise. The light body at heading 90 and (100,
        // 100) sends each corner (x, y) to (-y, x), giving a box from (90, 87) to (112, 111). At
        // slanted headings the box is larger than the body, so tests err towards reporting.
        double rx = v.x * std::cos(a) - v.y * std::sin(a);
        double ry = v.x * std::sin(a) + v.y * std::cos(a);
        b = {std::min(b.left, x + rx), std::min(b.top, y + ry), std::max(b.right, x + rx),
             std::max(b.bottom, y + ry)};
    }
    return b;
}

// The farthest corner sets the circle swept by a turn on the spot: about 17.7 for the light body,
// from hypot(13, 12), and about 20.5 for the heavy one.
double turnRadius(const std::vector<Vec>& body) {
    double r = 0;
    for (const Vec& v : body) {
        r = std::max(r, std::hypot(v.x, v.y));
    }
    return r;
}

// Strict comparisons let boxes share an edge without overlapping.
bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string at(const world::PlanPoint& p) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) about "(" + std::string.
    std::string out = "(";
    out += std::to_string(static_cast<int>(p.x));
    out += ", ";
    out += std::to_string(static_cast<int>(p.y));
    out += ")";
    return out;
}

// The fallback number is the place in plan.enemies, not a count of sentries: an unnumbered enemy
// in third place is sentry 3 whatever comes before it.
std::string enemyName(const world::EnemyPlan& e, std::size_t index) {
    return e.tankNum ? "route enemy " + std::to_string(*e.tankNum)
                     : "sentry " + std::to_string(index + 1) + " at " + at(e.locs.front());
}

void checkRing(const levels::LevelDesc& desc, DesignReport& report) {
    const levels::GridCells& cells = desc.cells;
    int w = cells.width;
    int h = cells.height;
    // Filled row by row from the top left, so a straight run of five along an edge comes out in
    // order with its middle cell at open[2].
    std::vector<levels::GridSpot> open;
    for (int r = 1; r <= h; ++r) {
        for (int c = 1; c <= w; ++c) {
            if ((r == 1 || r == h || c == 1 || c == w) && cells.at(r, c) != 'x') {
                open.push_back({r, c});
            }
        }
    }
    auto fail = [&report](const std::string& why) { report.failures.push_back("outer ring: " + why); };
    if (open.size() != 5) {
        fail(std::to_string(open.size()) + " cells are not wall; the opening is 5 cells");
        return;
    }
    const levels::GridSpot& mid = open[2];
    bool along = std::all_of(open.begin(), open.end(), [&](const levels::GridSpot& s) {
        bool horizontal =
            (mid.row == 1 || mid.row == h) && s.row == mid.row && std::abs(s.column - mid.column) <= 2;
        bool vertical =
            (mid.column == 1 || mid.column == w) && s.column == mid.column && std::abs(s.row - mid.row) <= 2;
        return horizontal || vertical;
    });
    if (!along || cells.at(mid.row, mid.column) != 'd') {
        fail("the opening is not two floor cells, the door, two floor cells along one edge");
        return;
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (i != 2 && cells.at(open[i].row, open[i].column) != ' ') {
            fail("the cells beside the door must be floor");
        }
    }
}

void checkPlacement(const world::LevelPlan& plan, const ArenaMap& map, DesignReport& report) {
    const world::PlanPoint& p = plan.players.front();
    Box player = bodyBox(PLAYER_BODY, 0, p.x, p.y);
    if (!map.boxFree(player.left, player.top, player.right, player.bottom)) {
        report.failures.push_back("the player's start " + at(p) + " overlaps a wall or a prop");
    }
    // The player's box goes in first and each enemy's box follows after its own test, so every
    // pair of tanks is compared once.
    std::vector<Box> bodies{player};
    for (std::size_t i = 0; i < plan.enemies.size(); ++i) {
        const world::EnemyPlan& e = plan.enemies[i];
        Box b = bodyBox(enemyBody(e.tankType), 0, e.locs.front().x, e.locs.front().y);
        if (!map.boxFree(b.left, b.top, b.right, b.bottom)) {
            report.failures.push_back(enemyName(e, i) + " starts overlapping a wall or a prop");
        }
        for (const Box& other : bodies) {
            if (overlaps(b, other)) {
                report.failures.push_back(enemyName(e, i) + " starts on top of another tank");
            }
        }
        bodies.push_back(b);
    }
}

void checkPatrols(const world::LevelPlan& plan, const ArenaMap& map, DesignReport& report) {
    std::vector<Box> standing;  // bodies of the enemies that never move
    for (const world::EnemyPlan& e : plan.enemies) {
        if (!patrols(e) || e.locs.size() < 2) {
            // The heavy outline stands in for every standing enemy, whatever its type, which
            // leaves spare room around light ones. A patrol type with a single waypoint counts as
            // standing too.
            standing.push_back(bodyBox(HEAVY_BODY, 0, e.locs.front().x, e.locs.front().y));
        }
    }
    for (std::size_t i = 0; i < plan.enemies.size(); ++i) {
        const world::EnemyPlan& e = plan.enemies[i];
        if (!patrols(e) || e.locs.size() < 2) {
            continue;
        }
        const std::vector<Vec>& body = enemyBody(e.tankType);
        for (std::size_t k = 0; k < e.locs.size(); ++k) {
            const world::PlanPoint& a = e.locs[k];
            // The route is a closed loop: with three waypoints, k = 2 pairs the third with the
            // first, named leg 3 to 1. Two waypoints still need two legs, as the off-centre body
            // covers different ground on the way back.
            const world::PlanPoint& b = e.locs[(k + 1) % e.locs.size()];
            std::string leg = enemyName(e, i) + " leg " + std::to_string(k + 1) + " to " +
                              std::to_string((k + 1) % e.locs.size() + 1);
            ++report.patrolLegs;
            if (!map.circleFree(a.x, a.y, turnRadius(body))) {
                report.failures.push_back(enemyName(e, i) + " has no room to turn at waypoint " +
                                          std::to_string(k + 1) + " " + at(a));
            }
            // The argument order and the minus sign give degrees clockwise from up: a leg due
            // right is 90.
            double heading = std::atan2(b.x - a.x, -(b.y - a.y)) * 180 / std::numbers::pi;
            double length = std::hypot(b.x - a.x, b.y - a.y);
            // Samples lie less than 2 px apart: a 40 px leg gets 21 steps of about 1.9 px. The
            // added 1 also keeps the division by steps valid when both waypoints coincide.
            int steps = static_cast<int>(std::ceil(length / 2)) + 1;
            bool clear = true;
            bool meets = false;
            for (int s = 0; s <= steps && clear; ++s) {
                double t = static_cast<double>(s) / steps;
                Box box = bodyBox(body, heading, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
                // The 1 px margin covers the ground between two samples. The first blocked sample
                // ends the walk, so a standing enemy farther along the leg is not reported.
                clear = map.boxFree(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
                for (const Box& other : standing) {
                    meets = meets || overlaps(box, other);
                }
            }
            if (!clear) {
                report.failures.push_back(leg + " runs into a wall or a prop");
            }
            if (meets) {
                report.failures.push_back(leg + " runs into a standing enemy");
            }
        }
    }
}

// Either probe being clear is a failure. There is no distance limit here, unlike the one-screen
// rule used for exposure.
void checkFairStart(const world::LevelPlan& plan, const ArenaMap& map, DesignReport& report) {
    const world::PlanPoint& p = plan.players.front();
    for (std::size_t i = 0; i < plan.enemies.size(); ++i) {
        const world::PlanPoint& e = plan.enemies[i].locs.front();
        // The sight probe leaves 8.5 pixels left of the tank's centre.
        if (map.lineClear(e.x, e.y, p.x, p.y) || map.lineClear(e.x - 8.5, e.y, p.x, p.y)) {
            report.failures.push_back(enemyName(plan.enemies[i], i) + " sees the player's start from " +
                                      at(e));
        }
    }
}

void checkProps(const world::LevelPlan& plan, const levels::LevelDesc& desc, DesignReport& report) {
    const levels::GridCells& cells = desc.cells;
    for (const world::PropPlan& p : plan.props) {
        // Props reach into the neighbouring cells (a big tree two cells); none may reach into a wall.
        int reach = p.kind == world::PropKind::bigTree ? 2 : 1;
        // Cells are 10 px and counted from 1: a prop at (125, 47) stands in row 5, column 13.
        int row = static_cast<int>(p.y / 10) + 1;
        int col = static_cast<int>(p.x / 10) + 1;
        bool touches = false;
        for (int r = row - reach; r <= row + reach; ++r) {
            for (int c = col - reach; c <= col + reach; ++c) {
                // A big tree's 5 by 5 block is read without its four corners, 21 cells; other
                // props read their full 3 by 3 block.
                bool corner = reach == 2 && std::abs(r - row) == 2 && std::abs(c - col) == 2;
                touches = touches || (!corner && cells.at(r, c) == 'x');
            }
        }
        if (touches) {
            report.failures.push_back(std::string(world::propKindName(p.kind)) + " at " + at({p.x, p.y}) +
                                      " touches a wall");
        }
    }
}

}  // namespace

DesignReport checkDesign(const levels::LevelDesc& desc, const world::LevelPlan& plan) {
    DesignReport report;
    report.enemies = static_cast<int>(plan.enemies.size());
    checkRing(desc, report);
    // Guards every players.front() below. On this return the report holds only the ring result and
    // the enemy count; the other figures keep their defaults.
    if (plan.players.size() != 1 || plan.doors.size() != 1) {
        report.failures.push_back("a level needs exactly one player start and one door");
        return report;
    }
    ArenaMap map(desc, plan);
    checkPlacement(plan, map, report);
    checkProps(plan, desc, report);
    ReachMap reach(map, plan.players.front());
    report.reachable = reach.count();
    if (report.reachable == 0) {
        report.failures.push_back("the player's start has no room for a heavy tank's body");
    } else if (reach.leavesArena()) {
        report.doorReachable = true;
    } else {
        report.failures.push_back("the door opening cannot be reached from the player's start");
    }
    for (std::size_t i = 0; i < plan.enemies.size(); ++i) {
        if (reach.canFireAt(plan.enemies[i].locs.front())) {
            ++report.firable;
        } else {
            report.failures.push_back("no reachable firing position for " + enemyName(plan.enemies[i], i));
        }
    }
    checkPatrols(plan, map, report);
    checkFairStart(plan, map, report);
    report.metrics = measureDesign(desc, plan, map, reach);
    // Needs the metrics just measured. Failures stay in the order of the checks, and
    // firstLevelProblem shows only the front one of its list, so moving a check can change which
    // is seen.
    std::vector<std::string> intent = intentFailures(report.metrics);
    report.failures.insert(report.failures.end(), intent.begin(), intent.end());
    return report;
}

}  // namespace level_checker
