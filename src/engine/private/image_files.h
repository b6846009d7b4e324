#pragma once
// PNG and JPEG files read straight into the 32-bit layouts the renderers take (ARGB8888 for an image
// with any transparency, RGB888 otherwise), with libpng and libjpeg themselves: the image library
// would decode into the file's own layout and convert it again. Other formats go through the image
// library.

#include <SDL.h>

#include <string>

namespace engine {

/// The image in the file at `path` as a new surface (the caller frees it); null with the reason in
/// `error` when it cannot be read. Safe on any thread.
SDL_Surface* readImageFile(const std::string& path, std::string& error);

}  // namespace engine
