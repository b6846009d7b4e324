// Images drawn in pieces (Image::drawnInPieces): the screen shows exactly the pixels the whole image
// gives, wherever it lies (whole, fractional and negative positions, faded, over other drawing,
// scaled), and only the pieces near the screen have textures.

#include <fstream>
#include <random>

#include "render_fixture.h"

namespace engine::test {
namespace {

// A JPEG of `w` × `h` pixels of noise over a gradient, so that any pixel out of place shows.
void writeNoiseJpeg(const std::string& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = static_cast<Uint8>(x + random() % 64);
            row[x * 4 + 1] = static_cast<Uint8>(y + random() % 64);
            row[x * 4 + 2] = static_cast<Uint8>(random());
            row[x * 4 + 3] = 255;
        }
    }
    ASSERT_EQ(IMG_SaveJPG(s, file.c_str(), 85), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

struct Placement {
    float x, y;  // the image's centre, content pixels
    float alpha;
};

struct PiecesCase {
    int width, height;  // window
    std::vector<Placement> placements;
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class PiecesTest : public RenderTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(PiecesTest, DrawTheSamePixelsAsTheWholeImage) {
    const PiecesCase& c = GetParam();
    // 700 × 500 content pixels, and its double-resolution file.
    writeNoiseJpeg(path("big.jpg"), 700, 500);
    writeNoiseJpeg(path("big_2x.jpg"), 1400, 1000);
    open(c.width, c.height);
    cornerRect(*stage, 0, 0, 480, 320, Color{40, 90, 200, 255});
    auto image = add<Image>(*stage, "big.jpg", 700.0f, 500.0f);
    cornerRect(*stage, 50, 40, 30, 20, Color{250, 250, 0, 160});  // drawn over it
    for (const Placement& p : c.placements) {
        image->x = p.x;
        image->y = p.y;
        image->alpha = p.alpha;
        image->drawnInPieces = false;
        renderer->render(*stage);
        const std::vector<Uint32> whole = screenPixels();
        image->drawnInPieces = true;
        renderer->render(*stage);
        const std::vector<Uint32> pieced = screenPixels();
        ASSERT_FALSE(whole.empty());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] != pieced[i];
        EXPECT_EQ(differing, 0u) << "at (" << p.x << ", " << p.y << ") alpha " << p.alpha;
    }
}

const std::vector<Placement> PLACES = {
    {350, 250, 1},   {240, 160, 1},     {-100.25f, 130.5f, 1},  {123.4f, -37.6f, 1}, {531.75f, 333.3f, 1},
    {0.5f, 0.5f, 1}, {-0.4f, -0.6f, 1}, {300.3f, 200.7f, 0.5f}, {-200, -150, 1},     {800, 600, 1}};

INSTANTIATE_TEST_SUITE_P(Windows, PiecesTest,
                         ::testing::Values(PiecesCase{480, 320, PLACES}, PiecesCase{960, 640, PLACES},
                                           PiecesCase{720, 480, PLACES}, PiecesCase{1000, 700, PLACES}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(RenderTest, PiecesMadeAheadWhileTheImageMovesShowItsPixels) {
    writeNoiseJpeg(path("big.jpg"), 1200, 900);
    open(480, 320);
    auto image = add<Image>(*stage, "big.jpg", 1200.0f, 900.0f);
    image->drawnInPieces = true;
    image->x = 500;
    image->y = 400;
    renderer->render(*stage);
    // A few window pixels a frame, as a camera follows: the pieces coming into view were made
    // ahead, on the decoding thread, while they were still off the screen.
    for (int step = 0; step < 40; ++step) {
        image->x -= 3.25f;
        image->y -= 2.5f;
        renderer->render(*stage);
    }
    const std::vector<Uint32> pieced = screenPixels();
    image->drawnInPieces = false;
    renderer->render(*stage);
    EXPECT_TRUE(screenPixels() == pieced);
}

TEST_F(RenderTest, OnlyThePiecesNearTheScreenHaveTextures) {
    writeNoiseJpeg(path("big_2x.jpg"), 1920, 1280);
    open(960, 640);
    auto image = add<Image>(*stage, "big.jpg", 960.0f, 640.0f);
    image->drawnInPieces = true;
    image->x = 480;  // its top left quarter on the screen
    image->y = 320;
    renderer->render(*stage);
    const int pieces = renderer->madeImagePieces();
    // The screen is 15 × 10 pieces of 64; what lies within one piece of it is made too.
    EXPECT_GE(pieces, 15 * 10);
    EXPECT_LE(pieces, 17 * 12);
    EXPECT_FALSE(renderer->hasImage("big.jpg"));  // never made whole

    // Moved off the screen, farther than pieces are kept: every piece is freed.
    image->x = -2000;
    renderer->render(*stage);
    EXPECT_EQ(renderer->madeImagePieces(), 0);
    image->x = 480;
    renderer->render(*stage);
    EXPECT_GE(renderer->madeImagePieces(), 15 * 10);
    stage->removeAll();
    renderer->render(*stage);
    EXPECT_EQ(renderer->madeImagePieces(), 0);
}

TEST_F(RenderTest, AnUnreadableImageInPiecesWarnsOnceAndDrawsNothing) {
    {
        std::ofstream junk(path("junk.jpg"));
        junk << "not a jpeg";
    }
    open(480, 320);
    add<Image>(*stage, "junk.jpg", 100.0f, 100.0f)->drawnInPieces = true;
    add<Image>(*stage, "nowhere.jpg", 100.0f, 100.0f)->drawnInPieces = true;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) renderer->render(*stage);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // One line each, naming the image in quotes.
    EXPECT_NE(err.find("\"junk.jpg\""), std::string::npos) << err;
    EXPECT_EQ(err.find("\"junk.jpg\""), err.rfind("\"junk.jpg\"")) << err;
    EXPECT_NE(err.find("\"nowhere.jpg\""), std::string::npos) << err;
    EXPECT_EQ(err.find("\"nowhere.jpg\""), err.rfind("\"nowhere.jpg\"")) << err;
    EXPECT_EQ(renderer->madeImagePieces(), 0);
}

}  // namespace
}  // namespace engine::test
