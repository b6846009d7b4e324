/*
 * Builds a level's preview picture in memory and handles the image files around it. loadImage
 * turns a file into tightly packed RGB rows, makePreview lays the tiles over a repeated background
 * in a frame of the preview's shape, boxScale resizes that frame, and saveJpeg writes the result.
 * An empty image stands for failure throughout, so callers must test for it before reading pixels.
 * SDL surfaces live only inside the load and save functions.
 */
#include "level_art/preview.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace level_art {

RgbImage loadImage(const std::string& path) {
    RgbImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "ERROR: Cannot read image %s: %s\n", path.c_str(), IMG_GetError());
        return image;
    }
    // Whatever the file's own format, such as a palette or an alpha channel, the rest of the code
    // gets three bytes per pixel in the order red, green, blue.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        std::fprintf(stderr, "ERROR: Cannot convert image %s: %s\n", path.c_str(), SDL_GetError());
        return image;
    }
    image.width = rgb->w;
    image.height = rgb->h;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    const auto* src = static_cast<const std::uint8_t*>(rgb->pixels);
    // Rows are copied one at a time because SDL may pad them: 75 pixels take 225 bytes, but the
    // surface's pitch can be 228. The target has no padding.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width * 3], src + y * rgb->pitch,
                    static_cast<std::size_t>(image.width) * 3);
    }
    SDL_FreeSurface(rgb);
    return image;
}

