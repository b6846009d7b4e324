/*
 * Wraps one Cairo image surface with a context whose units are content pixels, and writes it as
 * PNG or JPEG. The constructor sizes the surface in device pixels, drawing goes through the
 * context, and each save flushes first.
 */
#include "canvas.h"

#include <SDL_image.h>

#include <cstdio>

namespace art {

// Initialisers run in the header's declaration order, so surface_ must stay declared before cr_. A
// 100 x 50 canvas at scale 2 gets 200 x 100 pixels.
Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      cr_(cairo_create(surface_)) {
    cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::savePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ERROR: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool Canvas::saveJpg(const std::string& path, int quality) const {
    cairo_surface_flush(surface_);
    // Cairo's ARGB32 is native-endian 0xAARRGGBB, which is SDL's ARGB8888; JPEG drops the alpha.
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(surface_), pixelWidth(), pixelHeight(), 32,
        cairo_image_surface_get_stride(surface_), SDL_PIXELFORMAT_ARGB8888);
    if (sdl == nullptr) {
        std::fprintf(stderr, "ERROR: cannot wrap %s for JPEG: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SaveJPG(sdl, path.c_str(), quality);
    // Frees only the SDL wrapper; the pixels stay owned by surface_.
    SDL_FreeSurface(sdl);
    if (rc != 0) {
        std::fprintf(stderr, "ERROR: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace art
