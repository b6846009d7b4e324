#include "engine/private/render_frame_snapshot.h"

#include <cstdio>

namespace engine {

FrameSnapshot::FrameSnapshot(SDL_Renderer* renderer, Uint32 format)
    : renderer_(renderer), format_(format), failed_(!renderer || !SDL_RenderTargetSupported(renderer)) {}

FrameSnapshot::~FrameSnapshot() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool FrameSnapshot::ensureTexture(int width, int height) {
    if (texture_ && width == width_ && height == height_) return true;
    if (failed_) return false;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture_) {
        // Frames are then drawn whole, as they would be without it.
        std::fprintf(stderr, "WARNING: No texture to keep the unchanged part of frames in: %s\n",
                     SDL_GetError());
        failed_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    width_ = width;
    height_ = height;
    return true;
}

int FrameSnapshot::draw(const DrawList& frame, std::size_t common, std::uint64_t generation, int width,
                        int height, bool keepWhole) {
    // A changed texture may sit at an address the held commands name, so nothing of it is trusted.
    if (held_ > common || generation != generation_ || width != width_ || height != height_) held_ = 0;
    int calls = 0;
    // Growing what is held costs nothing (those draws go to the texture instead of the screen), but
    // starting over costs one more copy of the whole screen: worth it only for a leading part that
    // draws more pixels than the screen has.
    if (keepWhole) common = frame.size();
    const bool grow = common > held_ && (keepWhole || held_ > 0 ||
                                         frame.coveredPixels(common) > static_cast<double>(width) * height);
    if (grow && ensureTexture(width, height)) {
        SDL_SetRenderTarget(renderer_, texture_);
        if (held_ == 0) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        calls += frame.execute(renderer_, held_, common);
        SDL_SetRenderTarget(renderer_, nullptr);
        held_ = common;
        generation_ = generation;
    }
    if (held_ > 0) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // covers the whole output
        ++calls;
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    return calls + frame.execute(renderer_, held_);
}

}  // namespace engine
