#pragma once
// A translucent box blended over the software renderer's screen, pixel for pixel as SDL's own
// SDL_RenderFillRectF with SDL_BLENDMODE_BLEND blends it (its colour premultiplied by its alpha, each
// channel c becoming c × (255 − alpha) / 255 plus that colour, in whole numbers), but eight channels
// at a time: a popup's full-screen dimming at 960 × 640 took SDL about 2 ms.

#include <SDL.h>

namespace engine {

/// Blends `color` (alpha below 255) over `rect` (window pixels, cut to whole pixels as SDL cuts
/// them) of the window surface that the software `renderer` draws into, within the renderer's clip.
/// Runs the renderer's queued commands first. False, with nothing drawn, for what it does not handle
/// (another renderer or a render target, a surface other than ARGB8888 or RGB888, a scale or viewport
/// offset, an opaque colour): the caller then fills through SDL.
bool blendFillLikeSdl(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color);

}  // namespace engine
