#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <utility>

#include "canvas.h"
#include "color.h"

/// Path and drawing helpers shared by every image, so that outlines, bevels and buttons
/// look the same everywhere.
namespace art {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// A star with `points` tips, the first pointing up (rotated by `turn` radians).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
void circle(cairo_t* cr, double cx, double cy, double r);

/// Fills the current path with `fill` and strokes it in ink of `width` content pixels; clears the path.
void fillInk(cairo_t* cr, const Color& fill, double width = 1.0);
/// Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
void fillVertical(cairo_t* cr, double y0, const Color& top, double y1, const Color& bottom,
                  bool preserve = false);

/// Strength of a button's pressed state: the face sinks by its depth and darkens.
enum class Press { Up, Down };

/// The one button body of the game: a rounded plate in `face` colour with a dark lip under
/// it that shows its depth, a lit top rim and an ink outline. Pressed, the plate sinks onto
/// its lip, darkens and shows an inner shadow under its top edge. `content` draws the icon or
/// caption and receives the vertical shift that the press applies.
void buttonBody(Canvas& canvas, double x, double y, double w, double h, double radius, const Color& face,
                Press press, const std::function<void(cairo_t*, double shift)>& content = {});

/// Depth of a button's lip for its height, in content pixels.
double buttonDepth(double h);

/// Draws `text` in gold with a dark outline and a soft shadow, centred on (cx, cy).
void goldText(Canvas& canvas, const char* fontPattern, double size, const char* text, double cx, double cy);

}  // namespace art
