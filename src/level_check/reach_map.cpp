/*
 * Floods a lattice of tank positions breadth first from the start, in the constructor, and keeps
 * the step count of those reached. The queries only read that table, so they hold for the map as
 * it was at construction, while canFireAt also asks the map for clear lines. The lattice extends
 * beyond the arena's edges, which is how a drive out through the door shows up: as reached
 * positions outside.
 */
#include "level_check/reach_map.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace level_checker {

namespace {

/// Half the side of the square that stands for a heavy tank's body when driving about.
constexpr double TANK_HALF = 15;
/// A firing position lies within this distance of the enemy along each axis, so both are on one screen.
constexpr double FIRE_RANGE_X = 220;
constexpr double FIRE_RANGE_Y = 140;

// Read in pairs, these are the four straight neighbours. There are no diagonal moves, so a
// distance is the sum of the horizontal and vertical driving.
constexpr int DX[] = {1, -1, 0, 0};
constexpr int DY[] = {0, 0, 1, -1};

}  // namespace

ReachMap::ReachMap(const ArenaMap& map, world::PlanPoint start) : map_(map) {
    // Staying 4 steps, 20 px, within the margin keeps the tank's 15 px half side inside the mapped
    // area. Were the margin 60 and the width 600, x would run from -8 to 128, that is from -40 to
    // 640 px.
    minX_ = -ArenaMap::MARGIN / STEP + 4;
    cols_ = (map.width() + ArenaMap::MARGIN) / STEP - 4 - minX_ + 1;
    minY_ = minX_;
    rows_ = (map.height() + ArenaMap::MARGIN) / STEP - 4 - minY_ + 1;
    steps_.assign(static_cast<std::size_t>(cols_) * rows_, -1);
    int sx = static_cast<int>(std::lround(start.x / STEP));
    int sy = static_cast<int>(std::lround(start.y / STEP));
    // With no room at the start the table stays at -1 throughout, and the queries answer false, an
    // empty route or -1.
    if (!inside(sx, sy) || !free(sx, sy)) {
        return;
    }
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    steps_[index(sx, sy)] = 0;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        ++count_;
        for (int k = 0; k < 4; ++k) {
            int nx = x + DX[k];
            int ny = y + DY[k];
            // The inside test must come first, as index is valid only there. A position is marked
            // when it is queued, not when it is taken out, so it enters the queue once and count_
            // counts it once.
            if (inside(nx, ny) && steps_[index(nx, ny)] < 0 && free(nx, ny)) {
                steps_[index(nx, ny)] = steps_[index(x, y)] + 1;
                queue.push_back({nx, ny});
            }
        }
    }
}

// Only standing squares are tested. Two neighbouring ones, 5 px apart, together cover all the
// ground the body sweeps between them, so the move needs no test of its own.
bool ReachMap::free(int x, int y) const {
    double px = x * STEP;
    double py = y * STEP;
    return map_.boxFree(px - TANK_HALF, py - TANK_HALF, px + TANK_HALF, py + TANK_HALF);
}

// Judged by the tank's centre; a centre exactly on the edge still counts as inside.
bool ReachMap::outside(int x, int y) const {
    double px = x * STEP;
    double py = y * STEP;
    return px < 0 || py < 0 || px > map_.width() || py > map_.height();
}

bool ReachMap::leavesArena() const {
    for (int y = minY_; y < minY_ + rows_; ++y) {
        for (int x = minX_; x < minX_ + cols_; ++x) {
            if (reached(x, y) && outside(x, y)) {
                return true;
            }
        }
    }
    return false;
}

bool ReachMap::canFireAt(world::PlanPoint target) const {
    // Rounding inwards keeps the positions within range: for a target at x 303 they run from 17 to
    // 104, 85 to 520 px.
    int x0 = static_cast<int>(std::ceil((target.x - FIRE_RANGE_X) / STEP));
    int x1 = static_cast<int>(std::floor((target.x + FIRE_RANGE_X) / STEP));
    int y0 = static_cast<int>(std::ceil((target.y - FIRE_RANGE_Y) / STEP));
    int y1 = static_cast<int>(std::floor((target.y + FIRE_RANGE_Y) / STEP));
    std::vector<std::pair<double, std::pair<int, int>>> candidates;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // The range may reach beyond the lattice; reached answers false there.
            if (reached(x, y) && !outside(x, y) && x > 0 && y > 0) {
                candidates.push_back({std::hypot(x * STEP - target.x, y * STEP - target.y), {x, y}});
            }
        }
    }
    // Trying the nearest spots first affects only how soon a clear line is found, not the answer.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [distance, spot] : candidates) {
        if (map_.lineClear(spot.first * STEP, spot.second * STEP, target.x, target.y)) {
            return true;
        }
    }
    return false;
}

std::vector<world::PlanPoint> ReachMap::routeToDoor() const {
    int bx = 0, by = 0, best = -1;
    for (int y = minY_; y < minY_ + rows_; ++y) {
        for (int x = minX_; x < minX_ + cols_; ++x) {
            int s = reached(x, y) && outside(x, y) ? steps_[index(x, y)] : -1;
            if (s >= 0 && (best < 0 || s < best)) {
                best = s;
                bx = x;
                by = y;
            }
        }
    }
    if (best < 0) {
        return {};
    }
    // Walk back downhill in driving distance to the start.
    std::vector<world::PlanPoint> route{{static_cast<float>(bx * STEP), static_cast<float>(by * STEP)}};
    // A position n steps away was entered from a neighbour n - 1 steps away, so each pass finds
    // one and the walk ends at the start. An exit 5 steps away gives 6 points.
    while (steps_[index(bx, by)] > 0) {
        for (int k = 0; k < 4; ++k) {
            int nx = bx + DX[k];
            int ny = by + DY[k];
            if (reached(nx, ny) && steps_[index(nx, ny)] == steps_[index(bx, by)] - 1) {
                bx = nx;
                by = ny;
                // Without this the loop would go on from the new position and could skip points of
                // the route.
                break;
            }
        }
        route.push_back({static_cast<float>(bx * STEP), static_cast<float>(by * STEP)});
    }
    std::reverse(route.begin(), route.end());
    return route;
}

double ReachMap::driveTo(double x, double y) const {
    constexpr int LOOK = 4;  // lattice steps, 20 px
    int cx = static_cast<int>(std::lround(x / STEP));
    int cy = static_cast<int>(std::lround(y / STEP));
    double best = -1;
    double bestGap = 1e9;
    for (int ny = cy - LOOK; ny <= cy + LOOK; ++ny) {
        for (int nx = cx - LOOK; nx <= cx + LOOK; ++nx) {
            if (!reached(nx, ny)) {
                continue;
            }
            double gap = std::hypot(nx * STEP - x, ny * STEP - y);
            if (gap < bestGap) {
                bestGap = gap;
                // The position nearest the point decides, not the shortest total. For (52, 50) and
                // a position at (50, 50) 30 steps away, the result is 150 + 2 = 152.
                best = steps_[index(nx, ny)] * STEP + gap;
            }
        }
    }
    return best;
}

}  // namespace level_checker
