#include "engine/private/render_fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>

namespace engine {

namespace {

constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
constexpr const char* FALLBACK_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game's font names as fontconfig patterns: the real face where it is installed, otherwise a
// stand-in of similar width (Nimbus Sans for Helvetica, URW's C059 for Georgia; fontconfig's own
// serif choice, DejaVu Serif, is much wider and pushes titles out of their frames).
const char* knownPattern(const std::string& name) {
    struct Entry {
        const char* name;
        const char* pattern;
    };
    static constexpr Entry table[] = {
        {"Helvetica-Bold", "Helvetica:bold"},  {"Helvetica", "Helvetica"},
        {"Georgia-Bold", "Georgia,C059:bold"}, {"Georgia", "Georgia,C059"},
        {"native.systemFont", "sans-serif"},   {"native.systemFontBold", "sans-serif:bold"},
    };
    for (const Entry& e : table)
        if (name == e.name) return e.pattern;
    return nullptr;
}

std::string match(FcConfig* config, const std::string& pattern, bool literalFamily, bool* familyMatched) {
    *familyMatched = false;
    FcPattern* pat = nullptr;
    if (literalFamily) {
        // Arbitrary names may hold '-' or ':', which the pattern syntax would read as size or style.
        pat = FcPatternCreate();
        if (pat) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(pattern.c_str()));
    } else {
        pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    }
    if (!pat) return {};
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    std::string path;
    if (found) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcChar8* family = nullptr;
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(family), pattern.c_str()) == 0)
                *familyMatched = true;
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return path;
}

}  // namespace

// Only the start-up thread touches fontconfig until takeFontconfig has waited for it.
FontLibrary::FontLibrary()
    : starting_(std::async(std::launch::async, [] {
          Fontconfig found;
          found.config = FcInitLoadConfigAndFonts();
          bool ignored = false;
          if (found.config) found.fallbackPath = match(found.config, FALLBACK_FAMILY, true, &ignored);
          if (found.fallbackPath.empty()) found.fallbackPath = FALLBACK_FILE;
          return found;
      })) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) std::fprintf(stderr, "WARNING: Cannot start the font renderer: %s\n", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    takeFontconfig();
    for (auto& [path, sizes] : fonts_)
        for (auto& [size, font] : sizes)
            if (font) TTF_CloseFont(font);
    if (config_) FcConfigDestroy(config_);
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::takeFontconfig() {
    if (!starting_.valid()) return;
    Fontconfig found = starting_.get();
    config_ = found.config;
    fallbackPath_ = std::move(found.fallbackPath);
}

const std::string& FontLibrary::pathFor(const std::string& name) {
    auto it = paths_.find(name);
    if (it != paths_.end()) return it->second;
    takeFontconfig();
    std::string path;
    if (config_) {
        bool familyMatched = false;
        if (const char* pattern = knownPattern(name)) {
            path = match(config_, pattern, false, &familyMatched);
        } else {
            // fontconfig always answers with something; an unknown name only counts when the
            // family it picked is the one asked for.
            path = match(config_, name, true, &familyMatched);
            if (!familyMatched) path.clear();
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "WARNING: Font \"%s\" not found; using %s\n", name.c_str(), FALLBACK_FAMILY);
        path = fallbackPath_;
    }
    return paths_.emplace(name, std::move(path)).first->second;
}

TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
    if (auto file = fonts_.find(path); file != fonts_.end()) {
        if (auto it = file->second.find(pixelSize); it != file->second.end()) return it->second;
    }
    TTF_Font* font = nullptr;
    if (ttfReady_ && !unopenable_.contains(path)) {
        font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font) {
            std::fprintf(stderr, "WARNING: Cannot open font file %s: %s\n", path.c_str(), TTF_GetError());
            unopenable_[path] = true;
        }
    }
    fonts_[path][pixelSize] = font;
    return font;
}

TTF_Font* FontLibrary::font(const std::string& name, int pixelSize) {
    const std::string& path = pathFor(name);
    TTF_Font* font = open(path, pixelSize);
    if (!font && path != fallbackPath_) font = open(fallbackPath_, pixelSize);
    return font;
}

}  // namespace engine
