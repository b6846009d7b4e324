#pragma once

#include <cairo.h>

#include <string>

namespace art {

/// An ARGB drawing surface for one image at one pixel ratio. Drawing code works in content
/// pixels: the Cairo context is pre-scaled, so the same code draws the 1x and the 2x image.
class Canvas {
  public:
    /// `width` x `height` in content pixels (> 0); `scale` is 1 or 2 (pixels per content pixel).
    Canvas(int width, int height, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    int pixelWidth() const { return width_ * scale_; }
    int pixelHeight() const { return height_ * scale_; }

    /// Writes the surface as PNG (with alpha). Returns false and prints one line on failure.
    bool savePng(const std::string& path) const;
    /// Writes the surface as an opaque JPEG of the given quality (1..100).
    bool saveJpg(const std::string& path, int quality) const;

  private:
    int width_, height_, scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace art
