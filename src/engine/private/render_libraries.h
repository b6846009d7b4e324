#pragma once
// The image, font-rendering and font-finding libraries, opened when first wanted instead of linked:
// with what they bring (TIFF, WebP, HarfBuzz, GLib, FreeType and more) they take milliseconds to
// load before main() could begin. The font renderer opens on a thread of its own as the engine
// starts, fontconfig only when the fonts are not remembered from the last run, the image library
// only for a screenshot or an image neither PNG nor JPEG (image_files.h reads those). Each opens
// once per process; a thread asking while another opens it waits for it.

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// SDL_image's functions the renderer calls. Its errors are SDL's (SDL_GetError).
struct ImageLibrary {
    bool ok = false;
    std::string why;  ///< when not ok: why it could not be opened
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    decltype(&IMG_SaveJPG) saveJpg = nullptr;
};

/// SDL_ttf's functions the font library calls, the library started (TTF_Init). Its errors are
/// SDL's (SDL_GetError).
struct TtfLibrary {
    bool ok = false;
    std::string why;  ///< when not ok: why it could not be opened or started
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
    /// The files of SDL_ttf and of the FreeType and HarfBuzz it brings: what its rendering rests on.
    std::vector<std::string> files;
};

/// Fontconfig's functions the font library calls.
struct FontconfigLibrary {
    bool ok = false;
    std::string why;
    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;
    decltype(&FcConfigGetConfigFiles) configGetConfigFiles = nullptr;
    decltype(&FcConfigGetConfigDirs) configGetConfigDirs = nullptr;
    decltype(&FcConfigGetFontDirs) configGetFontDirs = nullptr;
    decltype(&FcStrListNext) strListNext = nullptr;
    decltype(&FcStrListDone) strListDone = nullptr;
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcNameParse) nameParse = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
};

/// The font renderer opened on a thread of its own once asked to: as soon as the start's threads are
/// made when the first screen's text needs it (before anything else the loader could be asked for),
/// else once that screen is out or a font is first wanted.
class FontRendererAhead {
  public:
    FontRendererAhead();
    /// Asks, so that its thread ends.
    ~FontRendererAhead();
    FontRendererAhead(const FontRendererAhead&) = delete;
    FontRendererAhead& operator=(const FontRendererAhead&) = delete;

    /// Lets the opening begin; from any thread, any number of times (the first counts).
    void openSoon();
    /// Ready once the font renderer is open.
    const std::shared_future<void>& opened() const { return opened_; }

  private:
    std::promise<void> asked_;
    std::once_flag askedOnce_;
    std::shared_future<void> opened_;
};

/// The libraries, opened on the first call from any thread.
const ImageLibrary& imageLibrary();
const TtfLibrary& ttfLibrary();
const FontconfigLibrary& fontconfigLibrary();

}  // namespace engine
