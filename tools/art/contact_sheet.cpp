// Review sheet: every image of the manifest at 1x and its _2x twin, side by side on a
// neutral grey, labelled with its file name, written as one PNG.
//
//   contact_sheet --manifest M --assets DIR --out sheet.png [--only SUB1,SUB2,...] [--zoom N]
//
// --only keeps the images whose names contain any of the comma-separated parts; --zoom
// enlarges every pixel N times (nearest neighbour) for a close look at the small images.

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "asset_check/manifest.h"
#include "fonts.h"

namespace {

// Loads any image SDL_image reads as a premultiplied Cairo surface; nullptr if unreadable.
cairo_surface_t* loadImage(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) {
        std::fprintf(stderr, "ERROR: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // Converting to one known 32-bit layout lets the loop below read whole words whatever the
    // file's own format was. The result is a new surface, so raw can go at once.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (argb == nullptr) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    unsigned char* dst = cairo_image_surface_get_data(out);
    int dstStride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < argb->h; ++y) {
        // Row addresses are computed in bytes from pitch and stride before the cast, because
        // either may include padding beyond w * 4.
        auto* s =
            reinterpret_cast<const uint32_t*>(static_cast<unsigned char*>(argb->pixels) + y * argb->pitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dstStride);
        for (int x = 0; x < argb->w; ++x) {
            uint32_t v = s[x], a = v >> 24;
            // SDL delivers straight alpha while Cairo expects colour already multiplied by it.
            // Adding 127 rounds to nearest: channel 3 at alpha 128 gives (384 + 127) / 255 = 2,
            // where plain division would give 1.
            auto pm = [&](int shift) { return (((v >> shift) & 0xFF) * a + 127) / 255; };
            d[x] = (a << 24) | (pm(16) << 16) | (pm(8) << 8) | pm(0);
        }
    }
    // The pixels were written behind Cairo's back, so it must be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(out);
    SDL_FreeSurface(argb);
    return out;
}

// Case-sensitive substring match against each comma-separated part; an empty filter accepts every
// file. Empty parts are skipped, since find would match them in any name: "tank,,crate" tests just
// "tank" and "crate".
bool selected(const std::string& file, const std::string& only) {
    if (only.empty()) return true;
    size_t start = 0;
    while (start <= only.size()) {
        size_t comma = only.find(',', start);
        std::string part = only.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty() && file.find(part) != std::string::npos) return true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

// One image pair placed on the sheet. The surfaces are plain pointers without a destructor; main
// destroys them after drawing the cell.
struct Cell {
    std::string label;
    cairo_surface_t* one;
    cairo_surface_t* two;
    int w, h;  // cell size on the sheet
};

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, assetDir, outPath, only;
    int zoom = 1;
    // Arguments are read as key and value pairs, so a last key without a value is ignored and an
    // unknown key is skipped with its value. Zoom is held to 1..8, and text that is not a number
    // becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest")
            manifestPath = argv[i + 1];
        else if (key == "--assets")
            assetDir = argv[i + 1];
        else if (key == "--out")
            outPath = argv[i + 1];
        else if (key == "--only")
            only = argv[i + 1];
        else if (key == "--zoom")
            zoom = std::clamp(std::atoi(argv[i + 1]), 1, 8);
    }
    if (manifestPath.empty() || assetDir.empty() || outPath.empty()) {
        std::fprintf(stderr,
                     "usage: contact_sheet --manifest M --assets DIR --out FILE [--only S] [--zoom N]\n");
        return 2;
    }
    auto rows = assets::readManifest(manifestPath);
    if (!rows) return 1;
    const int pad = 8, labelH = 14, maxWidth = 2400;
    std::vector<Cell> cells;
    bool ok = true;
    for (const auto& row : *rows) {
        if (!row.isImage() || !selected(row.file, only)) continue;
        cairo_surface_t* one = loadImage(assetDir + "/" + row.file);
        cairo_surface_t* two = loadImage(assetDir + "/" + assets::twinName(row.file));
        // A missing half drops the pair and makes the exit code 1, but the sheet is still made
        // from the rest. Whichever half did load is released here because no cell will own it.
        if (one == nullptr || two == nullptr) {
            ok = false;
            if (one) cairo_surface_destroy(one);
            if (two) cairo_surface_destroy(two);
            continue;
        }
        int w1 = cairo_image_surface_get_width(one) * zoom, h1 = cairo_image_surface_get_height(one) * zoom;
        int w2 = cairo_image_surface_get_width(two) * zoom, h2 = cairo_image_surface_get_height(two) * zoom;
        // At least 120 wide to leave room for the label. A 32 x 32 image with a 64 x 64 twin at
        // zoom 1 needs 32 + 8 + 64 = 104, so it gets 120, and its height is 64 + 14 = 78.
        int w = std::max(w1 + pad + w2, 120), h = std::max(h1, h2) + labelH;
        cells.push_back({row.file, one, two, w, h});
    }
    // Shelf layout, rows left to right.
    int x = pad, y = pad, shelf = 0, sheetW = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& c : cells) {
        // Starts a new shelf when the cell and its right margin would pass maxWidth: at x = 2200 a
        // width of 192 still fits, 193 wraps. The x > pad test keeps an oversized cell from
        // wrapping off a shelf that is still empty.
        if (x + c.w + pad > maxWidth && x > pad) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        at.emplace_back(x, y);
        x += c.w + pad;
        shelf = std::max(shelf, c.h);
        // x already includes the gap after the cell, which serves as the sheet's right margin.
        sheetW = std::max(sheetW, x);
    }
    int sheetH = y + shelf + pad;
    // With no cells sheetW stays 0, so the size is raised to 1 to keep the surface usable.
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(sheetW, 1), std::max(sheetH, 1));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    FcInit();
    art::fonts::select(cr, art::fonts::kCaption, 11);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        // at was filled in the same order as cells, so one index serves both.
        auto [cx, cy] = at[i];
        int w1 = cairo_image_surface_get_width(c.one) * zoom;
        for (int k = 0; k < 2; ++k) {
            cairo_surface_t* img = k == 0 ? c.one : c.two;
            // Save and restore confine the offset and zoom to this image; the label below is
            // placed in unscaled sheet pixels.
            cairo_save(cr);
            cairo_translate(cr, cx + (k == 0 ? 0 : w1 + pad), cy);
            cairo_scale(cr, zoom, zoom);
            cairo_set_source_surface(cr, img, 0, 0);
            // The filter belongs to the source pattern, so it has to be set again after every
            // cairo_set_source_surface.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
        // The text baseline sits 3 pixels above the cell's bottom edge, inside the strip that
        // labelH reserved.
        cairo_move_to(cr, cx, cy + c.h - 3);
        cairo_show_text(cr, c.label.c_str());
        cairo_surface_destroy(c.one);
        cairo_surface_destroy(c.two);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, outPath.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ERROR: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("contact_sheet: %zu images on %s (%d x %d)\n", cells.size(), outPath.c_str(), sheetW, sheetH);
    // Returns 1 if any pair failed to load, even though the sheet was written.
    return ok ? 0 : 1;
}
