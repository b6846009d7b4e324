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

/// Takes an image read row by row, top to bottom.
class ImageRows {
  public:
    virtual ~ImageRows() = default;
    /// The image's size and the pixel format of its rows (32 bits a pixel, as readImageFile's
    /// surface); false stops the reading there.
    virtual bool begin(int width, int height, Uint32 format) = 0;
    /// Where row `y` is to be written (`width` × 4 bytes), or null when it and the rows below it are
    /// not wanted.
    virtual Uint8* rowAt(int y) = 0;
    /// Row `y` is written.
    virtual void rowDone(int /*y*/) {}
};

/// Reads the image in the file at `path` into `rows`: the very pixels readImageFile gives, a JPEG's
/// decoded a row at a time, so that it is never whole in memory. False with the reason in `error`
/// when the file cannot be read (not when `rows` stopped the reading). Safe on any thread.
bool readImageRows(const std::string& path, ImageRows& rows, std::string& error);

/// Writes `rgb` (an RGB24 surface) to `path` as PNG, or as JPEG of `jpegQuality` (1 to 100) when
/// `jpeg`; false with the reason in `error` when it cannot.
bool writeImageFile(const SDL_Surface* rgb, const std::string& path, bool jpeg, int jpegQuality,
                    std::string& error);

}  // namespace engine
