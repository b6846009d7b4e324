// The screen's translucent boxes blended by the game's own loop must give SDL's pixels exactly: every
// byte value under every alpha, boxes at fractional positions, cut by the screen's edge and the clip.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/private/render_blend_fill.h"

namespace {

// Each box is drawn twice from the same starting pixels, once by SDL_RenderFillRectF and once by
// engine::blendFillLikeSdl, and the two results are compared word for word. Both ways share one
// SoftwareScreen, so each repaints the whole surface first and lifts its clip afterwards. A second
// test covers draws the engine's function must decline by returning false. At 256 wide, one row
// has room for every byte value.
constexpr int W = 256, H = 64;

/// An offscreen window with SDL's software renderer, whose screen starts from given pixels.
class SoftwareScreen {
  public:
    // A failed step leaves renderer_ null instead of throwing, so a test must check renderer()
    // before using anything else here.
    SoftwareScreen() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("blend", 0, 0, W, H, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    ~SoftwareScreen() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return SDL_GetWindowSurface(window_); }

    void paint(const std::vector<std::uint32_t>& pixels) {
        // SDL queues draw calls; one still waiting would otherwise land on top of the new pixels.
        SDL_RenderFlush(renderer_);
        SDL_Surface* s = surface();
        // Rows are copied one at a time because the surface's pitch may be wider than W * 4 bytes.
        for (int y = 0; y < H; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + y * W, W * 4);
    }
    std::vector<std::uint32_t> read() {
        // Without the flush, a fill still in the queue would be missing from the copy.
        SDL_RenderFlush(renderer_);
        SDL_Surface* s = surface();
        std::vector<std::uint32_t> out(W * H);
        for (int y = 0; y < H; ++y)
            std::memcpy(out.data() + y * W, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, W * 4);
        return out;
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// The clip is borrowed and must outlive the box; null means no clip.
struct Box {
    SDL_FRect rect;
    SDL_Color color;
    const SDL_Rect* clip;
};

std::vector<std::uint32_t> drawnBySdl(SoftwareScreen& screen, const std::vector<std::uint32_t>& start,
                                      const Box& box) {
    screen.paint(start);
    SDL_Renderer* r = screen.renderer();
    SDL_RenderSetClipRect(r, box.clip);
    // SDL's default draw mode is no blending, which would overwrite the pixels and ignore alpha.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, box.color.r, box.color.g, box.color.b, box.color.a);
    SDL_RenderFillRectF(r, &box.rect);
    auto out = screen.read();
    SDL_RenderSetClipRect(r, nullptr);
    return out;
}

std::vector<std::uint32_t> drawnByTheGame(SoftwareScreen& screen, const std::vector<std::uint32_t>& start,
                                          const Box& box, bool& handled) {
    screen.paint(start);
    SDL_RenderSetClipRect(screen.renderer(), box.clip);
    handled = engine::blendFillLikeSdl(screen.renderer(), box.rect, box.color);
    auto out = screen.read();
    SDL_RenderSetClipRect(screen.renderer(), nullptr);
    return out;
}

TEST(BlendFill, GivesSdlsPixelsForEveryByteAlphaAndCut) {
    SoftwareScreen screen;
    ASSERT_TRUE(screen.renderer()) << SDL_GetError();
    // Both accepted formats are 32 bits with red, green and blue in the same places, which the W *
    // 4 row copies and the packed ramp words rely on.
    const Uint32 format = screen.surface()->format->format;
    ASSERT_TRUE(format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
        << "the offscreen screen is " << SDL_GetPixelFormatName(format);

    // Row y holds every byte value in every channel, shifted by y, so each channel meets all 256.
    std::vector<std::uint32_t> ramp(W * H);
    // The fixed seed gives the same pixels on every run.
    std::mt19937 random(7);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t v = (x + y) & 0xFF;
            // Even rows are grey: at y 2, x 255, v is 257 & 0xFF = 1, giving 0x01010101. Odd rows
            // are random, so channels differ within a pixel.
            ramp[y * W + x] = y % 2 ? random() : v | v << 8 | v << 16 | v << 24;
        }

    const SDL_Rect clip{13, 5, 200, 40};
    std::vector<Box> boxes;
    // Alpha 255 is left to the next test, which expects it to be declined. Red wraps as a byte:
    // alpha 37 gives 259, stored as 3.
    for (int alpha = 1; alpha < 255; ++alpha)
        boxes.push_back(
            {{0, 0, W, H},
             {static_cast<Uint8>(alpha * 7), 40, static_cast<Uint8>(255 - alpha), static_cast<Uint8>(alpha)},
             nullptr});
    boxes.push_back({{3.7f, 2.2f, 101.9f, 20.6f}, {0, 0, 0, 128}, nullptr});          // fractional
    // Spans x -20.5 to 69.5 and y -3 to 397, so it is cut at the left, top and bottom.
    boxes.push_back({{-20.5f, -3.0f, 90.0f, 400.0f}, {255, 255, 255, 64}, nullptr});  // past the edges
    boxes.push_back({{0, 0, W, H}, {10, 200, 30, 200}, &clip});                       // clipped
    boxes.push_back({{230, 50, 0.4f, 0.3f}, {90, 90, 90, 90}, nullptr});              // under a pixel
    boxes.push_back({{300, 10, 20, 20}, {90, 90, 90, 90}, nullptr});                  // off the screen

    for (const Box& box : boxes) {
        bool handled = false;
        const auto want = drawnBySdl(screen, ramp, box);
        const auto got = drawnByTheGame(screen, ramp, box, handled);
        // Equal pixels are not enough: a box off the screen would match even if the function had
        // declined it.
        ASSERT_TRUE(handled) << "alpha " << int(box.color.a);
        std::size_t differing = 0, first = 0;
        // The count is only touched on a mismatch, so first keeps the earliest one; index 300 is
        // reported as 44,1.
        for (std::size_t i = 0; i < want.size(); ++i)
            if (want[i] != got[i] && differing++ == 0) first = i;
        ASSERT_EQ(differing, 0u) << "alpha " << int(box.color.a) << " box " << box.rect.x << "," << box.rect.y
                                 << ": first at " << first % W << "," << first / W << ": SDL " << std::hex
                                 << want[first] << ", the game " << got[first];
    }
}

TEST(BlendFill, LeavesWhatItDoesNotHandleToSdl) {
    SoftwareScreen screen;
    ASSERT_TRUE(screen.renderer()) << SDL_GetError();
    const SDL_FRect all{0, 0, W, H};
    EXPECT_FALSE(engine::blendFillLikeSdl(screen.renderer(), all, {0, 0, 0, 255})) << "opaque";
    SDL_Texture* target = SDL_CreateTexture(screen.renderer(), screen.surface()->format->format,
                                            SDL_TEXTUREACCESS_TARGET, W, H);
    ASSERT_TRUE(target);
    SDL_SetRenderTarget(screen.renderer(), target);
    EXPECT_FALSE(engine::blendFillLikeSdl(screen.renderer(), all, {0, 0, 0, 128})) << "a render target";
    // The screen is the target again before the scale is set, so the last check differs from a
    // plain translucent fill by scale alone.
    SDL_SetRenderTarget(screen.renderer(), nullptr);
    SDL_DestroyTexture(target);
    SDL_RenderSetScale(screen.renderer(), 2, 2);
    EXPECT_FALSE(engine::blendFillLikeSdl(screen.renderer(), all, {0, 0, 0, 128})) << "scaled";
}

}  // namespace
