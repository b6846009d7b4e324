#pragma once
// The first screen's images as decoded, kept between runs: decoding them (a 2× backdrop JPEG and a
// few PNG buttons) took some 6 ms of every start at 960 × 640, more than anything else the first
// frame waits for. One file per image in a cache folder holds its pixels in the layout the renderer
// takes, with what they were decoded from: the image file's path, size and modification time and
// the decoders' versions. A file whose image or decoders changed, or that is not a whole cache
// file, is not used; the image is decoded again and its file written anew.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/private/cache_files.h"

namespace engine {

/// A cached image: a surface whose pixels lie in the mapped cache file, and the mapping, which must
/// outlive every use of the surface (the surface does not own its pixels).
struct CachedImage {
    SDL_Surface* surface = nullptr;
    std::shared_ptr<void> mapping;
};

/// The file in `folder` that caches the image file at `imagePath` (its name, and a hash of its whole
/// path: two asset folders may hold files of the same name).
std::string imageCacheFile(const std::string& folder, const std::string& imagePath);

/// The image at `imagePath` as cached in `folder`, when its cache file exists and holds good for the
/// image file as it is now.
std::optional<CachedImage> readCachedImage(const std::string& folder, const std::string& imagePath);

/// Keeps `surface` (32 bits a pixel, ARGB8888 or RGB888, as the image files' reader makes) as the
/// decoded image at `imagePath` as it was at `stamp`, through a temporary file renamed into place (the
/// folder is made when missing), so a reader never sees half a file. False when it cannot be
/// written; the image is decoded again next time then.
bool writeCachedImage(const std::string& folder, const std::string& imagePath, const FileStamp& stamp,
                      const SDL_Surface& surface);

}  // namespace engine
