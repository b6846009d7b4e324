#pragma once
// A 2D affine transform (window pixels from an object's local frame), composed down the display tree.

#include <cmath>
#include <numbers>

#include "engine/display_object.h"
#include "engine/geometry.h"

namespace engine {

/// Maps (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

    /// This transform applied after `inner` (inner first).
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }

    /// An object's local frame in its parent's: scale, then rotate clockwise (y down), then move.
    static Affine local(const DisplayObject& o) {
        if (o.rotation == 0) return {o.xScale, 0, 0, o.yScale, o.x, o.y};
        const double rad = o.rotation * std::numbers::pi / 180.0;
        const auto cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
        return {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
    }
};

/// An axis-aligned box in window pixels: min and max corners.
struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox intersect(const PixelBox& o) const {
        return {std::fmax(x0, o.x0), std::fmax(y0, o.y0), std::fmin(x1, o.x1), std::fmin(y1, o.y1)};
    }
};

/// Window-pixel bounds of a local rectangle under `m`.
inline PixelBox transformedBounds(const Affine& m, const Rect& r) {
    const Point p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}), m.apply({r.x, r.y + r.height}),
                        m.apply({r.x + r.width, r.y + r.height})};
    PixelBox box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Point& q : p) {
        box.x0 = std::fmin(box.x0, q.x);
        box.y0 = std::fmin(box.y0, q.y);
        box.x1 = std::fmax(box.x1, q.x);
        box.y1 = std::fmax(box.y1, q.y);
    }
    return box;
}

}  // namespace engine
