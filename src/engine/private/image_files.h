#pragma once
// PNG and JPEG files read straight into the 32-bit layouts the renderers take (ARGB8888 for an image
// with any transparency, RGB888 otherwise), and screenshots written, with libpng and libjpeg
// themselves: the game names no other format, and an image library would bring the decoders of a
// dozen more into the process.

#include <SDL.h>

#include <string>

namespace engine {

/// The image in the file at `path` as a new surface (the caller frees it); null with the reason in
/// `error` when it cannot be read. Safe on any thread.
SDL_Surface* readImageFile(const std::string& path, std::string& error);

/// Writes `rgb` (an RGB24 surface) to `path` as PNG, or as JPEG of `jpegQuality` (1 to 100) when
/// `jpeg`; false with the reason in `error` when it cannot.
bool writeImageFile(const SDL_Surface* rgb, const std::string& path, bool jpeg, int jpegQuality,
                    std::string& error);

}  // namespace engine
