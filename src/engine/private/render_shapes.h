#pragma once
// Triangulates the display tree's shapes (rectangles, rounded rectangles, their outlines, circles)
// into window-pixel vertices for SDL_RenderGeometry.

#include <SDL.h>

#include <vector>

#include "engine/geometry.h"
#include "engine/render_transform.h"

namespace engine {

/// Vertices and triangle indices of one or more shapes; reused from frame to frame.
struct ShapeBuffer {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool opaque = true;                  ///< every vertex so far has alpha 255
    std::vector<Point> path, innerPath;  // scratch outlines
    void clear() {
        opaque = true;
        vertices.clear();
        indices.clear();
    }
};

/// A filled box (local units) with corners rounded by `radius` (0 for square corners), mapped by `m`.
void addRoundedRect(ShapeBuffer& out, const Affine& m, const Rect& box, float radius, SDL_Color color);
/// An outline of `strokeWidth` local units centred on the edge of the same box.
void addRoundedRectOutline(ShapeBuffer& out, const Affine& m, const Rect& box, float radius,
                           float strokeWidth, SDL_Color color);
/// A quarter disc in window pixels: centre `centre`, `radius` pixels, in the quadrant whose
/// directions are (`dx`, 0) and (0, `dy`) with dx, dy = ±1.
void addQuarterDisc(ShapeBuffer& out, Point centre, float radius, float dx, float dy, SDL_Color color);
/// A filled circle of `radius` local units around `centre`.
void addCircle(ShapeBuffer& out, const Affine& m, Point centre, float radius, SDL_Color color);

}  // namespace engine
