#pragma once
// A hidden SDL window with a software Renderer, a temporary asset folder for image fixtures made at
// test time, and pixel checks on the saved screenshot.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "engine/renderer.h"

namespace engine::test {

/// A screenshot loaded back as RGBA bytes, indexed in window pixels.
class Shot {
  public:
    explicit Shot(SDL_Surface* s)
        : surface_(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr) {
        if (s) SDL_FreeSurface(s);
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Color at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    SDL_Surface* surface_;
};

inline constexpr Color RED{255, 0, 0, 255};
inline constexpr Color GREEN{0, 255, 0, 255};
inline constexpr Color BLUE{0, 0, 255, 255};
inline constexpr Color WHITE{255, 255, 255, 255};
inline constexpr Color BLACK{0, 0, 0, 255};

inline ::testing::AssertionResult colorNear(const Shot& shot, int x, int y, Color want, int tolerance = 3) {
    const Color got = shot.at(x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", "
                                         << int(got.g) << ", " << int(got.b) << "), expected (" << int(want.r)
                                         << ", " << int(want.g) << ", " << int(want.b) << ")";
}

class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_Init(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests have "/0" in their names
        dir_ = std::filesystem::temp_directory_path() /
               ("dunebolt_render_" + name + "_" + std::to_string(SDL_GetPerformanceCounter()));
        std::filesystem::create_directories(dir_);
        stage = std::make_shared<Group>();
    }

    void TearDown() override {
        renderer.reset();
        if (window_) SDL_DestroyWindow(window_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// Opens the hidden window (window pixels) and its renderer, closing any open one; call after
    /// writing fixtures. `fontPathsMemo`: the renderer's memo of font lookups (none by default).
    void open(int width, int height, const std::string& fontPathsMemo = {}) {
        renderer.reset();
        if (window_) SDL_DestroyWindow(window_);
        window_ = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer = std::make_unique<Renderer>(window_, AssetLocator({dir_.string()}),
                                              RendererChoice::software, fontPathsMemo);
    }

    /// Writes a solid-colour PNG of `w` × `h` pixels into the asset folder.
    void writeImage(const std::string& name, int w, int h, Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, path(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    /// Renders the stage and reads the frame back through a saved PNG screenshot.
    std::unique_ptr<Shot> frame() {
        renderer->render(*stage);
        const std::string file = path("shot.png");
        EXPECT_TRUE(renderer->saveScreenshot(file));
        auto shot = std::make_unique<Shot>(IMG_Load(file.c_str()));
        EXPECT_TRUE(shot->valid());
        return shot;
    }

    /// The pixels the screen shows now, row by row: the window surface the software renderer drew
    /// into and presented, read as it is (no frame drawn again, unlike a screenshot).
    std::vector<Uint32> screenPixels() const {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        std::vector<Uint32> pixels;
        if (!s || s->format->BytesPerPixel != 4) return pixels;
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
        }
        return pixels;
    }

    template <class T, class... Args>
    std::shared_ptr<T> add(Group& parent, Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        parent.insert(object);
        return object;
    }

    /// A rectangle with its top-left corner at (x, y).
    std::shared_ptr<RectShape> cornerRect(Group& parent, float x, float y, float w, float h, Color fill) {
        auto r = add<RectShape>(parent, w, h);
        r->anchorX = r->anchorY = 0;
        r->x = x;
        r->y = y;
        r->fill = fill;
        return r;
    }

    std::shared_ptr<Group> stage;
    std::unique_ptr<Renderer> renderer;

  private:
    std::filesystem::path dir_;
    SDL_Window* window_ = nullptr;
};

}  // namespace engine::test
