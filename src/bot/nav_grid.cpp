#include "bot/nav_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bot {

NavGrid::NavGrid(float levelWidth, float levelHeight)
    : cols_(static_cast<int>(levelWidth / NAV_STEP) + 1),
      rows_(static_cast<int>(levelHeight / NAV_STEP) + 1),
      cost_(static_cast<std::size_t>(cols_ + 2) * static_cast<std::size_t>(rows_ + 2), 0.0f) {
    for (int r = 0; r < rows_; ++r) std::fill_n(cost_.begin() + bordered(r * cols_), cols_, 1.0f);
}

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

/// Where lattice point (`c`, `r`) sits in the bordered costs of a grid `cols` points wide.
int borderedAt(int cols, int c, int r) {
    return (r + 1) * (cols + 2) + c + 1;
}

/// Calls `fn(at, p)` for each lattice point `p` in the box, `at` its place in the bordered costs.
template <typename Fn>
void forPointsIn(int cols, int rows, float left, float top, float right, float bottom, Fn fn) {
    const int c0 = std::max(0, static_cast<int>(std::ceil(left / NAV_STEP)));
    const int c1 = std::min(cols - 1, static_cast<int>(std::floor(right / NAV_STEP)));
    const int r0 = std::max(0, static_cast<int>(std::ceil(top / NAV_STEP)));
    const int r1 = std::min(rows - 1, static_cast<int>(std::floor(bottom / NAV_STEP)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            fn(borderedAt(cols, c, r),
               Vec{static_cast<float>(c * NAV_STEP), static_cast<float>(r * NAV_STEP)});
}

/// Calls `fn(first, last)` with the places in the bordered costs of the points of each lattice row, left to
/// right, closer than `reach` to `centre` (by `length`, as each point would be tested alone). Along a row the
/// distance only grows away from the centre's column, so the points within reach are one run found by
/// halving.
template <typename Fn>
void forRowsInDisc(int cols, int rows, Vec centre, float reach, Fn fn) {
    const int c0 = std::max(0, static_cast<int>(std::ceil((centre.x - reach) / NAV_STEP)));
    const int c1 = std::min(cols - 1, static_cast<int>(std::floor((centre.x + reach) / NAV_STEP)));
    const int r0 = std::max(0, static_cast<int>(std::ceil((centre.y - reach) / NAV_STEP)));
    const int r1 = std::min(rows - 1, static_cast<int>(std::floor((centre.y + reach) / NAV_STEP)));
    if (c0 > c1) return;
    const auto x = [](int c) { return static_cast<float>(c * NAV_STEP); };
    // The last column at or left of the centre (c0 - 1 when there is none).
    int mid = c0 - 1;
    while (mid < c1 && x(mid + 1) <= centre.x) ++mid;
    for (int r = r0; r <= r1; ++r) {
        const float y = static_cast<float>(r * NAV_STEP);
        const auto within = [&](int c) { return length(Vec{x(c), y} - centre) < reach; };
        // Left of the centre: the first column within reach; right of it: the first one beyond.
        int lo = c0, hi = mid + 1;
        while (lo < hi) {
            const int m = lo + (hi - lo) / 2;
            if (within(m))
                hi = m;
            else
                lo = m + 1;
        }
        const int first = lo;
        lo = mid + 1, hi = c1 + 1;
        while (lo < hi) {
            const int m = lo + (hi - lo) / 2;
            if (within(m))
                lo = m + 1;
            else
                hi = m;
        }
        const int last = lo - 1;
        if (first <= last) fn(borderedAt(cols, first, r), borderedAt(cols, last, r));
    }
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
                box.bottom + margin - 0.01f, [&](int at, Vec) { cost_[static_cast<std::size_t>(at)] = 0; });
}

void NavGrid::blockDisc(Vec centre, float radius) {
    const float reach = radius + TANK_CLEARANCE;
    forRowsInDisc(cols_, rows_, centre, reach, [&](int first, int last) {
        std::fill(cost_.begin() + first, cost_.begin() + last + 1, 0.0f);
    });
}

void NavGrid::copyDisc(const NavGrid& from, Vec centre, float radius) {
    const float reach = radius + TANK_CLEARANCE;
    forRowsInDisc(cols_, rows_, centre, reach, [&](int first, int last) {
        std::copy(from.cost_.begin() + first, from.cost_.begin() + last + 1, cost_.begin() + first);
    });
    cheapest_ = from.cheapest_;
    dearest_ = from.dearest_;
}

void NavGrid::surchargeBox(const Box& box, float reach, float extra) {
    forPointsIn(cols_, rows_, box.left - reach, box.top - reach, box.right + reach, box.bottom + reach,
                [&](int at, Vec p) {
                    float& c = cost_[static_cast<std::size_t>(at)];
                    if (c > 0 && boxDistance(box, p) < reach) noteCost(c += extra);
                });
}

void NavGrid::surchargeDisc(Vec centre, float reach, float extra) {
    forRowsInDisc(cols_, rows_, centre, reach, [&](int first, int last) {
        for (float* c = cost_.data() + first; c <= cost_.data() + last; ++c)
            if (*c > 0) noteCost(*c += extra);
    });
}

namespace {

// A step costs half its length times the costs at its two ends.
constexpr float STRAIGHT_HALF_STEP = 1.0f * NAV_STEP * 0.5f;
constexpr float DIAGONAL_HALF_STEP = 1.41421356f * NAV_STEP * 0.5f;

}  // namespace

DriveField::DriveField(const NavGrid& grid, Vec start) : DriveField(grid, start, nullptr) {}

DriveField::DriveField(const NavGrid& grid, Vec start, DriveSearchMemory& memory)
    : DriveField(grid, start, &memory) {}

DriveField::DriveField(const NavGrid& grid, Vec start, DriveSearchMemory* memory)
    : grid_(grid),
      own_(memory ? nullptr : std::make_unique<DriveSearchMemory>()),
      memory_(memory ? *memory : *own_),
      width_(grid.cols_ + 2) {
    const int cols = grid.cols_, rows = grid.rows_;
    const std::size_t size = grid.cost_.size();
    dist_.assign(size, -1.0f);
    // A point's parent is written when it is first reached, and only read after.
    parent_.resize(size);
    for (auto& bucket : open_) bucket.clear();
    // Start from the nearest free point: the tank may stand a little inside a surcharge or a margin.
    int source = grid.nodeAt(start);
    if (!grid.isFree(source)) {
        float best = 1e9f;
        const int sc = source % cols, sr = source / cols;
        for (int r = std::max(0, sr - 4); r <= std::min(rows - 1, sr + 4); ++r)
            for (int c = std::max(0, sc - 4); c <= std::min(cols - 1, sc + 4); ++c) {
                const int n = r * cols + c;
                const float d = length(grid.pointOf(n) - start);
                if (grid.isFree(n) && d < best) {
                    best = d;
                    source = n;
                }
            }
        if (!grid.isFree(source)) return;
    }
    // The cheapest step is 2 × STRAIGHT_HALF_STEP × cheapest (5 px at cost 1): buckets of the power of
    // two at or below 4/5 of it (4 px) stay narrower than a step after rounding.
    perBucket_ = std::exp2(-std::floor(std::log2(0.8f * 2 * STRAIGHT_HALF_STEP * grid.cheapest_)));
    // A step spans fewer buckets than the slots, so a bucket's slot is free again before it is reused.
    const float dearestStep = 2 * DIAGONAL_HALF_STEP * grid.dearest_;
    open_.resize(std::bit_ceil(static_cast<std::size_t>(dearestStep * perBucket_) + 3));
    const int first = grid.bordered(source);
    dist_[static_cast<std::size_t>(first)] = 0;
    parent_[static_cast<std::size_t>(first)] = -1;
    open_[0].push_back(first);
    lastBucket_ = 0;
}

float DriveField::costTo(int node) const {
    const int p = grid_.bordered(node);
    settle(p);
    return dist_[static_cast<std::size_t>(p)];
}

float DriveField::costBelow(int node, float limit) const {
    const int p = grid_.bordered(node);
    if (!(grid_.cost_[static_cast<std::size_t>(p)] > 0)) return -1;
    for (;;) {
        const float d = dist_[static_cast<std::size_t>(p)];
        if (d >= 0 && bucketOf(d) <= nextBucket_) return d < limit ? d : -1;
        // A point not final yet lies in a bucket above the next one to expand (the buckets are a power of
        // two wide, so their bounds are exact).
        if (nextBucket_ > lastBucket_ || static_cast<float>(nextBucket_ + 1) / perBucket_ >= limit) return -1;
        expandBucket(nextBucket_++);
    }
}

void DriveField::settle(int p) const {
    // Blocked points are never reached; a point's cost is final once the buckets below its own are
    // expanded.
    if (!(grid_.cost_[static_cast<std::size_t>(p)] > 0)) return;
    const auto final = [&] {
        const float d = dist_[static_cast<std::size_t>(p)];
        return d >= 0 && bucketOf(d) <= nextBucket_;
    };
    while (!final() && nextBucket_ <= lastBucket_) expandBucket(nextBucket_++);
}

void DriveField::expandBucket(long bucket) const {
    const int width = width_;
    const float* cost = grid_.cost_.data();
    float* dist = dist_.data();
    std::int32_t* parent = parent_.data();
    std::vector<std::int32_t>* slots = open_.data();
    const std::size_t slotMask = open_.size() - 1;
    const float perBucket = perBucket_;
    long lastBucket = lastBucket_;
    // Steps from this bucket end in later ones, so its list does not grow while it is walked.
    std::vector<std::int32_t>& open = slots[static_cast<std::size_t>(bucket) & slotMask];
    for (const std::int32_t n : open) {
        const float d = dist[n];
        // A point is listed once in each bucket its cost has fallen into: expand it in the last one,
        // at its final cost.
        if (static_cast<long>(d * perBucket) != bucket) continue;
        const float here = cost[n];
        const auto step = [&](int m, float there, float halfStep) {
            const float nd = d + halfStep * (here + there);
            float& old = dist[m];
            if (old < 0 || nd < old) {
                const long b = static_cast<long>(nd * perBucket);
                if (old < 0 || static_cast<long>(old * perBucket) != b) {
                    slots[static_cast<std::size_t>(b) & slotMask].push_back(m);
                    lastBucket = std::max(lastBucket, b);
                }
                old = nd;
                parent[m] = n;
            } else if (nd == old) {
                // A tie: the step from the point that comes first by (cost, index) keeps it.
                const float other = dist[parent[m]];
                if (d < other || (d == other && n < parent[m])) parent[m] = n;
            }
        };
        // Straight steps, then diagonals, which also need both points beside them free.
        const float right = cost[n + 1], left = cost[n - 1], below = cost[n + width], above = cost[n - width];
        if (right > 0) step(n + 1, right, STRAIGHT_HALF_STEP);
        if (left > 0) step(n - 1, left, STRAIGHT_HALF_STEP);
        if (below > 0) step(n + width, below, STRAIGHT_HALF_STEP);
        if (above > 0) step(n - width, above, STRAIGHT_HALF_STEP);
        if (right > 0 && below > 0 && cost[n + width + 1] > 0)
            step(n + width + 1, cost[n + width + 1], DIAGONAL_HALF_STEP);
        if (right > 0 && above > 0 && cost[n - width + 1] > 0)
            step(n - width + 1, cost[n - width + 1], DIAGONAL_HALF_STEP);
        if (left > 0 && below > 0 && cost[n + width - 1] > 0)
            step(n + width - 1, cost[n + width - 1], DIAGONAL_HALF_STEP);
        if (left > 0 && above > 0 && cost[n - width - 1] > 0)
            step(n - width - 1, cost[n - width - 1], DIAGONAL_HALF_STEP);
    }
    open.clear();
    lastBucket_ = lastBucket;
}

std::vector<Vec> DriveField::routeTo(int node) const {
    std::vector<Vec> route;
    if (costTo(node) < 0) return route;
    for (int p = grid_.bordered(node); p >= 0; p = parent_[static_cast<std::size_t>(p)])
        route.push_back(grid_.pointOf(unbordered(p)));
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace bot
