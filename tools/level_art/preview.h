#pragma once
// The level chooser's preview of a level: the whole arena, put together from its floor tiles, fitted
// into 75 × 49 pixels (150 × 98 for the double-size file) with the pack's floor around it where the
// arena's shape differs from the preview's.

#include <cstdint>
#include <string>
#include <vector>

namespace level_art {

/// Preview size in content pixels.
inline constexpr int PREVIEW_WIDTH = 75;
inline constexpr int PREVIEW_HEIGHT = 49;

/// An 8-bit RGB image, rows top to bottom without padding.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width × height × 3 bytes
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Loads a PNG or JPEG file; an empty image (after one console line naming the file) when it cannot.
RgbImage loadImage(const std::string& path);
/// Saves a JPEG file (quality 90); false after one console line when it cannot.
bool saveJpeg(const RgbImage& image, const std::string& path);

/// Scales `source` to `width` × `height` by averaging every source pixel over the area it covers
/// (a box filter), so thin walls stay visible as a shade instead of vanishing or flickering.
RgbImage boxScale(const RgbImage& source, int width, int height);

/// One floor tile as it lies in the arena: its image and its top-left corner in image pixels.
struct PlacedTile {
    const RgbImage* image = nullptr;
    int left = 0;
    int top = 0;
};

/// The preview of an arena of `arenaWidth` × `arenaHeight` image pixels covered by `tiles`: the arena
/// centred in the smallest frame of the preview's shape that holds it, the rest of the frame covered by
/// `background` repeated from the frame's corner, then box-scaled to `width` × `height`. Tiles reaching
/// beyond the arena are cut at its edge.
RgbImage makePreview(const std::vector<PlacedTile>& tiles, int arenaWidth, int arenaHeight,
                     const RgbImage& background, int width, int height);

}  // namespace level_art
