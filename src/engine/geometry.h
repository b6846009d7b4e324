#pragma once
// Small value types shared by the whole engine: points, colours, rectangles.

#include <cstdint>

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

}  // namespace engine
