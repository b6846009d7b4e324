#pragma once
// The first screen's texts as rendered and measured, kept between runs: without them the first
// frame waits for the font renderer to load (SDL_ttf with FreeType, HarfBuzz and GLib), some 2 to 3
// ms of a start on a machine of two cores. One file holds each text's pixels or size with what they
// were made from: the font name, the font file it resolved to and that file's size and time, and the
// font renderer's library files. A text is taken from the file only while this run would open that
// same unchanged font file through the same unchanged libraries; any other text is rendered as
// usual, and the file is written anew once the first screen is out.

#include <SDL.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/private/cache_files.h"

namespace engine {

/// The file the first screen's texts are kept in, in the cache folder `folder`.
std::string keptTextsFile(const std::string& folder);

/// What a text is made from: its font as the game names it, the pixel size, the colour (black for a
/// measured size, which has none) and the text.
struct TextKey {
    std::string font;
    int pixelSize = 0;
    SDL_Color color{0, 0, 0, 255};
    std::string text;
};

/// A text's measured size in pixels.
struct TextSize {
    int width = 0;
    int height = 0;
};

class KeptTexts {
  public:
    /// The font file this run opens for a font name, when it is known without fontconfig; nothing
    /// makes that name's kept texts unusable.
    using FontFileOf = std::function<std::optional<std::string>(const std::string& font)>;

    /// Texts kept in `file` (empty: nowhere, and nothing is kept).
    KeptTexts(std::string file, FontFileOf fontFileOf);
    KeptTexts(const KeptTexts&) = delete;
    KeptTexts& operator=(const KeptTexts&) = delete;
    ~KeptTexts();

    /// Whether texts are still taken and kept: until the first screen is out, when there is a file.
    bool keeping() const { return !done_; }

    /// The kept size of `key` (its colour ignored), when the file holds it good for this run.
    std::optional<TextSize> measured(const TextKey& key);
    /// The kept pixels of `key` (ARGB8888), when the file holds them good for this run: a surface
    /// owned by this, valid until `firstScreenShown`.
    SDL_Surface* rendered(const TextKey& key);

    /// A size the first screen measured with the font file `fontFile`.
    void keepMeasured(const TextKey& key, const std::string& fontFile, TextSize size);
    /// Pixels the first screen rendered with the font file `fontFile` (copied).
    void keepRendered(const TextKey& key, const std::string& fontFile, const SDL_Surface& surface);

    /// The first screen is out: when it showed a text the file did not hold, writes the texts it
    /// showed, with `libraryFiles` (the font renderer's, looked up now) as what they rest on. Nothing
    /// is kept or taken after this.
    void firstScreenShown(const std::function<std::vector<std::string>()>& libraryFiles);

    /// One kept text: a size, or pixels too.
    struct Text {
        TextKey key;
        bool rendered = false;
        std::string fontFile;
        FileStamp fontStamp;
        TextSize size;
        std::vector<char> pixels;  ///< rendered: width × height × 4 bytes, rows unpadded
    };

  private:
    void readOnce();
    /// The text of `key` among those read that holds good for this run, or null.
    const Text* find(const TextKey& key, bool rendered);
    bool shown(const TextKey& key, bool rendered) const;
    /// A text made this run, shown on the first screen.
    void keepMade(Text text);

    const std::string file_;
    FontFileOf fontFileOf_;
    bool read_ = false;
    bool done_ = false;
    bool missed_ = false;                 ///< the first screen showed a text the file did not hold
    std::vector<Text> held_;              ///< as read from the file and found good
    std::deque<Text> made_;               ///< made this run (they stay where they are)
    std::vector<const Text*> shown_;      ///< what the first screen showed, held or made, to write
    std::vector<SDL_Surface*> surfaces_;  ///< over held pixels, for the textures made of them
};

}  // namespace engine
