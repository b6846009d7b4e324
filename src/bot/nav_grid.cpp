/*
 * Keeps one step cost per lattice point in a flat, row-by-row array and finds the cheapest drives
 * over it. A grid starts open at cost 1; blocking sets points to 0 and surcharges raise those
 * still above 0, so the two can come in either order. A DriveField then spreads out from one start
 * with a priority queue, leaving in each reached point its cost and its predecessor, from which
 * routes are read back.
 */
#include "bot/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace bot {

// The extra column and row put points on both edges: a width of 480 gives 97 columns, at 0 to 480.
NavGrid::NavGrid(float levelWidth, float levelHeight)
    : cols_(static_cast<int>(levelWidth / NAV_STEP) + 1),
      rows_(static_cast<int>(levelHeight / NAV_STEP) + 1),
      cost_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 1.0f) {}

// Rounds to the nearest column and row, so x = 12 falls to column 2 (x = 10). The point returned
// may be blocked.
int NavGrid::nodeAt(Vec p) const {
    const int c = std::clamp(static_cast<int>(std::lround(p.x / NAV_STEP)), 0, cols_ - 1);
    const int r = std::clamp(static_cast<int>(std::lround(p.y / NAV_STEP)), 0, rows_ - 1);
    return r * cols_ + c;
}

Vec NavGrid::pointOf(int node) const {
    return {static_cast<float>((node % cols_) * NAV_STEP), static_cast<float>((node / cols_) * NAV_STEP)};
}

namespace {

// Calls `fn` for the points inside the rectangle, edges included. Rounding inward and cutting to
// the lattice leaves an empty range when no point lies inside.
template <typename Fn>
void forPointsIn(int cols, int rows, float left, float top, float right, float bottom, Fn fn) {
    const int c0 = std::max(0, static_cast<int>(std::ceil(left / NAV_STEP)));
    const int c1 = std::min(cols - 1, static_cast<int>(std::floor(right / NAV_STEP)));
    const int r0 = std::max(0, static_cast<int>(std::ceil(top / NAV_STEP)));
    const int r1 = std::min(rows - 1, static_cast<int>(std::floor(bottom / NAV_STEP)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            fn(r * cols + c, Vec{static_cast<float>(c * NAV_STEP), static_cast<float>(r * NAV_STEP)});
}

// Zero inside the box; past a corner it is the straight distance to that corner.
float boxDistance(const Box& b, Vec p) {
    const float dx = std::max({b.left - p.x, 0.0f, p.x - b.right});
    const float dy = std::max({b.top - p.y, 0.0f, p.y - b.bottom});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void NavGrid::blockBox(const Box& box, float margin) {
    // Open bounds: a tank's square exactly touching a wall still fits.
    forPointsIn(cols_, rows_, box.left - margin + 0.01f, box.top - margin + 0.01f, box.right + margin - 0.01f,
                box.bottom + margin - 0.01f,
                [&](int node, Vec) { cost_[static_cast<std::size_t>(node)] = 0; });
}

void NavGrid::blockDisc(Vec centre, float radius) {
    const float reach = radius + TANK_CLEARANCE;
    forPointsIn(cols_, rows_, centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach,
                [&](int node, Vec p) {
                    if (length(p - centre) < reach) cost_[static_cast<std::size_t>(node)] = 0;
                });
}

void NavGrid::surchargeBox(const Box& box, float reach, float extra) {
    forPointsIn(cols_, rows_, box.left - reach, box.top - reach, box.right + reach, box.bottom + reach,
                [&](int node, Vec p) {
                    // Blocked points must be skipped: adding to their 0 would make them free.
                    // Overlapping surcharges add up.
                    float& c = cost_[static_cast<std::size_t>(node)];
                    if (c > 0 && boxDistance(box, p) < reach) c += extra;
                });
}

void NavGrid::surchargeDisc(Vec centre, float reach, float extra) {
    forPointsIn(cols_, rows_, centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach,
                [&](int node, Vec p) {
                    float& c = cost_[static_cast<std::size_t>(node)];
                    if (c > 0 && length(p - centre) < reach) c += extra;
                });
}

// Holds a reference to `grid`, which must outlive the field. Costs stay at -1 for points that are
// not reached.
DriveField::DriveField(const NavGrid& grid, Vec start)
    : grid_(grid), dist_(grid.cost_.size(), -1.0f), parent_(grid.cost_.size(), -1) {
    const int cols = grid.cols_, rows = grid.rows_;
    // Start from the nearest free point: the tank may stand a little inside a surcharge or a margin.
    int source = grid.nodeAt(start);
    if (!grid.isFree(source)) {
        float best = 1e9f;
        const int sc = source % cols, sr = source / cols;
        for (int r = std::max(0, sr - 4); r <= std::min(rows - 1, sr + 4); ++r)
            for (int c = std::max(0, sc - 4); c <= std::min(cols - 1, sc + 4); ++c) {
                const int n = r * cols + c;
                // Measured from the true start, not from its rounded lattice point; the search
                // covers four steps (20 pixels) each way.
                const float d = length(grid.pointOf(n) - start);
                if (grid.isFree(n) && d < best) {
                    best = d;
                    source = n;
                }
            }
        // With nothing free nearby, every point stays unreachable.
        if (!grid.isFree(source)) return;
    }
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist_[static_cast<std::size_t>(source)] = 0;
    open.push({0.0f, source});
    static constexpr int DC[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int DR[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const auto [d, n] = open.top();
        open.pop();
        // A point is queued again whenever a cheaper way to it turns up; the older, dearer entries
        // are dropped here.
        if (d > dist_[static_cast<std::size_t>(n)]) continue;
        const int c = n % cols, r = n / cols;
        for (int k = 0; k < 8; ++k) {
            const int nc = c + DC[k], nr = r + DR[k];
            if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
            const int m = nr * cols + nc;
            if (!grid.isFree(m)) continue;
            // A diagonal step needs both points beside it free, or the hull would clip the corner
            // between them.
            if (k >= 4 && (!grid.isFree(r * cols + nc) || !grid.isFree(nr * cols + c))) continue;
            const float stepLen = (k >= 4 ? 1.41421356f : 1.0f) * NAV_STEP;
            // Each step is charged at the mean cost of its two ends: a straight step from cost 1
            // to cost 3 counts 5 × 2 = 10.
            const float nd =
                d + stepLen * 0.5f *
                        (grid.cost_[static_cast<std::size_t>(n)] + grid.cost_[static_cast<std::size_t>(m)]);
            float& old = dist_[static_cast<std::size_t>(m)];
            if (old < 0 || nd < old) {
                old = nd;
                parent_[static_cast<std::size_t>(m)] = n;
                open.push({nd, m});
            }
        }
    }
}

// Walks the predecessors back to the source, whose own is -1, then reverses. The first point is
// the lattice point the search began at, not the exact start.
std::vector<Vec> DriveField::routeTo(int node) const {
    std::vector<Vec> route;
    if (dist_[static_cast<std::size_t>(node)] < 0) return route;
    for (int n = node; n >= 0; n = parent_[static_cast<std::size_t>(n)]) route.push_back(grid_.pointOf(n));
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace bot
