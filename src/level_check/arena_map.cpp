/*
 * Rasterises a level's wall cells and props into two byte grids, one for tanks and one for shells,
 * and answers free-space questions from them. The constructor does all the painting and then
 * builds a table of sums over the tank grid; the queries only read. Box queries use the sums,
 * circle queries the tank grid and line queries the shell grid. Callers use arena coordinates,
 * which are shifted by the margin to reach the grids.
 */
#include "level_check/arena_map.h"

#include <algorithm>
#include <cmath>

#include "levels/grid_text.h"

namespace level_checker {

ArenaMap::ArenaMap(const levels::LevelDesc& desc, const world::LevelPlan& plan)
    : width_(static_cast<int>(plan.levelWidth)), height_(static_cast<int>(plan.levelHeight)) {
    mapWidth_ = width_ + 2 * MARGIN;
    mapHeight_ = height_ + 2 * MARGIN;
    tankBlock_.assign(static_cast<std::size_t>(mapWidth_) * mapHeight_, 0);
    shellBlock_.assign(tankBlock_.size(), 0);
    const levels::GridCells& cells = desc.cells;
    for (int r = 1; r <= cells.height; ++r) {
        for (int c = 1; c <= cells.width; ++c) {
            if (cells.at(r, c) == 'x') {
                // Cells count from 1 and are 10 pixels wide: row 1, column 3 covers x from 20 to
                // 30 and y from 0 to 10.
                paintRect((c - 1) * 10, (r - 1) * 10, c * 10, r * 10, true);
            }
        }
    }
    for (const world::PropPlan& p : plan.props) {
        switch (p.kind) {
            case world::PropKind::tree:
                paintCircle(p.x, p.y, 11, true);
                break;
            case world::PropKind::bigTree:
                paintCircle(p.x, p.y, 17, true);
                break;
            case world::PropKind::rock:
                paintCircle(p.x, p.y, 12, true);
                break;
            case world::PropKind::barrel:
                paintCircle(p.x, p.y, 10, true);
                break;
            case world::PropKind::crate:
                paintRect(p.x - 8, p.y - 8, p.x + 8, p.y + 8, true);
                break;
            case world::PropKind::healthKit:
                break;
        }
    }
    // Built after the last shape is painted, because boxFree() looks only at these sums. The extra
    // first row and column stay zero, so the sums at the left and top edges need no special case.
    sums_.assign(static_cast<std::size_t>(mapWidth_ + 1) * (mapHeight_ + 1), 0);
    for (int y = 0; y < mapHeight_; ++y) {
        for (int x = 0; x < mapWidth_; ++x) {
            std::size_t at = static_cast<std::size_t>(y + 1) * (mapWidth_ + 1) + (x + 1);
            // The sum to the left and the sum above both contain the area up and to the left, so
            // that area is taken off once.
            sums_[at] = tankBlock_[static_cast<std::size_t>(y) * mapWidth_ + x] + sums_[at - 1] +
                        sums_[at - (mapWidth_ + 1)] - sums_[at - (mapWidth_ + 1) - 1];
        }
    }
}

bool ArenaMap::inMap(int x, int y) const {
    return x >= -MARGIN && y >= -MARGIN && x < width_ + MARGIN && y < height_ + MARGIN;
}

// The corner (-60, -60) maps to 0. Callers check inMap() first, as a position outside would give a
// wrong or invalid index.
std::size_t ArenaMap::index(int x, int y) const {
    return static_cast<std::size_t>(y + MARGIN) * mapWidth_ + (x + MARGIN);
}

void ArenaMap::paintRect(double left, double top, double right, double bottom, bool stopsShells) {
    // A pixel belongs to a shape when its centre lies inside it.
    for (int y = static_cast<int>(std::ceil(top - 0.5)); y + 0.5 < bottom; ++y) {
        // For left 20 and right 30 this starts at ceil(19.5) = 20 and ends with 29, so
        // neighbouring cells share no pixel column.
        for (int x = static_cast<int>(std::ceil(left - 0.5)); x + 0.5 < right; ++x) {
            if (inMap(x, y)) {
                tankBlock_[index(x, y)] = 1;
                // Or-ing keeps the mark of an earlier shape that overlaps this one.
                shellBlock_[index(x, y)] |= stopsShells ? 1 : 0;
            }
        }
    }
}

void ArenaMap::paintCircle(double cx, double cy, double r, bool stopsShells) {
    for (int y = static_cast<int>(std::floor(cy - r)); y <= cy + r; ++y) {
        for (int x = static_cast<int>(std::floor(cx - r)); x <= cx + r; ++x) {
            double dx = x + 0.5 - cx;
            double dy = y + 0.5 - cy;
            if (dx * dx + dy * dy < r * r && inMap(x, y)) {
                tankBlock_[index(x, y)] = 1;
                shellBlock_[index(x, y)] |= stopsShells ? 1 : 0;
            }
        }
    }
}

// Everything outside the map counts as free.
bool ArenaMap::tankBlocked(int x, int y) const {
    return inMap(x, y) && tankBlock_[index(x, y)] != 0;
}

bool ArenaMap::boxFree(double left, double top, double right, double bottom) const {
    // Rounds as paintRect() does, so a box that only touches a wall's edge is free. Left 12.4 and
    // right 20 give grid columns 72 up to but not including 80. Clamping drops whatever part of
    // the box lies outside the map.
    int x0 = std::clamp(static_cast<int>(std::ceil(left - 0.5)) + MARGIN, 0, mapWidth_);
    int y0 = std::clamp(static_cast<int>(std::ceil(top - 0.5)) + MARGIN, 0, mapHeight_);
    int x1 = std::clamp(static_cast<int>(std::ceil(right - 0.5)) + MARGIN, 0, mapWidth_);
    int y1 = std::clamp(static_cast<int>(std::ceil(bottom - 0.5)) + MARGIN, 0, mapHeight_);
    // A box that holds no pixel centre, or lies wholly outside the map, blocks nothing.
    if (x1 <= x0 || y1 <= y0) {
        return true;
    }
    auto s = [this](int x, int y) { return sums_[static_cast<std::size_t>(y) * (mapWidth_ + 1) + x]; };
    return s(x1, y1) - s(x0, y1) - s(x1, y0) + s(x0, y0) == 0;
}

bool ArenaMap::lineClear(double x0, double y0, double x1, double y1) const {
    double length = std::hypot(x1 - x0, y1 - y0);
    // Samples lie less than half a pixel apart: a length of 10 gives 21 steps of about 0.48. The
    // added 1 also keeps a segment of zero length from dividing by zero.
    int steps = static_cast<int>(std::ceil(length * 2)) + 1;
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        int x = static_cast<int>(std::floor(x0 + (x1 - x0) * t));
        int y = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
        if (inMap(x, y) && shellBlock_[index(x, y)] != 0) {
            return false;
        }
    }
    return true;
}

// Tests the same pixels that paintCircle() would paint for this circle, and stops at the first
// blocked one.
bool ArenaMap::circleFree(double cx, double cy, double r) const {
    for (int y = static_cast<int>(std::floor(cy - r)); y <= cy + r; ++y) {
        for (int x = static_cast<int>(std::floor(cx - r)); x <= cx + r; ++x) {
            double dx = x + 0.5 - cx;
            double dy = y + 0.5 - cy;
            if (dx * dx + dy * dy < r * r && tankBlocked(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace level_checker
