#pragma once

#include <cairo.h>

#include <functional>

#include "canvas.h"
#include "color.h"

/// Pixel-level helpers for what vector paths cannot do well: textures and soft blur.
namespace art {

/// Fills every pixel of the canvas from `shader`, called with content-pixel coordinates of
/// the sample point (so 1x and 2x images show the same texture). `samples` per axis (1..4)
/// anti-alias sharp features. Replaces what was on the canvas.
void shadePixels(Canvas& canvas, const std::function<Color(double x, double y)>& shader, int samples = 1);

/// Blurs an ARGB32 image surface in place with three box passes (close to a Gaussian);
/// `radius` in device pixels.
void blurSurface(cairo_surface_t* surface, double radius);

/// Paints `color` through a blurred copy of the shape that `shape` fills, moved by (dx, dy)
/// content pixels, with blur radius `radius` in content pixels: soft shadows and glows.
void softShape(Canvas& canvas, const std::function<void(cairo_t*)>& shape, double dx, double dy,
               double radius, const Color& color);

}  // namespace art

namespace art {

/// Multiplies every pixel's colour by a fine noise of strength `amount` (0.05 = +-5 %),
/// sampled in content pixels: a film grain that keeps flat gradients from banding.
void addGrain(Canvas& canvas, double amount, uint32_t seed);

}  // namespace art
