#pragma once
// The font library: named fonts ("Helvetica-Bold", "Georgia", "native.systemFont", …) found through
// fontconfig and opened with SDL2_ttf at the pixel sizes asked for. A name that cannot be found
// prints one console line and uses DejaVu Sans instead. With a memo file, what the last run found is
// used while it still holds good (font_paths_memo.h); otherwise fontconfig reads its configuration
// on a thread of its own while the game starts, and the first name looked up waits for it. A
// remembered file that does not open as a font is dropped from the memo, looked up again, and the
// memo written anew.

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/font_paths_memo.h"

namespace engine {

class FontLibrary {
  public:
    /// `memoFile`: where the lookups are remembered between runs; empty: they are not.
    explicit FontLibrary(std::string memoFile = {});
    /// Writes the memo as `saveMemo` does.
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font `name` at `pixelSize` pixels (em size), opened once and kept until the library goes;
    /// nullptr when no font at all can be opened.
    TTF_Font* font(const std::string& name, int pixelSize);

    /// File path that `name` resolves to (the fallback's path for unknown names); empty if none.
    const std::string& pathFor(const std::string& name);

    /// Waits for fontconfig's reading when it is still going on (it may be writing fontconfig's own
    /// caches), then writes the memo when this run looked up a name it did not hold or dropped one
    /// it did since the memo was read or last written.
    void saveMemo();

  private:
    /// Fontconfig's configuration, read on its thread when no memo held good; waits for it once.
    void takeFontconfig();
    /// The file fontconfig gives for `name`; empty when it has none.
    std::string lookUp(const std::string& name);
    /// Drops the memo's answer for `name` (a file that did not open); false when it held none.
    bool forgetRemembered(const std::string& name);
    /// The stand-in's file; found again through fontconfig when the memo's does not open.
    const std::string& fallbackFile();
    void writeMemo() const;
    TTF_Font* open(const std::string& path, int pixelSize);
    /// A stream over the font file at `path`: its bytes, read once and kept, for a file of up to
    /// 8 MB; the file itself for a bigger one. Null when it does not open.
    SDL_RWops* fontStream(const std::string& path);

    const std::string memoFile_;
    bool ttfReady_ = false;
    std::future<FcConfig*> reading_;  ///< fontconfig's configuration, being read
    FcConfig* config_ = nullptr;
    bool fontconfigRead_ = false;  ///< its configuration was read (or tried) this run
    std::string fallbackPath_;
    bool fallbackRemembered_ = false;                          ///< fallbackPath_ is the memo's
    std::string environment_;                                  ///< as fontconfig was read
    std::vector<WatchedPath> watched_;                         ///< what the memo's answers rest on
    std::unordered_map<std::string, std::string> remembered_;  ///< the memo's answers
    std::vector<std::pair<std::string, std::string>> found_;   ///< every answer of this run, in order
    bool memoChanged_ = false;  ///< fontconfig answered or the memo lost an answer this run
    std::unordered_map<std::string, std::string> paths_;
    // File path, then pixel size: looked up without copying the path (text is measured in frames).
    std::map<std::string, std::map<int, TTF_Font*>> fonts_;
    std::unordered_set<std::string> unopenable_;
    std::unordered_map<std::string, std::vector<unsigned char>> fontBytes_;  ///< by file path
};

}  // namespace engine
