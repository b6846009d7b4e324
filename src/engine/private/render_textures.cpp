/*
 * Turns image files and rendered texts into SDL textures and hands out pointers to cached sprites.
 * An image request goes from file name to located path to one sprite per path; the name maps hold
 * pointers into that path map, so names must be dropped before the sprites they point at. Failures
 * are cached too, as null results. Pixels come from the background decoder when it was started for
 * that path, else they are decoded on the spot. Texts take a separate route, keyed by font, size,
 * colour and characters, and age out by frame number unless marked as kept.
 */
#include "engine/private/render_textures.h"

#include <cstdio>
#include <vector>

namespace engine {

std::string doubleResolutionName(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    // A dot counts as an extension only in the last path component and not at position 0:
    // "ui/a.png" gives "ui/a_2x.png", but in "v1.2/icon" the dot (2) lies before the slash (4), so
    // the suffix goes at the end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0)
        return file + "_2x";
    return file.substr(0, dot) + "_2x" + file.substr(dot);
}

TextureCache::TextureCache(SDL_Renderer* renderer, const AssetLocator& assets, FontLibrary& fonts,
                           bool smoothScaling)
    : renderer_(renderer), assets_(assets), fonts_(fonts), smoothScaling_(smoothScaling) {}

// Sprites hold raw texture pointers, so they are freed by hand, and the renderer must still exist
// at this point. No generation is tracked any more, hence the direct SDL calls.
TextureCache::~TextureCache() {
    for (auto& [path, sprite] : images_)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    for (auto& [key, sprite] : texts_)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
}

void TextureCache::noteMade(SDL_Texture* texture) {
    // Only a texture at a freed address can make an old frame's pointers name other pixels.
    if (!texture || !destroyed_.contains(texture)) return;
    ++generation_;
    // The new generation already covers the addresses freed so far; one must be freed again before
    // its reuse counts as another change.
    destroyed_.clear();
}

void TextureCache::destroy(SDL_Texture* texture) {
    if (!texture) return;
    SDL_DestroyTexture(texture);
    destroyed_.insert(texture);
}

void TextureCache::warnOnce(const std::string& file, const char* what) {
    if (warned_.insert(file).second) std::fprintf(stderr, "WARNING: Image \"%s\" %s\n", file.c_str(), what);
}

std::optional<std::string> TextureCache::locate(const std::string& file) {
    return assets_.find(file);
}

Sprite TextureCache::spriteOf(SDL_Surface* surface) {
    Sprite sprite;
    // Read before the surface is freed below. A palette or a colour key can make pixels
    // transparent even when the format has no alpha channel, so either one rules out opaque.
    sprite.opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette &&
                    !SDL_HasColorKey(surface);
    sprite.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    noteMade(sprite.texture);
    sprite.width = surface->w;
    sprite.height = surface->h;
    SDL_FreeSurface(surface);
    setImageModes(sprite.texture);
    return sprite;
}

void TextureCache::setImageModes(SDL_Texture* texture) const {
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* TextureCache::makeTexture(Uint32 format, int access, int width, int height) {
    SDL_Texture* texture = renderer_ ? SDL_CreateTexture(renderer_, format, access, width, height) : nullptr;
    noteMade(texture);
    setImageModes(texture);
    return texture;
}

Sprite* TextureCache::load(const std::string& path, const std::string& file) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second.texture ? &it->second : nullptr;
    Sprite sprite;
    // A surface taken from the decoder belongs to this call, and spriteOf frees it. With nothing
    // started for this path, the file is decoded here and the caller waits for it.
    const std::optional<SurfaceDecoder::Decoded> ahead = decoder_.take(path);
    const SurfaceDecoder::Decoded decoded = ahead ? *ahead : SurfaceDecoder::decode(path);
    if (decoded.surface) {
        sprite = spriteOf(decoded.surface);
        if (!sprite.texture) warnOnce(file, (std::string("cannot be drawn: ") + SDL_GetError()).c_str());
    } else {
        warnOnce(file, ("cannot be read: " + decoded.error).c_str());
    }
    // Stored even without a texture, so a failing file is not decoded again. Pointers to the
    // stored sprite survive later insertions, because unordered_map never moves its elements; only
    // erasing the entry ends them.
    Sprite& stored = images_[path] = sprite;
    return stored.texture ? &stored : nullptr;
}

std::optional<TextureCache::Located> TextureCache::locateDrawn(const std::string& file, bool prefer2x) {
    if (prefer2x) {
        std::string shown = doubleResolutionName(file);
        // The "_2x" name travels with the path so that a later warning names the file that was
        // really read.
        if (std::optional<std::string> path = locate(shown)) return Located{*path, shown};
    }
    if (std::optional<std::string> path = locate(file)) return Located{*path, file};
    return std::nullopt;
}

const Sprite* TextureCache::image(const std::string& file, bool prefer2x) {
    auto& resolved = prefer2x ? resolved2x_ : resolved_;
    auto it = resolved.find(file);
    if (it != resolved.end()) return it->second;
    Sprite* sprite = nullptr;
    if (renderer_) {
        if (std::optional<Located> drawn = locateDrawn(file, prefer2x)) {
            sprite = load(drawn->path, drawn->shown);
        } else {
            warnOnce(file, "not found");
        }
    }
    // Null is remembered as well, for a missing file, a failed load or no renderer, and later
    // calls return it without searching again.
    resolved[file] = sprite;
    return sprite;
}

void TextureCache::decodeAhead(const std::string& file, bool prefer2x) {
    if (!renderer_ || (prefer2x ? resolved2x_ : resolved_).contains(file)) return;
    std::optional<Located> drawn = locateDrawn(file, prefer2x);
    if (drawn && !images_.contains(drawn->path)) decoder_.start(drawn->path);
}

bool TextureCache::imageOnceDecoded(const std::string& file, bool prefer2x) {
    if (!renderer_ || (prefer2x ? resolved2x_ : resolved_).contains(file)) return true;
    std::optional<Located> drawn = locateDrawn(file, prefer2x);
    if (drawn && !images_.contains(drawn->path)) {
        decoder_.start(drawn->path);
        // False means ask again in a later frame; start() leaves a path already queued alone, so
        // repeated calls are harmless. Once it is decoded, image() below takes the finished
        // surface without waiting.
        if (!decoder_.isDecoded(drawn->path)) return false;
    }
    image(file, prefer2x);
    return true;
}

std::optional<Point> TextureCache::imageSize(const std::string& file) {
    auto it = sizes_.find(file);
    if (it != sizes_.end()) return it->second;
    std::optional<Point> size;
    if (auto path = locate(file)) {
        auto loaded = images_.find(*path);
        // A live texture already knows its size. Otherwise the file is decoded just to be measured
        // and its surface freed, which needs no renderer; the result, even an empty one, outlasts
        // releaseImagesExcept.
        if (loaded != images_.end() && loaded->second.texture) {
            size = Point{static_cast<float>(loaded->second.width), static_cast<float>(loaded->second.height)};
        } else {
            const SurfaceDecoder::Decoded decoded = SurfaceDecoder::decode(*path);
            if (decoded.surface) {
                size = Point{static_cast<float>(decoded.surface->w), static_cast<float>(decoded.surface->h)};
                SDL_FreeSurface(decoded.surface);
            } else {
                warnOnce(file, ("cannot be read: " + decoded.error).c_str());
            }
        }
    } else {
        warnOnce(file, "not found");
    }
    sizes_[file] = size;
    return size;
}

const Sprite* TextureCache::text(const std::string& font, int pixelSize, const std::string& text,
                                 SDL_Color color, long frame) {
    return textSprite(font, pixelSize, text, color, frame);
}

const Sprite* TextureCache::glyph(const std::string& font, int pixelSize, char glyph, SDL_Color color,
                                  long frame) {
    glyphText_.assign(1, glyph);
    Sprite* sprite = textSprite(font, pixelSize, glyphText_, color, frame);
    // Glyphs share the text map, so a one-character text drawn earlier through text() with the
    // same font, size and colour becomes permanent here too.
    if (sprite) sprite->kept = true;
    return sprite;
}

Sprite* TextureCache::textSprite(const std::string& font, int pixelSize, const std::string& text,
                                 SDL_Color color, long frame) {
    if (!renderer_ || text.empty() || pixelSize <= 0) return nullptr;
    // Built in a buffer kept between calls: a drawn frame looks up every text it shows.
    std::string& key = textKey_;
    // The separators keep font "a1" at size 2 apart from font "a" at size 12. Colour takes exactly
    // three bytes and the text comes last, so neither needs a terminator. Alpha is left out
    // because the text is rendered at 255 whatever the caller passes.
    key.clear();
    key.append(font).push_back('\x1f');
    char size[16];
    key.append(size, static_cast<std::size_t>(std::snprintf(size, sizeof size, "%d", pixelSize)));
    key.push_back('\x1f');
    key.push_back(static_cast<char>(color.r));
    key.push_back(static_cast<char>(color.g));
    key.push_back(static_cast<char>(color.b));
    key.append(text);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsedFrame = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    Sprite sprite;
    sprite.lastUsedFrame = frame;
    if (TTF_Font* ttf = fonts_.font(font, pixelSize)) {
        if (SDL_Surface* rendered =
                TTF_RenderUTF8_Blended(ttf, text.c_str(), {color.r, color.g, color.b, 255})) {
            sprite.texture = SDL_CreateTextureFromSurface(renderer_, rendered);
            noteMade(sprite.texture);
            sprite.width = rendered->w;
            sprite.height = rendered->h;
            if (sprite.texture) {
                SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(sprite.texture,
                                        smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            }
            SDL_FreeSurface(rendered);
        }
    }
    // A text that could not be rendered is stored without a texture, so it is not tried again
    // until dropStaleTexts removes the entry.
    Sprite& stored = texts_[key] = sprite;
    return stored.texture ? &stored : nullptr;
}

void TextureCache::dropStaleTexts(long frame, long maxAge) {
    std::erase_if(texts_, [&](auto& entry) {
        // With maxAge 600 at frame 700, a text last used in frame 100 stays (600 <= 600) and one
        // last used in frame 99 goes.
        if (entry.second.kept || frame - entry.second.lastUsedFrame <= maxAge) return false;
        destroy(entry.second.texture);
        return true;
    });
}

// Works by sprite, not by name: a sprite reached through any kept name, in either resolution,
// survives along with its other names. The name maps are pruned first, since they would otherwise
// point at erased sprites.
void TextureCache::releaseImagesExcept(const std::unordered_set<std::string>& keep) {
    std::unordered_set<const Sprite*> kept;
    for (const auto* resolved : {&resolved_, &resolved2x_})
        for (const auto& [file, sprite] : *resolved)
            if (sprite && keep.contains(file)) kept.insert(sprite);
    // A file not drawn stays resolved to nothing, so that it is not reported again.
    for (auto* resolved : {&resolved_, &resolved2x_})
        std::erase_if(*resolved,
                      [&](const auto& entry) { return entry.second && !kept.contains(entry.second); });
    // Entries without a texture stay, so an unreadable file is not decoded again after a scene
    // change.
    std::erase_if(images_, [&](auto& entry) {
        if (!entry.second.texture || kept.contains(&entry.second)) return false;
        destroy(entry.second.texture);
        return true;
    });
}

// Needs no renderer and loads nothing. The returned reference points into the map and stays valid
// as other names are added.
const std::optional<std::string>& TextureCache::drawnPath(const std::string& file, bool prefer2x) {
    auto& paths = prefer2x ? drawnPaths2x_ : drawnPaths_;
    auto it = paths.find(file);
    if (it != paths.end()) return it->second;
    std::optional<Located> drawn = locateDrawn(file, prefer2x);
    return paths[file] = drawn ? std::optional<std::string>(drawn->path) : std::nullopt;
}

bool TextureCache::hasImage(const std::string& file) const {
    for (const auto* resolved : {&resolved_, &resolved2x_})
        if (auto it = resolved->find(file); it != resolved->end() && it->second) return true;
    return false;
}

}  // namespace engine
