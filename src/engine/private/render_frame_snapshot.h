#pragma once
// The leading part of the frame kept drawn in a texture of the screen's size and pixel format. When
// a frame begins with the same commands as the frame on the screen (a paused level under a popup, a
// menu behind its one pressed button), that part is one copy of the texture instead of every draw
// it took. Those commands drawn into the texture and the texture copied without blending give the
// very pixels that drawing them on the screen gives.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/private/render_draw_list.h"

namespace engine {

class FrameSnapshot {
  public:
    /// `format`: the pixel format of the renderer's output (the window surface's, for the software
    /// renderer). Without render-target support every frame is drawn whole.
    FrameSnapshot(SDL_Renderer* renderer, Uint32 format);
    ~FrameSnapshot();
    FrameSnapshot(const FrameSnapshot&) = delete;
    FrameSnapshot& operator=(const FrameSnapshot&) = delete;

    /// Clears the `width` × `height` output and draws `frame` on it (not presented), given that its
    /// first `common` commands are those of the frame drawn before it, with the textures of
    /// `generation` (see TextureCache::generation). `keepWhole`: the texture then holds all of
    /// `frame`, for frames to come that begin with it. Returns the number of SDL draw calls.
    int draw(const DrawList& frame, std::size_t common, std::uint64_t generation, int width, int height,
             bool keepWhole = false);

    /// Leading commands of the last frame drawn that the texture holds (0: none).
    std::size_t heldCommands() const { return held_; }
    /// The texture's pixels are gone (a lost GPU device): it is drawn again when next used.
    void forget() { held_ = 0; }

  private:
    bool ensureTexture(int width, int height);

    SDL_Renderer* renderer_;
    Uint32 format_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t held_ = 0;
    std::uint64_t generation_ = 0;
    bool failed_ = false;
};

}  // namespace engine