bool saveJpeg(const RgbImage& image, const std::string& path) {
    if (image.empty()) {
        std::fprintf(stderr, "ERROR: Cannot save an empty image as %s\n", path.c_str());
        return false;
    }
    std::vector<std::uint8_t> copy = image.pixels;  // SDL wants a mutable buffer
    // The surface borrows the memory of copy instead of owning it, so copy must outlive the
    // surface, and freeing the surface leaves the pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), image.width, image.height, 24,
                                                              image.width * 3, SDL_PIXELFORMAT_RGB24);
    // IMG_SaveJPG returns 0 on success. The null test in front keeps a failed surface from being
    // passed to it.
    const bool ok = surface && IMG_SaveJPG(surface, path.c_str(), 90) == 0;
    if (!ok) std::fprintf(stderr, "ERROR: Cannot save image %s: %s\n", path.c_str(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

namespace {

/// Area weights of a 1-D box resampling: for each output index, the source indices it covers with
/// the share of each (partial pixels at both ends).
struct Footprint {
    int first = 0;
    // weights[k] belongs to source index first + k; together they add up to 1, apart from
    // rounding.
    std::vector<double> weights;
};

// Divides the source into equal stretches, one per output index. With 5 source pixels and 2
// outputs the step is 2.5: output 0 takes pixels 0, 1 and 2 with weights 0.4, 0.4 and 0.2, and
// output 1 takes pixels 2, 3 and 4 with 0.2, 0.4 and 0.4. The size must be above zero.
std::vector<Footprint> footprints(int sourceSize, int size) {
    std::vector<Footprint> result(static_cast<std::size_t>(size));
    const double step = static_cast<double>(sourceSize) / size;
    for (int i = 0; i < size; ++i) {
        const double from = i * step;
        const double to = std::min<double>(sourceSize, (i + 1) * step);
        Footprint& f = result[static_cast<std::size_t>(i)];
        f.first = static_cast<int>(std::floor(from));
        // A pixel that the stretch merely touches is left out: an end at 3.0 gives 2 as the last
        // index. The minimum keeps rounding from stepping past the source.
        const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int s = f.first; s <= last; ++s) {
            const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
            f.weights.push_back(covered / (to - from));
        }
    }
    return result;
}

}  // namespace

// Works in two passes, since a box average can be split into a horizontal and a vertical one,
// which needs far fewer additions than visiting the full rectangle for every output pixel. An
// empty source or a size of zero or less gives an empty image.
RgbImage boxScale(const RgbImage& source, int width, int height) {
    RgbImage out;
    if (source.empty() || width <= 0 || height <= 0) return out;
    const auto across = footprints(source.width, width);
    const auto down = footprints(source.height, height);
    // Across first, into floating point rows, then down.
    std::vector<double> rows(static_cast<std::size_t>(source.height) * width * 3);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* src = &source.pixels[static_cast<std::size_t>(y) * source.width * 3];
        double* dst = &rows[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            const Footprint& f = across[static_cast<std::size_t>(x)];
            for (std::size_t k = 0; k < f.weights.size(); ++k) {
                const std::uint8_t* p = src + (f.first + static_cast<int>(k)) * 3;
                for (int c = 0; c < 3; ++c) dst[x * 3 + c] += f.weights[k] * p[c];
            }
        }
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const Footprint& f = down[static_cast<std::size_t>(y)];
        // Runs over single channel values rather than pixels, because the vertical weights are the
        // same for red, green and blue.
        for (int x = 0; x < width * 3; ++x) {
            double sum = 0;
            for (std::size_t k = 0; k < f.weights.size(); ++k)
                sum += f.weights[k] *
                       rows[static_cast<std::size_t>(f.first + static_cast<int>(k)) * width * 3 + x];
            out.pixels[static_cast<std::size_t>(y) * width * 3 + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return out;
}

RgbImage makePreview(const std::vector<PlacedTile>& tiles, int arenaWidth, int arenaHeight,
                     const RgbImage& background, int width, int height) {
    if (arenaWidth <= 0 || arenaHeight <= 0 || width <= 0 || height <= 0) return {};
    // The smallest frame of the preview's shape around the arena.
    int frameWidth = arenaWidth;
    int frameHeight = arenaHeight;
    // Compares the two shapes by cross-multiplying, in long to leave room for the products. An
    // arena of 480 × 320 with a 75 × 49 preview gives 23520 against 24000, so the height is kept
    // and the width becomes 24000 / 49, rounded to 490.
    if (static_cast<long>(arenaWidth) * height >= static_cast<long>(arenaHeight) * width)
        frameHeight = static_cast<int>(std::lround(static_cast<double>(arenaWidth) * height / width));
    else
        frameWidth = static_cast<int>(std::lround(static_cast<double>(arenaHeight) * width / height));
    // The frame must hold the whole arena, or the offsets could turn negative and tile rows would
    // be copied outside the buffer. In the 480 × 320 example the offsets are 5 and 0.
    frameWidth = std::max(frameWidth, arenaWidth);
    frameHeight = std::max(frameHeight, arenaHeight);
    const int offsetX = (frameWidth - arenaWidth) / 2;
    const int offsetY = (frameHeight - arenaHeight) / 2;

    RgbImage frame;
    frame.width = frameWidth;
    frame.height = frameHeight;
    // Black at first, and it stays black wherever neither background nor tile is drawn.
    frame.pixels.assign(static_cast<std::size_t>(frameWidth) * frameHeight * 3, 0);
    auto at = [&frame](int x, int y) {
        return &frame.pixels[(static_cast<std::size_t>(y) * frame.width + x) * 3];
    };
    // The background also goes underneath the arena, so a gap between tiles shows the floor. It
    // has to be drawn before the tiles.
    if (!background.empty()) {
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x)
                std::memcpy(
                    at(x, y),
                    &background.pixels[(static_cast<std::size_t>(y % background.height) * background.width +
                                        x % background.width) *
                                       3],
                    3);
    }
    for (const PlacedTile& tile : tiles) {
        if (!tile.image || tile.image->empty()) continue;
        // The tile is cut in arena coordinates; the frame offset is added only when writing. A
        // tile at left -10 starts at arena column 0 and is read from its own column 10. Where
        // tiles overlap, the later one in the list wins.
        const int x0 = std::max(0, tile.left);
        const int x1 = std::min(arenaWidth, tile.left + tile.image->width);
        const int y0 = std::max(0, tile.top);
        const int y1 = std::min(arenaHeight, tile.top + tile.image->height);
        for (int y = y0; y < y1; ++y) {
            // A tile wholly beside the arena has no columns to copy; leaving here avoids a
            // negative width in the copy.
            if (x1 <= x0) break;
            const std::uint8_t* src =
                &tile.image->pixels[(static_cast<std::size_t>(y - tile.top) * tile.image->width +
                                     (x0 - tile.left)) *
                                    3];
            std::memcpy(at(x0 + offsetX, y + offsetY), src, static_cast<std::size_t>(x1 - x0) * 3);
        }
    }
    return boxScale(frame, width, height);
}

}  // namespace level_art
