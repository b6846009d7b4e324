#pragma once
// The font library: named fonts ("Helvetica-Bold", "Georgia", "native.systemFont", …) found through
// fontconfig and opened with SDL2_ttf at the pixel sizes asked for. A name that cannot be found
// prints one console line and uses DejaVu Sans instead. Fontconfig reads its configuration and font
// caches on a thread of its own while the game starts; the first name looked up waits for it. With a
// memo file, what the last run found is used instead while it still holds good (font_paths_memo.h),
// and fontconfig is read only for a name the memo does not know.

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/font_paths_memo.h"
#include "engine/private/render_libraries.h"

namespace engine {

class FontLibrary {
  public:
    /// `memoFile`: where the lookups are remembered between runs; empty: they are not.
    /// `fontRenderer` (when given): opens the font renderer, asked to when a font is first wanted and
    /// waited for before it is used.
    explicit FontLibrary(std::string memoFile = {}, std::shared_ptr<FontRendererAhead> fontRenderer = {});
    /// Writes the memo when this run looked up a name it did not hold.
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font `name` at `pixelSize` pixels (em size), opened once and kept until the library goes;
    /// nullptr when no font at all can be opened.
    TTF_Font* font(const std::string& name, int pixelSize);

    /// File path that `name` resolves to (the fallback's path for unknown names); empty if none.
    const std::string& pathFor(const std::string& name);

    /// The file `name` resolves to as the memo remembers it, known as soon as the memo is read (the
    /// font renderer not waited for); nothing when the memo does not hold good or does not know the
    /// name as found.
    std::optional<std::string> rememberedPathFor(const std::string& name);

    /// While the first font waits for the start-up thread, `work` is called over and over until it
    /// finds nothing to do (returns false); then the wait goes on, looking again every 0.1 ms.
    void setWhileWaiting(std::function<bool()> work) { whileWaiting_ = std::move(work); }

  private:
    /// What the start-up thread found: whether the font renderer started, and a memo that holds good
    /// or else fontconfig's configuration and the fallback's path.
    struct Started {
        bool ttfReady = false;
        std::string ttfError;  ///< why the font renderer cannot start
        std::optional<FontPathsMemo> memo;
        FcConfig* config = nullptr;
        std::string fallbackPath;
    };

    /// The memo's answers, each name and the file it was found in; none without a memo that holds.
    using Answers = std::unordered_map<std::string, std::string>;

    /// Waits for the start-up thread once and takes what it found.
    void takeStarted();
    /// Reads fontconfig's configuration here, for a name the memo did not hold.
    void loadFontconfig();
    /// The file fontconfig gives for `name`; empty when it has none.
    std::string lookUp(const std::string& name);
    void writeMemo() const;
    TTF_Font* open(const std::string& path, int pixelSize);

    const std::string memoFile_;
    std::shared_ptr<FontRendererAhead> fontRenderer_;
    std::function<bool()> whileWaiting_;
    std::future<Started> starting_;
    std::shared_future<Answers> memoAnswers_;  ///< ready once the start-up thread has read the memo
    FcConfig* config_ = nullptr;
    bool ttfReady_ = false;
    std::string fallbackPath_;
    std::string environment_;                                  ///< as fontconfig was read
    std::vector<WatchedPath> watched_;                         ///< what the memo's answers rest on
    std::unordered_map<std::string, std::string> remembered_;  ///< the memo's answers
    std::vector<std::pair<std::string, std::string>> found_;   ///< every answer of this run, in order
    bool fontconfigRead_ = false;                              ///< its configuration was read this run
    bool foundNew_ = false;                                    ///< fontconfig answered a name this run
    std::unordered_map<std::string, std::string> paths_;
    // File path, then pixel size: looked up without copying the path (text is measured in frames).
    std::map<std::string, std::map<int, TTF_Font*>> fonts_;
    std::unordered_map<std::string, bool> unopenable_;
};

}  // namespace engine
