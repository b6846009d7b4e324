// The star bar: its two clipped images on the display tree, and where the drawn dividing line falls
// on a double-resolution headless screenshot.

#include "scoring/star_scale.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

struct FillCase {
    double fraction;
    float filledShift;  // mask offset of the filled image
    float emptyShift;   // mask offset of the empty image
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << "fraction " << c.fraction;
}

class StarScaleTreeTest : public ::testing::TestWithParam<FillCase> {
  protected:
    testing_support::GameRig rig;
};

TEST_P(StarScaleTreeTest, TheTwoOpeningsMeetAt69TimesTheFraction) {
    auto bar = scoring::newStarScale(rig.app(), GetParam().fraction);
    ASSERT_EQ(bar->numChildren(), 2u);
    auto filled = std::dynamic_pointer_cast<engine::Image>(bar->children()[0]);
    auto empty = std::dynamic_pointer_cast<engine::Image>(bar->children()[1]);
    ASSERT_NE(filled, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(filled->file, "ScoreFilled.png");
    EXPECT_EQ(empty->file, "ScoreEmpty.png");
    for (const auto& img : {filled, empty}) {
        EXPECT_EQ(img->w, 69);
        EXPECT_EQ(img->h, 13);
        EXPECT_EQ(img->x, 0);
        EXPECT_EQ(img->y, 0);
        ASSERT_TRUE(img->mask.has_value());
        EXPECT_EQ(img->mask->width, 69);
        EXPECT_EQ(img->mask->height, 13);
        EXPECT_EQ(img->mask->y, 0);
    }
    EXPECT_NEAR(filled->mask->x, GetParam().filledShift, 1e-4);
    EXPECT_NEAR(empty->mask->x, GetParam().emptyShift, 1e-4);
    EXPECT_EQ(bar->height(), 13);
    EXPECT_EQ(bar->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fractions, StarScaleTreeTest,
                         ::testing::Values(FillCase{0, -69, 0}, FillCase{1, 0, 69},
                                           FillCase{0.5, -34.5f, 34.5f}, FillCase{2.0 / 3, -23, 46},
                                           FillCase{10000.0 / 15000, -23, 46},
                                           FillCase{0.123, -69 * 0.877f, 69 * 0.123f},
                                           // Outside 0 … 1 the bar stays whole.
                                           FillCase{1.4, 0, 69}, FillCase{-0.2, -69, 0}));

/// A screenshot read back as RGBA, in window pixels.
class Pixels {
  public:
    explicit Pixels(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Pixels() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    bool valid() const { return surface_ != nullptr; }
    Uint32 at(int x, int y) const {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                y * surface_->pitch + x * 4);
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// Three bars drawn at 960 × 640 (two window pixels per content pixel): full, empty and two thirds.
// Every column of the two-thirds bar left of the line must be the full bar's column, every column
// right of it the empty bar's.
TEST(StarScaleRender, TwoThirdsDividesTheBar46ContentPixelsFromItsLeftEdge) {
    testing_support::TempDir docs;
    auto config = testing_support::headlessConfig(docs.str());
    config.windowWidth = 960;
    config.windowHeight = 640;
    engine::Engine engine(config);
    app::App app(engine);

    const double fractions[] = {1, 0, 2.0 / 3};
    const float ys[] = {60, 160, 260};
    for (int i = 0; i < 3; ++i) {
        auto bar = scoring::newStarScale(app, fractions[i]);
        bar->x = 240;
        bar->y = ys[i];
        engine.screen().insert(bar);
    }
    const std::string file = docs.str() + "/bars.png";
    ASSERT_TRUE(engine.saveScreenshot(file));
    Pixels shot(file);
    ASSERT_TRUE(shot.valid());

    const int scale = 2;
    const int left = static_cast<int>((240 - 34.5) * scale);  // 411
    const int line = left + 46 * scale;                       // 503
    auto sameColumn = [&](int x, float yA, float yB) {
        for (int dy = -13; dy < 13; ++dy)
            if (shot.at(x, static_cast<int>(yA * scale) + dy) !=
                shot.at(x, static_cast<int>(yB * scale) + dy))
                return false;
        return true;
    };
    int differingLeft = 0, differingRight = 0;
    for (int x = left; x < left + 69 * scale; ++x) {
        const bool full = sameColumn(x, 260, 60);
        const bool empty = sameColumn(x, 260, 160);
        if (x < line) {
            EXPECT_TRUE(full) << "column " << x - left << " left of the line is not the filled stars'";
        } else {
            EXPECT_TRUE(empty) << "column " << x - left << " right of the line is not the empty stars'";
        }
        // Columns where filled and empty stars differ are the ones that locate the line.
        if (!sameColumn(x, 60, 160)) (x < line ? differingLeft : differingRight) += (std::abs(x - line) <= 4);
    }
    EXPECT_GT(differingLeft, 0);
    EXPECT_GT(differingRight, 0);
}

}  // namespace
