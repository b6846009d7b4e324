#pragma once
// The renderer's texture cache: one texture per image file (keyed by its resolved path) and one per
// rendered text (font, pixel size, colour, text). Image textures live until the scene that shows them
// is gone (releaseImagesExcept) and are made again when shown again; text textures that go unused for
// a while are dropped, since texts such as timers change every second.

#include <SDL.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/geometry.h"
#include "engine/private/render_fonts.h"
#include "engine/private/surface_decoder.h"
#include "engine/renderer.h"

namespace engine {

/// A cached texture and its pixel size.
struct Sprite {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// The image has no alpha channel (a JPEG, for one): drawn at full alpha it needs no blending.
    bool opaque = false;
    long lastUsedFrame = 0;
    bool kept = false;  ///< a glyph: never dropped as stale
};

class TextureCache {
  public:
    /// `renderer` may be null (no window): then nothing is loaded, but image sizes still work.
    TextureCache(SDL_Renderer* renderer, const AssetLocator& assets, FontLibrary& fonts, bool smoothScaling);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture for image `file`: its "_2x" version when `prefer2x` and that file exists, else the
    /// file itself. Null (after one console line per file) when missing or unreadable.
    const Sprite* image(const std::string& file, bool prefer2x);
    /// Starts decoding the file `image(file, prefer2x)` will draw, on the decoding thread, so that the first
    /// `image` call only waits for what is left of it. Does nothing for a file already drawn or missing
    /// (`image` reports that).
    void decodeAhead(const std::string& file, bool prefer2x);
    /// Makes the texture `image(file, prefer2x)` will draw once the decoding thread has decoded its
    /// file, starting that when it is not begun; true once made (or missing, as image() reports).
    /// Never decodes here, so it costs a frame no more than making the texture.
    bool imageOnceDecoded(const std::string& file, bool prefer2x);
    /// Pixel size of `file` itself (never its "_2x" version); nullopt after one console line.
    std::optional<Point> imageSize(const std::string& file);
    /// Frees the textures of every image file not named in `keep` (by the names image() was given);
    /// the next image() of one makes it again from its file.
    void releaseImagesExcept(const std::unordered_set<std::string>& keep);
    /// Whether image `file` has a texture now (in either resolution).
    bool hasImage(const std::string& file) const;
    /// The path of the file `image(file, prefer2x)` draws, or nullopt when there is none; looked up
    /// once per name.
    const std::optional<std::string>& drawnPath(const std::string& file, bool prefer2x);

    /// A texture of `format` and `access`, set to blend and scale as the images' are; null when SDL
    /// cannot make it.
    SDL_Texture* makeTexture(Uint32 format, int access, int width, int height);
    /// Every texture made goes through noteMade, every one destroyed through destroy.
    void destroy(SDL_Texture* texture);

    /// The texture of `text` in font `font` at `pixelSize` pixels and colour `color` (opaque);
    /// null for empty text or when no font can be opened. Marks it used in frame `frame`.
    const Sprite* text(const std::string& font, int pixelSize, const std::string& text, SDL_Color color,
                       long frame);
    /// The texture of the single character `glyph`, as `text` would draw it, kept for the cache's
    /// life: texts drawn glyph by glyph (a clock) never render anything again once each of their
    /// characters has been shown.
    const Sprite* glyph(const std::string& font, int pixelSize, char glyph, SDL_Color color, long frame);
    /// Drops text textures unused since `frame` - `maxAge` (glyphs stay).
    void dropStaleTexts(long frame, long maxAge);

    /// Changes when a texture is made at the address of one destroyed since the last change: a
    /// recorded frame that names the same texture pointers shows the same pixels only while this
    /// stays the same. Freeing textures a frame no longer names, or making new ones, keeps it.
    std::uint64_t generation() const { return generation_; }

  private:
    Sprite* textSprite(const std::string& font, int pixelSize, const std::string& text, SDL_Color color,
                       long frame);
    std::string glyphText_;  // the one character a glyph is rendered from, kept between calls

    /// The file drawn for `file`: its resolved path and the name it is reported by.
    struct Located {
        std::string path;
        std::string shown;
    };

    std::optional<std::string> locate(const std::string& file);
    std::optional<Located> locateDrawn(const std::string& file, bool prefer2x);
    Sprite* load(const std::string& path, const std::string& file);
    /// A texture of `surface`, which it frees; no texture when SDL cannot make it.
    Sprite spriteOf(SDL_Surface* surface);
    void setImageModes(SDL_Texture* texture) const;
    void noteMade(SDL_Texture* texture);
    void warnOnce(const std::string& file, const char* what);

    SDL_Renderer* renderer_;
    std::uint64_t generation_ = 0;
    std::unordered_set<SDL_Texture*> destroyed_;  // addresses freed since the generation last changed
    const AssetLocator& assets_;
    FontLibrary& fonts_;
    bool smoothScaling_;
    std::unordered_map<std::string, Sprite*> resolved_;    // file name -> loaded entry or null
    std::unordered_map<std::string, Sprite*> resolved2x_;  // the same, preferring "_2x" versions
    std::unordered_map<std::string, Sprite> images_;       // resolved path -> texture
    std::unordered_map<std::string, std::optional<Point>> sizes_;
    std::unordered_map<std::string, std::optional<std::string>> drawnPaths_, drawnPaths2x_;
    std::unordered_map<std::string, Sprite> texts_;
    std::string textKey_;  // the last text's key, its memory reused
    std::unordered_set<std::string> warned_;
    SurfaceDecoder decoder_;
};

/// "name_2x.ext" for "name.ext" (the suffix goes before the extension, or at the end if none).
std::string doubleResolutionName(const std::string& file);

}  // namespace engine
