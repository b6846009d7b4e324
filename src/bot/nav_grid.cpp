#include "bot/nav_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace bot {

NavGrid::NavGrid(float levelWidth, float levelHeight)
    : cols_(static_cast<int>(levelWidth / NAV_STEP) + 1),
      rows_(static_cast<int>(levelHeight / NAV_STEP) + 1),
      cost_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 1.0f) {}

int NavGrid::nodeAt(Vec p) const {
    const int c = std::clamp(static_cast<int>(std::lround(p.x / NAV_STEP)), 0, cols_ - 1);
    const int r = std::clamp(static_cast<int>(std::lround(p.y / NAV_STEP)), 0, rows_ - 1);
    return r * cols_ + c;
}

Vec NavGrid::pointOf(int node) const {
    return {static_cast<float>((node % cols_) * NAV_STEP), static_cast<float>((node / cols_) * NAV_STEP)};
}

namespace {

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

float boxDistance(const Box& b, Vec p) {
    const float dx = std::max({b.left - p.x, 0.0f, p.x - b.right});
    const float dy = std::max({b.top - p.y, 0.0f, p.y - b.bottom});
    return std::sqrt(dx * dx + dy * dy);
}

/// Smallest-first queue of keys that never fall below the last one taken (a radix heap): Dijkstra only
/// ever adds keys beyond the one it is expanding, and this spares the binary heap's sifting.
class MonotoneQueue {
  public:
    bool empty() const { return size_ == 0; }
    void push(std::uint64_t key) {
        buckets_[bucketOf(key)].push_back(key);
        ++size_;
    }
    std::uint64_t pop() {
        if (buckets_[0].empty()) {
            std::size_t i = 1;
            while (buckets_[i].empty()) ++i;
            last_ = *std::min_element(buckets_[i].begin(), buckets_[i].end());
            for (const std::uint64_t key : buckets_[i]) buckets_[bucketOf(key)].push_back(key);
            buckets_[i].clear();
        }
        const std::uint64_t key = buckets_[0].back();
        buckets_[0].pop_back();
        --size_;
        return key;
    }

  private:
    /// Keys equal to the last one taken sit in bucket 0, the others by their highest bit that differs.
    std::size_t bucketOf(std::uint64_t key) const {
        return key == last_ ? 0 : static_cast<std::size_t>(std::bit_width(key ^ last_));
    }
    std::array<std::vector<std::uint64_t>, 65> buckets_;
    std::uint64_t last_ = 0;
    std::size_t size_ = 0;
};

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
                const float d = length(grid.pointOf(n) - start);
                if (grid.isFree(n) && d < best) {
                    best = d;
                    source = n;
                }
            }
        if (!grid.isFree(source)) return;
    }
    // The search runs on a copy of the costs with a blocked border, so that no step needs a bounds check,
    // and keys each open point by its distance's bits above its index: distances are never negative, so
    // the keys order exactly as (distance, point) pairs would, and ties go to the lower point as before.
    const int width = cols + 2;
    const auto padded = [width, cols](int node) { return (node / cols + 1) * width + node % cols + 1; };
    std::vector<float> cost(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows + 2), 0.0f);
    for (int r = 0; r < rows; ++r)
        std::copy_n(grid.cost_.begin() + static_cast<std::ptrdiff_t>(r) * cols, cols,
                    cost.begin() + static_cast<std::ptrdiff_t>(r + 1) * width + 1);
    std::vector<float> dist(cost.size(), -1.0f);
    std::vector<std::int32_t> parent(cost.size(), -1);
    const auto key = [](float d, int p) {
        std::uint32_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return static_cast<std::uint64_t>(bits) << 32 | static_cast<std::uint32_t>(p);
    };
    MonotoneQueue open;
    const int first = padded(source);
    dist[static_cast<std::size_t>(first)] = 0;
    open.push(key(0.0f, first));
    // Straight steps first, then diagonals; a diagonal also needs both points beside it free.
    const int offset[8] = {1, -1, width, -width, width + 1, -width + 1, width - 1, -width - 1};
    const int besideA[8] = {0, 0, 0, 0, 1, 1, -1, -1};
    const int besideB[8] = {0, 0, 0, 0, width, -width, width, -width};
    static constexpr float HALF_STEP[8] = {1.0f * NAV_STEP * 0.5f,        1.0f * NAV_STEP * 0.5f,
                                           1.0f * NAV_STEP * 0.5f,        1.0f * NAV_STEP * 0.5f,
                                           1.41421356f * NAV_STEP * 0.5f, 1.41421356f * NAV_STEP * 0.5f,
                                           1.41421356f * NAV_STEP * 0.5f, 1.41421356f * NAV_STEP * 0.5f};
    while (!open.empty()) {
        const std::uint64_t top = open.pop();
        const int n = static_cast<int>(top & 0xffffffffu);
        const std::uint32_t bits = static_cast<std::uint32_t>(top >> 32);
        float d;
        std::memcpy(&d, &bits, sizeof d);
        if (d > dist[static_cast<std::size_t>(n)]) continue;
        const float here = cost[static_cast<std::size_t>(n)];
        for (int k = 0; k < 8; ++k) {
            const int m = n + offset[k];
            const float there = cost[static_cast<std::size_t>(m)];
            if (!(there > 0)) continue;
            if (k >= 4 && (!(cost[static_cast<std::size_t>(n + besideA[k])] > 0) ||
                           !(cost[static_cast<std::size_t>(n + besideB[k])] > 0)))
                continue;
            const float nd = d + HALF_STEP[k] * (here + there);
            float& old = dist[static_cast<std::size_t>(m)];
            if (old < 0 || nd < old) {
                old = nd;
                parent[static_cast<std::size_t>(m)] = n;
                open.push(key(nd, m));
            }
        }
    }
    const auto unpadded = [width, cols](int p) { return (p / width - 1) * cols + p % width - 1; };
    for (int node = 0; node < cols * rows; ++node) {
        const int p = padded(node);
        dist_[static_cast<std::size_t>(node)] = dist[static_cast<std::size_t>(p)];
        const int from = parent[static_cast<std::size_t>(p)];
        parent_[static_cast<std::size_t>(node)] = from < 0 ? -1 : unpadded(from);
    }
}

std::vector<Vec> DriveField::routeTo(int node) const {
    std::vector<Vec> route;
    if (dist_[static_cast<std::size_t>(node)] < 0) return route;
    for (int n = node; n >= 0; n = parent_[static_cast<std::size_t>(n)]) route.push_back(grid_.pointOf(n));
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace bot
