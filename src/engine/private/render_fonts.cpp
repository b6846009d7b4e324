#include "engine/private/render_fonts.h"

#include <SDL.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "engine/private/render_libraries.h"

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
    const FontconfigLibrary& fc = fontconfigLibrary();
    *familyMatched = false;
    FcPattern* pat = nullptr;
    if (literalFamily) {
        // Arbitrary names may hold '-' or ':', which the pattern syntax would read as size or style.
        pat = fc.patternCreate();
        if (pat) fc.patternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(pattern.c_str()));
    } else {
        pat = fc.nameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    }
    if (!pat) return {};
    fc.configSubstitute(config, pat, FcMatchPattern);
    fc.defaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = fc.fontMatch(config, pat, &result);
    std::string path;
    if (found) {
        FcChar8* file = nullptr;
        if (fc.patternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcChar8* family = nullptr;
        for (int i = 0; fc.patternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(family), pattern.c_str()) == 0)
                *familyMatched = true;
        fc.patternDestroy(found);
    }
    fc.patternDestroy(pat);
    return path;
}

// What fontconfig read to answer: its configuration files and their folders, the font folders, and
// the user's configuration and font folders it would read once they exist.
std::vector<WatchedPath> watchedBy(FcConfig* config) {
    const FontconfigLibrary& fc = fontconfigLibrary();
    std::vector<std::string> paths;
    const auto addAll = [&paths, &fc](FcStrList* list) {
        if (!list) return;
        while (FcChar8* s = fc.strListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(s));
        fc.strListDone(list);
    };
    addAll(fc.configGetConfigFiles(config));
    addAll(fc.configGetConfigDirs(config));
    addAll(fc.configGetFontDirs(config));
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

// Fontconfig's configuration, read here; null when fontconfig cannot be opened or read.
FcConfig* readFontconfig() {
    const FontconfigLibrary& fc = fontconfigLibrary();
    if (!fc.ok) {
        std::fprintf(stderr, "WARNING: Cannot look fonts up (%s)\n", fc.why.c_str());
        return nullptr;
    }
    return fc.initLoadConfigAndFonts();
}

}  // namespace

// Only the start-up thread touches fontconfig and the font renderer until takeStarted has waited
// for it.
FontLibrary::FontLibrary(std::string memoFile, std::shared_ptr<FontRendererAhead> fontRenderer)
    : memoFile_(std::move(memoFile)), fontRenderer_(std::move(fontRenderer)) {
    auto answers = std::make_shared<std::promise<Answers>>();
    memoAnswers_ = answers->get_future().share();
    starting_ =
        std::async(std::launch::async,
                   [file = memoFile_,
                    opened = fontRenderer_ ? fontRenderer_->opened() : std::shared_future<void>(), answers] {
                       Started found;
                       if (!file.empty()) found.memo = readFontPathsMemo(file);
                       Answers inMemo;
                       if (found.memo)
                           for (const auto& [name, path] : found.memo->paths)
                               if (!path.empty()) inMemo.emplace(name, path);
                       answers->set_value(std::move(inMemo));
                       if (opened.valid()) opened.wait();
                       const TtfLibrary& ttf = ttfLibrary();
                       found.ttfReady = ttf.ok;
                       if (!found.ttfReady) found.ttfError = ttf.why;
                       if (found.memo) return found;
                       found.config = readFontconfig();
                       bool ignored = false;
                       if (found.config)
                           found.fallbackPath = match(found.config, FALLBACK_FAMILY, true, &ignored);
                       if (found.fallbackPath.empty()) found.fallbackPath = FALLBACK_FILE;
                       return found;
                   });
}

std::optional<std::string> FontLibrary::rememberedPathFor(const std::string& name) {
    const Answers& answers = memoAnswers_.get();
    const auto it = answers.find(name);
    if (it == answers.end()) return std::nullopt;
    return it->second;
}

FontLibrary::~FontLibrary() {
    takeStarted();
    if (foundNew_ && !memoFile_.empty()) writeMemo();
    for (auto& [path, sizes] : fonts_)
        for (auto& [size, font] : sizes)
            if (font) ttfLibrary().closeFont(font);
    if (config_) fontconfigLibrary().configDestroy(config_);
}

void FontLibrary::takeStarted() {
    if (!starting_.valid()) return;
    if (fontRenderer_) fontRenderer_->openSoon();
    const auto waitingFor = [this](std::chrono::microseconds time) {
        return starting_.wait_for(time) != std::future_status::ready;
    };
    while (whileWaiting_ && waitingFor(std::chrono::microseconds(0)))
        if (!whileWaiting_()) waitingFor(std::chrono::microseconds(100));
    Started found = starting_.get();
    ttfReady_ = found.ttfReady;
    if (!ttfReady_)
        std::fprintf(stderr, "WARNING: Cannot start the font renderer: %s\n", found.ttfError.c_str());
    if (found.memo) {
        FontPathsMemo& memo = *found.memo;
        fallbackPath_ = std::move(memo.fallbackPath);
        environment_ = std::move(memo.environment);
        watched_ = std::move(memo.watched);
        for (auto& [name, path] : memo.paths) remembered_.emplace(name, std::move(path));
        return;
    }
    fontconfigRead_ = true;
    config_ = found.config;
    fallbackPath_ = std::move(found.fallbackPath);
    if (config_) {
        environment_ = fontConfigEnvironment();
        watched_ = watchedBy(config_);
    }
}

void FontLibrary::loadFontconfig() {
    fontconfigRead_ = true;
    config_ = readFontconfig();
    if (!config_) return;
    environment_ = fontConfigEnvironment();
    watched_ = watchedBy(config_);
}

std::string FontLibrary::lookUp(const std::string& name) {
    if (auto it = remembered_.find(name); it != remembered_.end()) return it->second;
    if (!fontconfigRead_) loadFontconfig();
    if (!config_) return {};
    foundNew_ = true;
    bool familyMatched = false;
    if (const char* pattern = knownPattern(name)) return match(config_, pattern, false, &familyMatched);
    // fontconfig always answers with something; an unknown name only counts when the family it
    // picked is the one asked for.
    std::string path = match(config_, name, true, &familyMatched);
    return familyMatched ? path : std::string();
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
    takeStarted();
    std::string path = lookUp(name);
    found_.emplace_back(name, path);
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
    takeStarted();
    if (ttfReady_ && !unopenable_.contains(path)) {
        font = ttfLibrary().openFont(path.c_str(), pixelSize);
        if (!font) {
            std::fprintf(stderr, "WARNING: Cannot open font file %s: %s\n", path.c_str(), SDL_GetError());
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
