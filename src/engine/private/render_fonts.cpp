#include "engine/private/render_fonts.h"

#include <SDL.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include "engine/private/regular_file.h"

namespace engine {

namespace {

constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
constexpr const char* FALLBACK_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Font files up to this size are kept in memory (the game's are some 100 KB each).
constexpr long FONT_BYTES_KEPT = 8 * 1024 * 1024;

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

// What fontconfig read to answer: its configuration files and their folders, the font folders, and
// the user's configuration and font folders it would read once they exist.
std::vector<WatchedPath> watchedBy(FcConfig* config) {
    std::vector<std::string> paths;
    const auto addAll = [&paths](FcStrList* list) {
        if (!list) return;
        while (FcChar8* s = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(s));
        FcStrListDone(list);
    };
    addAll(FcConfigGetConfigFiles(config));
    addAll(FcConfigGetConfigDirs(config));
    addAll(FcConfigGetFontDirs(config));
    const std::size_t configured = paths.size();
    for (std::size_t i = 0; i < configured; ++i) {
        const std::size_t slash = paths[i].rfind('/');
        if (slash != std::string::npos && slash > 0) paths.push_back(paths[i].substr(0, slash));
    }
    const auto env = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value && *value ? value : "";
    };
    const std::string home = env("HOME");
    const std::string configHome =
        !env("XDG_CONFIG_HOME").empty() ? env("XDG_CONFIG_HOME") : home + "/.config";
    const std::string dataHome =
        !env("XDG_DATA_HOME").empty() ? env("XDG_DATA_HOME") : home + "/.local/share";
    for (const std::string& p : {configHome + "/fontconfig", configHome + "/fontconfig/fonts.conf",
                                 configHome + "/fontconfig/conf.d", home + "/.fonts.conf",
                                 home + "/.fonts.conf.d", home + "/.fonts", dataHome + "/fonts"})
        paths.push_back(p);

    std::vector<WatchedPath> watched;
    std::unordered_set<std::string> seen;
    for (const std::string& p : paths)
        if (seen.insert(p).second) watched.push_back({p, modificationTime(p)});
    return watched;
}

}  // namespace

FontLibrary::FontLibrary(std::string memoFile) : memoFile_(std::move(memoFile)) {
    std::optional<FontPathsMemo> memo;
    if (!memoFile_.empty()) memo = readFontPathsMemo(memoFile_);
    // Some milliseconds of configuration files, read while the rest of the start goes on.
    if (!memo) reading_ = std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); });
    // Counted by SDL_ttf: every library starts it and stops it once.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) std::fprintf(stderr, "WARNING: Cannot start the font renderer: %s\n", SDL_GetError());
    if (!memo) return;
    fallbackPath_ = std::move(memo->fallbackPath);
    fallbackRemembered_ = true;
    environment_ = std::move(memo->environment);
    watched_ = std::move(memo->watched);
    for (auto& [name, path] : memo->paths) remembered_.emplace(name, std::move(path));
}

FontLibrary::~FontLibrary() {
    saveMemo();
    for (auto& [path, sizes] : fonts_)
        for (auto& [size, font] : sizes)
            if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
    if (config_) FcConfigDestroy(config_);
}

void FontLibrary::saveMemo() {
    if (reading_.valid()) config_ = reading_.get();  // never asked for: only waited for
    if (memoChanged_ && !memoFile_.empty()) writeMemo();
    memoChanged_ = false;
}

void FontLibrary::takeFontconfig() {
    if (fontconfigRead_) return;
    fontconfigRead_ = true;
    if (reading_.valid()) config_ = reading_.get();
    if (!config_) config_ = FcInitLoadConfigAndFonts();
    if (!config_) {
        std::fprintf(stderr, "WARNING: Cannot look fonts up (fontconfig could not read its configuration)\n");
        return;
    }
    environment_ = fontConfigEnvironment();
    watched_ = watchedBy(config_);
    if (fallbackPath_.empty()) {
        bool ignored = false;
        fallbackPath_ = match(config_, FALLBACK_FAMILY, true, &ignored);
    }
}

