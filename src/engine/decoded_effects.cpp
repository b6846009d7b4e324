/*
 * Keeps decoded sound effects in a list searched by file path and mixer output settings, so a
 * repeated request gets the same chunk back; the store owns the chunks and frees them when it is
 * destroyed.
 */
#include "engine/decoded_effects.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

DecodedEffects::~DecodedEffects() {
    for (const Kept& k : kept_) Mix_FreeChunk(k.chunk);
}

Mix_Chunk* DecodedEffects::decode(const std::string& path) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // A chunk holds the samples converted for the output it was decoded for.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
    // A path asked for again under another output gets an entry of its own, and the older chunk
    // stays valid.
    const auto same = [&](const Kept& k) {
        return k.path == path && k.rate == rate && k.format == format && k.channels == channels;
    };
    if (auto it = std::find_if(kept_.begin(), kept_.end(), same); it != kept_.end()) return it->chunk;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk) kept_.push_back({path, rate, format, channels, chunk});
    return chunk;
}

}  // namespace engine
