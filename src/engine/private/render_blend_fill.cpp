/*
 * Writes a translucent colour straight into the window surface's bytes, once a run of checks has
 * shown that the renderer draws there unscaled and without an offset. blendFillLikeSdl flushes the
 * renderer, finds which byte of a pixel holds which channel, trims the box to the clip and hands
 * each row to blendRow. A false result comes before this code writes a pixel, so the caller can
 * fill the same box without blending it twice.
 */
#include "engine/private/render_blend_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 for 0 <= x <= 255 × 255, as SDL's whole-number division gives it.
inline unsigned div255(unsigned x) {
    // Exact without a division: 254 gives (254 + 1 + 0) >> 8 = 0, 255 gives 256 >> 8 = 1, and
    // 65025 gives (65025 + 1 + 254) >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// One row of `count` pixels: every byte b of a pixel becomes b × keep / 255 + add[byte], and the
// bytes `zero` marks (an unused alpha byte) become 0, as SDL writes them.
void blendRow(std::uint8_t* row, int count, unsigned keep, const std::uint8_t add[4], const bool zero[4]) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i addLanes = _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
    std::uint8_t maskBytes[16];
    for (int b = 0; b < 16; ++b) maskBytes[b] = zero[b % 4] ? 0 : 0xFF;
    __m128i mask;
    std::memcpy(&mask, maskBytes, sizeof mask);
    const __m128i none = _mm_setzero_si128();
    const auto blend = [&](__m128i lanes) {
        lanes = _mm_mullo_epi16(lanes, keepLanes);
        // The steps of div255 in 16-bit lanes: with `keep` at most 254 the product is at most
        // 64770, so adding 1 and 253 does not overflow, and the logical shifts treat it as
        // unsigned.
        lanes = _mm_add_epi16(_mm_add_epi16(lanes, one), _mm_srli_epi16(lanes, 8));
        // The sum stays within 255, as the kept part is at most 255 − alpha and the added part at
        // most alpha, so the pack below never has to saturate.
        return _mm_add_epi16(_mm_srli_epi16(lanes, 8), addLanes);
    };
    // Of ten pixels, eight go through here and two through the loop below. Loads are unaligned
    // because a box may start at any column.
    for (; i + 4 <= count; i += 4) {
        std::uint8_t* at = row + i * 4;
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i low = blend(_mm_unpacklo_epi8(pixels, none));
        const __m128i high = blend(_mm_unpackhi_epi8(pixels, none));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_and_si128(_mm_packus_epi16(low, high), mask));
    }
#endif
    for (; i < count; ++i) {
        std::uint8_t* at = row + i * 4;
        for (int b = 0; b < 4; ++b)
            at[b] = zero[b] ? 0 : static_cast<std::uint8_t>(div255(at[b] * keep) + add[b]);
    }
}

// The byte of a 32-bit pixel (in memory order) that `mask` selects.
int byteOf(Uint32 mask) {
    for (int b = 0; b < 4; ++b) {
        const Uint32 lane = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFFu << (8 * b) : 0xFF000000u >> (8 * b);
        if (mask == lane) return b;
    }
    // A mask that is not exactly one whole byte, zero included, makes the caller give up.
    return -1;
}

}  // namespace

bool blendFillLikeSdl(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color) {
    if (!renderer || color.a == 255 || color.a == 0 || SDL_GetRenderTarget(renderer)) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return false;
    SDL_RenderFlush(renderer);  // what was asked before lies under the box, and the surface is current
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    int outputW = 0, outputH = 0;
    if (!screen || SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0 || outputW != screen->w ||
        outputH != screen->h)
        return false;
    const Uint32 format = screen->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return false;
    const SDL_PixelFormat& pf = *screen->format;
    const int r = byteOf(pf.Rmask), g = byteOf(pf.Gmask), b = byteOf(pf.Bmask);
    // RGB888 has no alpha mask, so its spare byte is what the others leave of 0 + 1 + 2 + 3 = 6:
    // with 2, 1 and 0 taken it is 3.
    const int a = format == SDL_PIXELFORMAT_ARGB8888 ? byteOf(pf.Amask) : 6 - r - g - b;
    if (r < 0 || g < 0 || b < 0 || a < 0 || a > 3) return false;

    // SDL cuts the box to whole pixels by truncation, at least one pixel each way, and keeps it
    // within the clip and the viewport.
    SDL_Rect box{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                 std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect limit{0, 0, std::min(viewport.w, screen->w), std::min(viewport.h, screen->h)};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        // A box with nothing visible counts as handled, so the caller does not fill it.
        if (!SDL_IntersectRect(&limit, &clip, &limit)) return true;
    }
    if (!SDL_IntersectRect(&box, &limit, &box)) return true;

    const unsigned alpha = color.a;
    std::uint8_t add[4];
    bool zero[4] = {false, false, false, false};
    // Red 200 at alpha 128 adds 25600 / 255 = 100; a screen byte of 255 keeps 127 and ends at 227.
    add[r] = static_cast<std::uint8_t>(color.r * alpha / 255);
    add[g] = static_cast<std::uint8_t>(color.g * alpha / 255);
    add[b] = static_cast<std::uint8_t>(color.b * alpha / 255);
    // An opaque screen pixel stays opaque: 255 × (255 − alpha) / 255 + alpha = 255.
    add[a] = format == SDL_PIXELFORMAT_ARGB8888 ? static_cast<std::uint8_t>(alpha) : 0;
    zero[a] = format != SDL_PIXELFORMAT_ARGB8888;

    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
    auto* pixels = static_cast<std::uint8_t*>(screen->pixels);
    for (int y = box.y; y < box.y + box.h; ++y)
        blendRow(pixels + static_cast<std::ptrdiff_t>(y) * screen->pitch + box.x * 4, box.w, 255 - alpha, add,
                 zero);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return true;
}

}  // namespace engine
