// The greyscale sheet of the enemy kinds and the player's two shell looks, at 1x (top row) and 2x
// (bottom row), left to right: light sentry, light patroller, heavy sentry, heavy patroller, the
// heavy sentry after its first hit, the fresh shell, the ricocheted one. Prints how far apart each
// pair lies (mean absolute greyscale difference), which tests/tools/marks_sheet_test.cpp holds to.
//
//   marks_sheet --assets DIR --out sheet.png [--zoom N]

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/marks_sheet/sheet.h"

namespace {

void paste(SDL_Surface* sheet, const marks_sheet::Grey& g, int left, int top, int zoom) {
    for (int y = 0; y < g.h * zoom; ++y) {
        auto* row = static_cast<Uint8*>(sheet->pixels) + (top + y) * sheet->pitch;
        for (int x = 0; x < g.w * zoom; ++x) {
            const auto v = static_cast<Uint8>(std::clamp(g.luma[(y / zoom) * g.w + x / zoom], 0.0, 255.0));
            Uint8* p = row + (left + x) * 3;
            p[0] = p[1] = p[2] = v;
        }
    }
}

void printPairs(const std::vector<marks_sheet::Look>& looks, const std::vector<marks_sheet::Grey>& greys,
                int scale) {
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j)
            if ((looks[i].tankType == 0) == (looks[j].tankType == 0))
                std::printf("marks_sheet: %dx %s / %s: %.1f\n", scale, looks[i].name.c_str(),
                            looks[j].name.c_str(), marks_sheet::meanAbsDifference(greys[i], greys[j]));
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out;
    int zoom = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--assets")
            assets = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--zoom")
            zoom = std::clamp(std::atoi(argv[i + 1]), 1, 8);
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: marks_sheet --assets DIR --out FILE [--zoom N]\n");
        return 2;
    }
    std::vector<marks_sheet::Look> looks = marks_sheet::enemyLooks();
    looks.push_back(marks_sheet::hitHeavyLook());
    for (const auto& shell : marks_sheet::shellLooks()) looks.push_back(shell);

    const int pad = 6 * zoom;
    std::vector<std::vector<marks_sheet::Grey>> rows;
    int sheetW = 0, sheetH = pad;
    for (int scale : {1, 2}) {
        std::vector<marks_sheet::Grey> row;
        int w = pad, h = 0;
        for (const auto& look : looks) {
            auto grey = marks_sheet::draw(assets, look, scale);
            if (!grey) return 1;
            w += grey->w * zoom + pad;
            h = std::max(h, grey->h * zoom);
            row.push_back(std::move(*grey));
        }
        printPairs(looks, row, scale);
        sheetW = std::max(sheetW, w);
        sheetH += h + pad;
        rows.push_back(std::move(row));
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 24, SDL_PIXELFORMAT_RGB24);
    if (!sheet) return 1;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 128, 128, 128));
    int top = pad;
    for (const auto& row : rows) {
        int left = pad, h = 0;
        for (const auto& grey : row) {
            paste(sheet, grey, left, top, zoom);
            left += grey.w * zoom + pad;
            h = std::max(h, grey.h * zoom);
        }
        top += h + pad;
    }
    const bool saved = IMG_SavePNG(sheet, out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    if (!saved) {
        std::fprintf(stderr, "ERROR: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("marks_sheet: %s (%d x %d)\n", out.c_str(), sheetW, sheetH);
    return 0;
}
