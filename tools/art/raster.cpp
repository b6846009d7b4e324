/*
 * Works directly on the memory of cairo image surfaces to fill, blur and grain them. A pixel is a
 * 32-bit word with alpha in the top byte and colours already multiplied by it, so no colour may
 * exceed alpha. Pixel access sits between a flush and a mark-dirty call, which keeps cairo's own
 * drawing in step with it. softShape joins the two ways of drawing: cairo draws a shape,
 * blurSurface softens it, and the result serves as a mask.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art {

void shadePixels(Canvas& canvas, const std::function<Color(double x, double y)>& shader, int samples) {
    cairo_surface_t* s = canvas.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const int w = canvas.pixelWidth(), h = canvas.pixelHeight();
    const double inv = 1.0 / canvas.scale();
    const int n = std::clamp(samples, 1, 4);
    for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < w; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of an n by n grid in the pixel. At scale 2 with n
                    // = 2, pixel 0 is sampled at 0.125 and 0.375.
                    Color c = shader((px + (sx + 0.5) / n) * inv, (py + (sy + 0.5) / n) * inv);
                    // Weighting by alpha keeps clear samples from tinting the average and gives
                    // the premultiplied form at once. One opaque red sample and three clear ones
                    // make alpha and red 64 each.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            double k = 1.0 / (n * n);
            auto byte = [](double v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            row[px] = (byte(a * k) << 24) | (byte(r * k) << 16) | (byte(g * k) << 8) | byte(b * k);
        }
    }
    cairo_surface_mark_dirty(s);
}

namespace {

// One horizontal or vertical box pass over the four premultiplied channels.
void boxPass(uint32_t* px, int w, int h, int stridePx, int r, bool horizontal) {
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<uint32_t> line(len);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uint32_t& {
            return horizontal ? px[l * stridePx + i] : px[i * stridePx + l];
        };
        // The sums need the old values after at(i) has been overwritten, so they read from this
        // copy.
        for (int i = 0; i < len; ++i) line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels beyond the edge count as clear while the divisor stays the same, so shapes
            // fade towards the border.
            if (i < 0 || i >= len) return;
            uint32_t v = line[i];
            for (int c = 0; c < 4; ++c) sum[c] += sign * static_cast<int>((v >> (8 * c)) & 0xFF);
        };
        // Fills the window for pixel 0. After that each step drops one pixel and adds one, so the
        // cost does not grow with r.
        for (int i = -r; i <= r; ++i) add(i, 1);
        const int span = 2 * r + 1;
        for (int i = 0; i < len; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                // Adding half the span rounds to the nearest value: with r = 1, a sum of 200 gives
                // 67, not 66.
                out |= static_cast<uint32_t>((sum[c] + span / 2) / span) << (8 * c);
            }
            at(i) = out;
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radius) {
    cairo_surface_flush(surface);
    // Splits the radius over the three passes: 3 gives 1.73, rounded to 2. Anything below about
    // 0.87 rounds to 0 and leaves the surface as it was.
    int r = std::max(0, static_cast<int>(std::lround(radius / std::sqrt(3.0))));
    if (r == 0) return;
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stridePx = cairo_image_surface_get_stride(surface) / 4;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, w, h, stridePx, r, true);
        boxPass(px, w, h, stridePx, r, false);
    }
    cairo_surface_mark_dirty(surface);
}

void softShape(Canvas& canvas, const std::function<void(cairo_t*)>& shape, double dx, double dy,
               double radius, const Color& color) {
    cairo_surface_t* tmp =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.pixelWidth(), canvas.pixelHeight());
    cairo_t* t = cairo_create(tmp);
    // The same scale as the canvas lets shape use content coordinates here too.
    cairo_scale(t, canvas.scale(), canvas.scale());
    cairo_set_source_rgba(t, 0, 0, 0, 1);
    shape(t);
    cairo_destroy(t);
    blurSurface(tmp, radius * canvas.scale());
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // The mask already has device size, so the canvas transform must not scale it again. That is
    // why dx and dy are multiplied by the scale by hand.
    cairo_identity_matrix(cr);
    setColor(cr, color);
    cairo_mask_surface(cr, tmp, dx * canvas.scale(), dy * canvas.scale());
    cairo_restore(cr);
    cairo_surface_destroy(tmp);
}

}  // namespace art

#include "noise.h"

namespace art {

void addGrain(Canvas& canvas, double amount, uint32_t seed) {
    cairo_surface_t* s = canvas.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const double inv = 1.0 / canvas.scale();
    for (int py = 0; py < canvas.pixelHeight(); ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < canvas.pixelWidth(); ++px) {
            double n = noise::value((px + 0.5) * inv * 1.5, (py + 0.5) * inv * 1.5, seed) - 0.5;
            // n lies within half a unit of zero, so k stays within amount of 1.
            double k = 1 + 2 * amount * n;
            uint32_t v = row[px];
            uint32_t a = v >> 24;
            auto ch = [&](int shift) {
                double c = ((v >> shift) & 0xFF) * k;
                // Brightening must not lift a colour above its alpha. With k = 1.05, 200 becomes
                // 210, but 204 if that is the alpha.
                return static_cast<uint32_t>(std::clamp(c, 0.0, static_cast<double>(a)));
            };
            row[px] = (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace art
