/*
 * Puts numbers on a level's design and turns some of them into complaints. measureDesign weighs
 * the enemies, then walks the ReachMap's route to the door for cover, open sight lines and bank
 * shots, and last relates barrels and health kits to the enemies. Apart from the test for crossing
 * routes, an enemy is taken at its first location, even if it patrols. intentFailures reads only
 * the finished metrics, so it needs neither map nor plan.
 */
#include "level_check/design_metrics.h"

#include <algorithm>
#include <cmath>

#include "levels/grid_text.h"

namespace level_checker {

namespace {

/// Cover counts when it stands this close to the drive, content pixels.
constexpr double COVER_REACH = 60;
/// One screen around an enemy: a shot is taken from at most this far along each axis.
constexpr double SCREEN_X = 220;
constexpr double SCREEN_Y = 140;
/// Route points tried for shots, every this many lattice steps (20 px).
constexpr std::size_t SHOT_STRIDE = 4;

// Any type outside 2 to 4 counts as 1. Two tanks of type 1 and one of type 4 make a threat of 5.5.
double weight(int tankType) {
    switch (tankType) {
        case 2:
            return 1.5;
        case 3:
            return 2.5;
        case 4:
            return 3.5;
        default:
            return 1;
    }
}

bool heavy(int tankType) {
    return tankType == 3 || tankType == 4;
}

// A type 2 or 4 tank with a single waypoint is no patrol here, though weight still rates it by
// type.
bool patrols(const world::EnemyPlan& e) {
    return (e.tankType == 2 || e.tankType == 4) && e.locs.size() > 1;
}

// The sign tells on which side of line a-b the point c lies: for a (0, 0) and b (10, 0), (4, 5)
// gives 50, (4, -5) gives -50, and points on the line give 0.
double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

/// Whether segments a-b and c-d meet, touching included.
bool segmentsMeet(world::PlanPoint a, world::PlanPoint b, world::PlanPoint c, world::PlanPoint d) {
    double d1 = cross(c.x, c.y, d.x, d.y, a.x, a.y);
    double d2 = cross(c.x, c.y, d.x, d.y, b.x, b.y);
    double d3 = cross(a.x, a.y, b.x, b.y, c.x, c.y);
    double d4 = cross(a.x, a.y, b.x, b.y, d.x, d.y);
    auto within = [](double p, double q, double r) { return std::min(p, q) <= r && r <= std::max(p, q); };
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    // Handles what the strict test leaves out: touching ends and segments along one line. A zero
    // side only puts the point on the endless line, so the range test must hold too.
    auto onSegment = [&](world::PlanPoint p, world::PlanPoint q, world::PlanPoint r, double side) {
        return side == 0 && within(p.x, q.x, r.x) && within(p.y, q.y, r.y);
    };
    return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) ||
           onSegment(a, b, d, d4);
}

// Both routes are closed loops, hence the modulo. One meeting settles it, so a pair of patrols
// counts once however often their routes cross.
bool routesCross(const world::EnemyPlan& p, const world::EnemyPlan& q) {
    for (std::size_t i = 0; i < p.locs.size(); ++i) {
        for (std::size_t j = 0; j < q.locs.size(); ++j) {
            if (segmentsMeet(p.locs[i], p.locs[(i + 1) % p.locs.size()], q.locs[j],
                             q.locs[(j + 1) % q.locs.size()])) {
                return true;
            }
        }
    }
    return false;
}

/// Whether a shell from `from` banked once off a face of `piece` reaches `to`.
bool bankShot(const ArenaMap& map, world::PlanPoint from, world::PlanPoint to,
              const world::WallPiecePlan& piece) {
    double l = piece.left, t = piece.top, r = piece.left + piece.width, b = piece.top + piece.height;
    struct Face {
        bool vertical;
        double at, lo, hi, away;  // line position, extent along it, and the side shots come from (-1 or 1)
    };
    const Face faces[] = {{true, l, t, b, -1}, {true, r, t, b, 1}, {false, t, l, r, -1}, {false, b, l, r, 1}};
    for (const Face& f : faces) {
        double fa = f.vertical ? from.x : from.y;
        double ta = f.vertical ? to.x : to.y;
        if ((fa - f.at) * f.away <= 0 || (ta - f.at) * f.away <= 0) {
            continue;  // both ends must stand on the face's open side
        }
        // Reflecting the target in the face makes the bounce one straight line. For a left face at
        // x 100, from (60, 40) to (80, 100): the mirror image is at x 120, s is 40 / 60 and the
        // hit is at y 80. The shooter and the image lie on opposite sides, so the divisor is never
        // zero.
        double mirrored = 2 * f.at - ta;
        double s = (f.at - fa) / (mirrored - fa);
        double fo = f.vertical ? from.y : from.x;
        double to2 = f.vertical ? to.y : to.x;
        double hit = fo + s * (to2 - fo);
        // Hits within 3 px of either end of the face are refused, so a face shorter than 6 px
        // yields no shot.
        if (hit < f.lo + 3 || hit > f.hi - 3) {
            continue;
        }
        // The bounce point is set 1.5 px out on the open side, so both sight lines end in front of
        // the wall instead of on it: 98.5 for a left face at x 100.
        double off = f.at + f.away * 1.5;
        world::PlanPoint q = f.vertical ? world::PlanPoint{static_cast<float>(off), static_cast<float>(hit)}
                                        : world::PlanPoint{static_cast<float>(hit), static_cast<float>(off)};
        if (map.lineClear(from.x, from.y, q.x, q.y) && map.lineClear(q.x, q.y, to.x, to.y)) {
            return true;
        }
    }
    return false;
}

/// Whether the enemy at `e` is hidden from every route point within one screen but open to a bank shot.
bool ricochetLane(const ArenaMap& map, const world::LevelPlan& plan,
                  const std::vector<world::PlanPoint>& route, world::PlanPoint e) {
    std::vector<world::PlanPoint> near;
    for (std::size_t i = 0; i < route.size(); i += SHOT_STRIDE) {
        const world::PlanPoint& p = route[i];
        if (std::abs(p.x - e.x) <= SCREEN_X && std::abs(p.y - e.y) <= SCREEN_Y) {
            // One direct shot from a sampled point disqualifies the enemy, so the longer bank
            // search below runs only when all nearby points are blind.
            if (map.lineClear(p.x, p.y, e.x, e.y)) {
                return false;
            }
            near.push_back(p);
        }
    }
    for (const world::PlanPoint& p : near) {
        for (const world::WallPiecePlan& piece : plan.wallPieces) {
            if (bankShot(map, p, e, piece)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

LevelMetrics measureDesign(const levels::LevelDesc& desc, const world::LevelPlan& plan, const ArenaMap& map,
                           const ReachMap& reach) {
    LevelMetrics m;
    m.enemies = static_cast<int>(plan.enemies.size());
    for (std::size_t i = 0; i < plan.enemies.size(); ++i) {
        const world::EnemyPlan& e = plan.enemies[i];
        m.heavy += heavy(e.tankType) ? 1 : 0;
        m.threat += weight(e.tankType);
        if (!patrols(e)) {
            continue;
        }
        ++m.patrols;
        // Looks only at earlier enemies, so each pair is tested once.
        for (std::size_t j = 0; j < i; ++j) {
            if (patrols(plan.enemies[j]) && routesCross(e, plan.enemies[j])) {
                ++m.crossings;
            }
        }
    }

    std::vector<world::PlanPoint> route = reach.routeToDoor();
    // Counts the gaps between points: 101 points at a 5 px step make 500 px. An empty route is
    // caught first, because size() - 1 would wrap to a huge unsigned value.
    m.routeLength = route.empty() ? 0 : static_cast<double>(route.size() - 1) * ReachMap::STEP;
    const levels::GridCells& cells = desc.cells;
    // Cells whose centre lies within reach of the drive.
    std::vector<std::uint8_t> nearRoute(static_cast<std::size_t>(cells.width) * cells.height, 0);
    // Rows and columns count from 1: with a width of 48, row 3, column 5 is index 100. Callers
    // must keep both in range.
    auto cellIndex = [&](int r, int c) { return static_cast<std::size_t>(r - 1) * cells.width + (c - 1); };
    int span = static_cast<int>(COVER_REACH / 10) + 1;
    for (const world::PlanPoint& p : route) {
        int pr = static_cast<int>(p.y / 10) + 1;
        int pc = static_cast<int>(p.x / 10) + 1;
        // Clamped to the grid, as cellIndex does no checking; the distance test below then picks
        // the cells from this square.
        for (int r = std::max(1, pr - span); r <= std::min(cells.height, pr + span); ++r) {
            for (int c = std::max(1, pc - span); c <= std::min(cells.width, pc + span); ++c) {
                if (std::hypot((c - 1) * 10 + 5 - p.x, (r - 1) * 10 + 5 - p.y) <= COVER_REACH) {
                    nearRoute[cellIndex(r, c)] = 1;
                }
            }
        }
    }
    // The bounds leave out the outer ring. Using flags means a wall cell near many route points
    // still counts once.
    for (int r = 2; r < cells.height; ++r) {
        for (int c = 2; c < cells.width; ++c) {
            if (cells.at(r, c) == 'x' && nearRoute[cellIndex(r, c)]) {
                ++m.coverCells;
            }
        }
    }
    for (const world::PropPlan& p : plan.props) {
        int r = static_cast<int>(p.y / 10) + 1;
        int c = static_cast<int>(p.x / 10) + 1;
        bool stopsShells = p.kind != world::PropKind::healthKit;
        if (stopsShells && r >= 1 && c >= 1 && r <= cells.height && c <= cells.width &&
            nearRoute[cellIndex(r, c)]) {
            m.coverCells += p.kind == world::PropKind::bigTree ? 4 : 1;
        }
    }
    m.coverPerCell = m.routeLength > 0 ? m.coverCells / (m.routeLength / 10) : 0;

    int sampled = 0, open = 0;
    for (std::size_t i = 0; i < route.size(); i += SHOT_STRIDE) {
        const world::PlanPoint& p = route[i];
        ++sampled;
        for (const world::EnemyPlan& e : plan.enemies) {
            const world::PlanPoint& s = e.locs.front();
            if (std::abs(p.x - s.x) <= SCREEN_X && std::abs(p.y - s.y) <= SCREEN_Y &&
                map.lineClear(s.x, s.y, p.x, p.y)) {
                ++open;
                // One watcher is enough: a point counts as open once however many enemies see it,
                // which keeps exposure at 1 or below.
                break;
            }
        }
    }
    m.exposure = sampled ? static_cast<double>(open) / sampled : 0;

    for (const world::EnemyPlan& e : plan.enemies) {
        if (!route.empty() && ricochetLane(map, plan, route, e.locs.front())) {
            ++m.ricochetLanes;
        }
    }

    const world::PlanPoint& start = plan.players.front();
    // Same order as plan.enemies, because the kit loop below pairs the two by index.
    std::vector<double> enemyDrive;
    for (const world::EnemyPlan& e : plan.enemies) {
        enemyDrive.push_back(reach.driveTo(e.locs.front().x, e.locs.front().y));
    }
    for (const world::PropPlan& p : plan.props) {
        if (p.kind == world::PropKind::barrel) {
            BarrelUse b{{p.x, p.y}, 1e9, 0, std::hypot(p.x - start.x, p.y - start.y)};
            for (const world::EnemyPlan& e : plan.enemies) {
                double d = std::hypot(e.locs.front().x - p.x, e.locs.front().y - p.y);
                b.nearestEnemy = std::min(b.nearestEnemy, d);
                b.inBlast += d <= BARREL_BLAST ? 1 : 0;
            }
            m.barrels.push_back(b);
        } else if (p.kind == world::PropKind::healthKit) {
            KitUse k{{p.x, p.y}, reach.driveTo(p.x, p.y), 0, 0};
            for (std::size_t i = 0; i < plan.enemies.size(); ++i) {
                // An unreachable kit keeps both counts at 0. An enemy at exactly the kit's
                // distance is not beyond it.
                if (k.drive >= 0 && enemyDrive[i] > k.drive) {
                    ++k.enemiesBeyond;
                    k.heavyBeyond += heavy(plan.enemies[i].tankType) ? 1 : 0;
                }
            }
            m.kits.push_back(k);
        }
    }
    // With threat 8, one crossing, two lanes and exposure 0.3 this is 8 × 1.15 × 1.2 × 0.8, about
    // 8.83. The 0.5 keeps an exposure of 0 from cancelling the threat; a fully open route scores
    // three times as much.
    m.difficulty = m.threat * (1 + 0.15 * m.crossings) * (1 + 0.1 * m.ricochetLanes) * (0.5 + m.exposure);
    return m;
}

std::vector<std::string> intentFailures(const LevelMetrics& m) {
    std::vector<std::string> out;
    auto at = [](const world::PlanPoint& p) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) about "(" + std::string.
        std::string text = "(";
        text += std::to_string(static_cast<int>(p.x));
        text += ", ";
        text += std::to_string(static_cast<int>(p.y));
        text += ")";
        return text;
    };
    for (const BarrelUse& b : m.barrels) {
        if (b.inBlast == 0) {
            out.push_back("barrel at " + at(b.at) + " has no enemy within its blast");
        }
        // The 20 px on top of the blast radius is a margin: a barrel exactly 75 px from the start
        // still fails.
        if (b.toStart <= BARREL_BLAST + 20) {
            out.push_back("barrel at " + at(b.at) + " can catch the player at the start");
        }
    }
    for (const KitUse& k : m.kits) {
        // Doubling avoids an integer division that would round the half down: of 3 heavy tanks, 1
        // beyond gives 2 >= 3 and fails, 2 give 4 >= 3 and pass.
        bool early = m.heavy > 0 ? 2 * k.heavyBeyond >= m.heavy : 2 * k.enemiesBeyond >= m.enemies;
        // Tested before early, because an unreachable kit has zero counts and would otherwise be
        // blamed for its position.
        if (k.drive < 0) {
            out.push_back("health kit at " + at(k.at) + " cannot be reached");
        } else if (!early) {
            out.push_back("health kit at " + at(k.at) + " lies beyond most of the hard fighting");
        }
    }
    return out;
}

}  // namespace level_checker
