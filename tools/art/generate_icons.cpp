// Draws the application icon into an XDG icon theme tree: PNGs at the sizes desktops ask for and
// a scalable SVG.
//
//   generate_icons --out DIR --name NAME
//
// writes DIR/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/NAME.png and
// DIR/hicolor/scalable/apps/NAME.svg.

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app_icon.h"

namespace {

namespace fs = std::filesystem;

// Checks the drawing and the finished surface; prints one line naming the file on failure.
bool finish(cairo_t* cr, cairo_surface_t* surface, const fs::path& path) {
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (status == CAIRO_STATUS_SUCCESS && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ERROR: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

fs::path appsDir(const fs::path& out, const std::string& sizeName) {
    fs::path dir = out / "hicolor" / sizeName / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, name;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out")
            outDir = argv[i + 1];
        else if (key == "--name")
            name = argv[i + 1];
    }
    if (outDir.empty() || name.empty()) {
        std::fprintf(stderr, "usage: generate_icons --out DIR --name NAME\n");
        return 2;
    }

    bool ok = true;
    for (int size : {32, 48, 64, 128, 256}) {
        const fs::path path =
            appsDir(outDir, std::to_string(size) + "x" + std::to_string(size)) / (name + ".png");
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        art::drawAppIcon(cr, size);
        ok &= finish(cr, surface, path);
    }
    const fs::path svg = appsDir(outDir, "scalable") / (name + ".svg");
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), 256, 256);
    // Icon themes size SVGs in pixels.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    art::drawAppIcon(cr, 256);
    ok &= finish(cr, surface, svg);
    return ok ? 0 : 1;
}