std::string FontLibrary::lookUp(const std::string& name) {
    if (auto it = remembered_.find(name); it != remembered_.end()) return it->second;
    takeFontconfig();
    if (!config_) return {};
    memoChanged_ = true;
    bool familyMatched = false;
    if (const char* pattern = knownPattern(name)) return match(config_, pattern, false, &familyMatched);
    // fontconfig always answers with something; an unknown name only counts when the family it
    // picked is the one asked for.
    std::string path = match(config_, name, true, &familyMatched);
    return familyMatched ? path : std::string();
}

bool FontLibrary::forgetRemembered(const std::string& name) {
    if (remembered_.erase(name) == 0) return false;
    paths_.erase(name);
    std::erase_if(found_, [&name](const auto& answer) { return answer.first == name; });
    memoChanged_ = true;
    return true;
}

const std::string& FontLibrary::fallbackFile() {
    if (fallbackPath_.empty()) takeFontconfig();
    if (fallbackPath_.empty()) fallbackPath_ = FALLBACK_FILE;
    return fallbackPath_;
}

void FontLibrary::writeMemo() const {
    // Only a configuration that was read gives answers worth keeping.
    if (watched_.empty()) return;
    FontPathsMemo memo{environment_, watched_, fallbackPath_, found_};
    // The answers the memo held that this run did not ask for stay in it.
    for (const auto& [name, path] : remembered_) {
        bool asked = false;
        for (const auto& [foundName, foundPath] : found_) asked = asked || foundName == name;
        if (!asked) memo.paths.emplace_back(name, path);
    }
    writeFontPathsMemo(memoFile_, memo);
}

const std::string& FontLibrary::pathFor(const std::string& name) {
    auto it = paths_.find(name);
    if (it != paths_.end()) return it->second;
    std::string path = lookUp(name);
    found_.emplace_back(name, path);
    if (path.empty()) {
        std::fprintf(stderr, "WARNING: Font \"%s\" not found; using %s\n", name.c_str(), FALLBACK_FAMILY);
        path = fallbackFile();
    }
    return paths_.emplace(name, std::move(path)).first->second;
}

SDL_RWops* FontLibrary::fontStream(const std::string& path) {
    // FreeType seeks and reads its stream for every glyph it loads, two system calls each from a
    // file: the texts of one popup took some milliseconds of them. Read from memory, they take none.
    if (auto kept = fontBytes_.find(path); kept != fontBytes_.end())
        return SDL_RWFromConstMem(kept->second.data(), static_cast<int>(kept->second.size()));
    // The path may come from the memo, which any process of the user can rewrite.
    std::FILE* file = openRegularFile(path);
    if (!file) return nullptr;
    std::vector<unsigned char> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && size <= FONT_BYTES_KEPT) {
            bytes.resize(static_cast<std::size_t>(size));
            std::rewind(file);
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
        }
    }
    if (bytes.empty()) {
        std::rewind(file);
        SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
        if (!stream) std::fclose(file);
        return stream;
    }
    std::fclose(file);
    const std::vector<unsigned char>& kept = fontBytes_[path] = std::move(bytes);
    return SDL_RWFromConstMem(kept.data(), static_cast<int>(kept.size()));
}

TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
    if (auto file = fonts_.find(path); file != fonts_.end()) {
        if (auto it = file->second.find(pixelSize); it != file->second.end()) return it->second;
    }
    TTF_Font* font = nullptr;
    if (ttfReady_ && !unopenable_.contains(path)) {
        SDL_RWops* stream = fontStream(path);
        font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
        if (!font) {
            std::fprintf(stderr, "WARNING: Cannot open font file %s: %s\n", path.c_str(),
                         stream ? SDL_GetError() : "not a readable regular file");
            unopenable_.insert(path);
        }
    }
    fonts_[path][pixelSize] = font;
    return font;
}

TTF_Font* FontLibrary::font(const std::string& name, int pixelSize) {
    TTF_Font* font = open(pathFor(name), pixelSize);
    // The memo's file for the name does not open as a font (gone, replaced, or no font at all): the
    // name is looked up again, and the memo is written without that answer.
    if (!font && forgetRemembered(name)) font = open(pathFor(name), pixelSize);
    if (!font) font = open(fallbackFile(), pixelSize);
    if (!font && fallbackRemembered_) {
        // Nor does the memo's stand-in: it is found again too.
        fallbackRemembered_ = false;
        fallbackPath_.clear();
        memoChanged_ = true;
        font = open(fallbackFile(), pixelSize);
    }
    return font;
}

}  // namespace engine
