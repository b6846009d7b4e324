#pragma once
// Small value types shared by the whole engine (points, colours, rectangles) and the game's angle
// convention: headings in degrees clockwise from up.

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

/// A point or vector in content pixels (x right, y down).
struct Point {
    float x = 0;
    float y = 0;
};

/// An axis-aligned rectangle in content pixels: left, top, width, height.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

/// Colour as red, green, blue, opacity, each 0..255.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

/// Content area of the game, in content pixels (landscape).
inline constexpr float CONTENT_WIDTH = 480.0f;
inline constexpr float CONTENT_HEIGHT = 320.0f;

/// Heading of a vector in degrees, −180 … 180: (0, −1) is 0, (1, 0) is 90, (0, 1) is 180.
inline double relAngleFromDelta(double dx, double dy) {
    return std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
}

/// Heading from the first point to the second.
inline double relAngle(double x1, double y1, double x2, double y2) {
    return relAngleFromDelta(x2 - x1, y2 - y1);
}

/// Signed turn from heading `from` to heading `to` the shorter way round, −180 … 180 degrees.
inline double shortestTurn(double from, double to) {
    double d = std::fmod(to - from, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

/// Distance between anything with x and y members (display objects, points).
template <typename A, typename B>
double absDistance(const A& a, const B& b) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace engine
