#pragma once
// The font library: named fonts ("Helvetica-Bold", "Georgia", "native.systemFont", …) found through
// fontconfig and opened with SDL2_ttf at the pixel sizes asked for. A name that cannot be found
// prints one console line and uses DejaVu Sans instead. Fontconfig reads its configuration and font
// caches on a thread of its own while the game starts; the first name looked up waits for it.

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font `name` at `pixelSize` pixels (em size), opened once and kept until the library goes;
    /// nullptr when no font at all can be opened.
    TTF_Font* font(const std::string& name, int pixelSize);

    /// File path that `name` resolves to (the fallback's path for unknown names); empty if none.
    const std::string& pathFor(const std::string& name);

  private:
    /// Fontconfig's configuration and the fallback's path, as the start-up thread found them.
    struct Fontconfig {
        FcConfig* config = nullptr;
        std::string fallbackPath;
    };

    /// Waits for the start-up thread once and takes what it found.
    void takeFontconfig();
    TTF_Font* open(const std::string& path, int pixelSize);

    std::future<Fontconfig> starting_;
    FcConfig* config_ = nullptr;
    bool ttfReady_ = false;
    std::string fallbackPath_;
    std::unordered_map<std::string, std::string> paths_;
    // File path, then pixel size: looked up without copying the path (text is measured in frames).
    std::map<std::string, std::map<int, TTF_Font*>> fonts_;
    std::unordered_map<std::string, bool> unopenable_;
};

}  // namespace engine
