#pragma once

#include <cairo.h>

#include <algorithm>

namespace art {

/// A colour with components 0..1 (not premultiplied).
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

/// Builds a colour from 0..255 components.
constexpr Color rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

/// Linear blend: t = 0 gives `from`, t = 1 gives `to`.
inline Color mix(const Color& from, const Color& to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

/// Scales the brightness by `k` (k < 1 darkens, k > 1 lightens), clamped to 0..1.
inline Color shade(const Color& c, double k) {
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0), c.a};
}

/// The same colour with another opacity.
inline Color withAlpha(const Color& c, double a) {
    return {c.r, c.g, c.b, a};
}

inline void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

inline void addStop(cairo_pattern_t* p, double offset, const Color& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

}  // namespace art
