// The letterboxed content area: scale, margins, window-to-content mapping, and drawing into the
// margins.

#include "render_fixture.h"

namespace engine::test {
namespace {

struct LayoutCase {
    int width, height;
    float scale;
    Letterbox margins;  // content pixels
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class LetterboxTest : public RenderTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LetterboxTest, ScalesUniformlyAndCentres) {
    const LayoutCase c = GetParam();
    open(c.width, c.height);
    EXPECT_FLOAT_EQ(renderer->contentScale(), c.scale);
    const Letterbox m = renderer->letterbox();
    EXPECT_NEAR(m.left, c.margins.left, 0.01);
    EXPECT_NEAR(m.top, c.margins.top, 0.01);
    EXPECT_NEAR(m.right, c.margins.right, 0.01);
    EXPECT_NEAR(m.bottom, c.margins.bottom, 0.01);
    const Point origin = renderer->windowToContent(c.margins.left * c.scale, c.margins.top * c.scale);
    EXPECT_NEAR(origin.x, 0, 0.01);
    EXPECT_NEAR(origin.y, 0, 0.01);
    const Point corner = renderer->windowToContent(static_cast<float>(c.width) - c.margins.right * c.scale,
                                                   static_cast<float>(c.height) - c.margins.bottom * c.scale);
    EXPECT_NEAR(corner.x, CONTENT_WIDTH, 0.01);
    EXPECT_NEAR(corner.y, CONTENT_HEIGHT, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         ::testing::Values(LayoutCase{480, 320, 1, {0, 0, 0, 0}},
                                           LayoutCase{960, 640, 2, {0, 0, 0, 0}},
                                           LayoutCase{1000, 640, 2, {10, 0, 10, 0}},
                                           LayoutCase{480, 400, 1, {0, 40, 0, 40}},
                                           LayoutCase{720, 800, 1.5f, {0, 106.6667f, 0, 106.6667f}}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A 1000 × 640 window: scale 2 and a 20-pixel margin on either side. The content area lands in
// between, and an object in a margin is still drawn (the game covers margins itself).
TEST_F(RenderTest, ContentAreaSitsBetweenTheMargins) {
    open(1000, 640);
    cornerRect(*stage, 0, 0, 480, 320, WHITE);
    cornerRect(*stage, -10, 100, 10, 10, RED);  // the whole left margin's width
    auto shot = frame();
    ASSERT_EQ(shot->width(), 1000);
    EXPECT_TRUE(colorNear(*shot, 19, 50, BLACK));
    EXPECT_TRUE(colorNear(*shot, 20, 50, WHITE));
    EXPECT_TRUE(colorNear(*shot, 979, 50, WHITE));
    EXPECT_TRUE(colorNear(*shot, 980, 50, BLACK));
    EXPECT_TRUE(colorNear(*shot, 0, 200, RED));
    EXPECT_TRUE(colorNear(*shot, 19, 219, RED));
}

}  // namespace
}  // namespace engine::test

// The GL renderer strings of Mesa's CPU rasterisers, as glGetString(GL_RENDERER) gives them, and of
// drivers that draw on a graphics card.
TEST(RendererChoice, KnowsTheGlRasterisersThatDrawOnTheCpu) {
    for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer (swrast)",
                            "LLVMPIPE", "Mesa DRI swrast"})
        EXPECT_TRUE(engine::isSoftwareRasterizer(cpu)) << cpu;
    for (const char* gpu : {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)",
                            "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                            "virgl", "", "llvm", "soft pipe"})
        EXPECT_FALSE(engine::isSoftwareRasterizer(gpu)) << gpu;
}
