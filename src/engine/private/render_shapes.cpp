/*
 * Turns boxes, outlines and circles into triangles that pile up in one ShapeBuffer, so that many
 * shapes can go out as a single batch. An outline is first laid out in the buffer's scratch path,
 * then mapped by the transform and appended as vertices, then joined by indices. Each shape
 * overwrites the scratch paths, while vertices and indices stay until the caller clears the
 * buffer.
 */
#include "engine/private/render_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Window pixels per local unit (geometric mean of the two axes), for choosing curve smoothness.
float pixelScale(const Affine& m) {
    // The determinant is the factor by which areas grow, so its root is a length factor: a = 2 and
    // d = 8 without rotation give 4. The absolute value keeps mirrored transforms valid.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Segments for an arc of `radians` at `pixels` radius: about one segment per 3 pixels of arc.
int arcSegments(float pixels, float radians, int minimum) {
    // A quarter arc of 12 pixels radius is 18.8 pixels long and gets 7 segments; a full circle of
    // 100 pixels radius would need 210 and is held to 64.
    const int n = static_cast<int>(std::ceil(pixels * radians / 3.0f));
    return std::clamp(n, minimum, 64);
}

int cornerSegments(const Affine& m, float radius) {
    return radius > 0 ? arcSegments(radius * pixelScale(m), PI / 2, 2) : 0;
}

// Outline of a rounded box, clockwise from the top-left arc: `perCorner` + 1 points per corner
// (a single point when the radius is 0, so rings of equal corner counts pair up).
void roundedPath(std::vector<Point>& path, const Rect& box, float radius, int perCorner) {
    path.clear();
    // Limiting the radius to half the shorter side keeps neighbouring arcs from crossing: a 40 by
    // 20 box with radius 15 gets 10. The box's sizes must not be negative, or the bounds of the
    // clamp would be reversed.
    const float r = std::clamp(radius, 0.0f, std::min(box.width, box.height) / 2);
    const float x0 = box.x + r, y0 = box.y + r, x1 = box.x + box.width - r, y1 = box.y + box.height - r;
    const Point centres[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = PI + corner * PI / 2;  // the top-left arc starts pointing left
        for (int i = 0; i <= perCorner; ++i) {
            // With y pointing down, a growing angle runs clockwise. The test on `perCorner` avoids
            // a division by zero for square corners.
            const float t = start + (perCorner ? PI / 2 * i / perCorner : 0);
            path.push_back({centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)});
        }
    }
}

// Appends the points of `path` mapped by `m`; returns the index of the first.
int appendPoints(ShapeBuffer& out, const Affine& m, const std::vector<Point>& path, SDL_Color color) {
    // Indices count from the start of the shared buffer, so the base is taken before this shape's
    // points are added.
    const int base = static_cast<int>(out.vertices.size());
    for (const Point& p : path) {
        const Point q = m.apply(p);
        out.vertices.push_back({{q.x, q.y}, color, {0, 0}});
    }
    // One translucent vertex makes the whole batch need blending, and only clear() sets the flag
    // back.
    if (color.a != 255) out.opaque = false;
    return base;
}

// A fan from `centre` over the closed `path`.
void addFan(ShapeBuffer& out, const Affine& m, Point centre, const std::vector<Point>& path,
            SDL_Color color) {
    // The fan fills the path properly because the outlines passed in are convex and `centre` lies
    // inside them.
    const Point c = m.apply(centre);
    const int hub = static_cast<int>(out.vertices.size());
    out.vertices.push_back({{c.x, c.y}, color, {0, 0}});
    const int base = appendPoints(out, m, path, color);
    const int n = static_cast<int>(path.size());
    for (int i = 0; i < n; ++i) {
        out.indices.push_back(hub);
        out.indices.push_back(base + i);
        // The modulo joins the last point to the first, closing the path.
        out.indices.push_back(base + (i + 1) % n);
    }
}

}  // namespace

void addRoundedRect(ShapeBuffer& out, const Affine& m, const Rect& box, float radius, SDL_Color color) {
    if (box.width <= 0 || box.height <= 0) return;
    roundedPath(out.path, box, radius, cornerSegments(m, radius));
    if (radius <= 0) {
        // Two triangles are enough for a plain box.
        const int base = appendPoints(out, m, out.path, color);
        // The four points run top-left, top-right, bottom-right, bottom-left, and the two
        // triangles share the diagonal from 0 to 2.
        for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
        return;
    }
    addFan(out, m, {box.x + box.width / 2, box.y + box.height / 2}, out.path, color);
}

void addRoundedRectOutline(ShapeBuffer& out, const Affine& m, const Rect& box, float radius,
                           float strokeWidth, SDL_Color color) {
    if (strokeWidth <= 0 || box.width < 0 || box.height < 0) return;
    const float h = strokeWidth / 2;
    const Rect outerBox{box.x - h, box.y - h, box.width + strokeWidth, box.height + strokeWidth};
    const Rect innerBox{box.x + h, box.y + h, std::max(0.0f, box.width - strokeWidth),
                        std::max(0.0f, box.height - strokeWidth)};
    // The outer radius grows by half the stroke and the inner one shrinks by it, so the stroke
    // keeps its width around a corner. Both rings use the outer ring's segment count: even when
    // the inner radius falls to 0, its points coincide but still pair up one to one.
    const float outerRadius = radius > 0 ? radius + h : 0;
    const int perCorner = cornerSegments(m, outerRadius);
    roundedPath(out.path, outerBox, outerRadius, perCorner);
    roundedPath(out.innerPath, innerBox, std::max(0.0f, radius - h), perCorner);
    const int outer = appendPoints(out, m, out.path, color);
    const int inner = appendPoints(out, m, out.innerPath, color);
    const int n = static_cast<int>(out.path.size());
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Each step around the rings is a four-sided piece between points i and j, split into two
        // triangles.
        for (int k : {outer + i, outer + j, inner + j, outer + i, inner + j, inner + i})
            out.indices.push_back(k);
    }
}

void addQuarterDisc(ShapeBuffer& out, Point centre, float radius, float dx, float dy, SDL_Color color) {
    if (radius <= 0) return;
    // The radius is in window pixels already, so no transform scale enters here.
    const int n = arcSegments(radius, PI / 2, 2);
    out.path.clear();
    for (int i = 0; i <= n; ++i) {
        const float t = PI / 2 * i / n;
        out.path.push_back({centre.x + dx * radius * std::cos(t), centre.y + dy * radius * std::sin(t)});
    }
    const int hub = static_cast<int>(out.vertices.size());
    out.vertices.push_back({{centre.x, centre.y}, color, {0, 0}});
    const int base = appendPoints(out, Affine{}, out.path, color);
    for (int i = 0; i < n; ++i) {
        out.indices.push_back(hub);
        out.indices.push_back(base + i);
        // This fan stays open: n segments have n + 1 points, so i + 1 needs no wrap.
        out.indices.push_back(base + i + 1);
    }
}

void addCircle(ShapeBuffer& out, const Affine& m, Point centre, float radius, SDL_Color color) {
    if (radius <= 0) return;
    const int n = arcSegments(radius * pixelScale(m), 2 * PI, 12);
    out.path.clear();
    // The point at the full turn is left out, since it would repeat the first one; addFan closes
    // the circle.
    for (int i = 0; i < n; ++i) {
        const float t = 2 * PI * i / n;
        out.path.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    addFan(out, m, centre, out.path, color);
}

}  // namespace engine
