#pragma once

// Helpers for the asset tests: the manifest rows and the generated images as RGBA pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace asset_test {

inline const std::string kAssetDir = DUNEBOLT_TEST_ASSET_DIR;
inline const std::string kManifest = std::string(DUNEBOLT_SOURCE_DIR) + "/assets/manifest.tsv";

struct Row {
    std::string file;
    int width = 0, height = 0;  // 0 for sounds
};

inline std::vector<Row> manifestRows() {
    std::vector<Row> rows;
    std::ifstream in(kManifest);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream ss(line);
        Row r;
        std::string w, h;
        std::getline(ss, r.file, '\t');
        std::getline(ss, w, '\t');
        std::getline(ss, h, '\t');
        r.width = w.empty() ? 0 : std::atoi(w.c_str());
        r.height = h.empty() ? 0 : std::atoi(h.c_str());
        rows.push_back(r);
    }
    return rows;
}

inline std::string twin(const std::string& file) {
    auto dot = file.rfind('.');
    return file.substr(0, dot) + "_2x" + file.substr(dot);
}

/// An image as straight (not premultiplied) RGBA bytes.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

/// The image file at `path` (any folder).
inline std::optional<Image> loadImageFile(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(raw);
    if (rgba == nullptr) return std::nullopt;
    Image img;
    img.w = rgba->w;
    img.h = rgba->h;
    img.px.resize(static_cast<size_t>(img.w) * img.h * 4);
    for (int y = 0; y < img.h; ++y) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(src, src + img.w * 4, img.px.begin() + static_cast<long>(y) * img.w * 4);
    }
    SDL_FreeSurface(rgba);
    return img;
}

/// The generated image `file` of the asset folder.
inline std::optional<Image> loadImage(const std::string& file) {
    return loadImageFile(kAssetDir + "/" + file);
}

/// Mean colour of the pixels that are at least half opaque: {r, g, b}.
inline std::vector<double> meanOpaqueColour(const Image& img) {
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.alpha(x, y) >= 128) {
                r += img.at(x, y)[0];
                g += img.at(x, y)[1];
                b += img.at(x, y)[2];
                ++n;
            }
    if (n == 0) return {0, 0, 0};
    return {r / n, g / n, b / n};
}

}  // namespace asset_test
