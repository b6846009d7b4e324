#pragma once
// PNG and JPEG files read straight into the 32-bit layouts the renderers take (ARGB8888 for an image
// with any transparency, RGB888 otherwise), with libpng and libjpeg themselves: the image library
// would decode into the file's own layout and convert it again, and it brings TIFF, WebP and more
// to load. Other formats go through the image library.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What the pixels readImageFile makes depend on besides the file: the layouts it reads into and the
/// versions of the decoding libraries. Decoded pixels kept from a reader of another version are
/// not to be used.
std::uint32_t imageReaderVersion();

/// The image in the file at `path` as a new surface (the caller frees it); null with the reason in
/// `error` when it cannot be read. Safe on any thread.
SDL_Surface* readImageFile(const std::string& path, std::string& error);

/// A large JPEG decodes in bands of rows on several threads, each band into its own rows of one
/// surface (libjpeg skips the rows above a band without finishing them, which costs a fraction of
/// decoding them). For a JPEG file of at least `minPixels` pixels: an RGB888 surface of its size
/// and the rows a band starts at (a multiple of the file's row groups, so each band decodes exactly
/// as a whole read would), `bands` bands at most. Null when the file is no such JPEG.
SDL_Surface* surfaceForJpegBands(const std::string& path, long minPixels, int bands,
                                 std::vector<int>& starts);

/// Decodes rows [first, end) of the JPEG file at `path` into the same rows of `surface`, which
/// surfaceForJpegBands made for it. False with the reason in `error`.
bool readJpegBand(const std::string& path, SDL_Surface* surface, int first, int end, std::string& error);

}  // namespace engine
