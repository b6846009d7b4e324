// Text: measuring in the named fonts, the fallback for unknown names, and drawing crisp at the
// window's scale.

#include "render_fixture.h"

namespace engine::test {
namespace {

class TextTest : public RenderTest, public ::testing::WithParamInterface<const char*> {};

// The stderr capture spans the three measurements only, so a warning from any of them fails the
// empty-string check while output from opening the window does not count.
TEST_P(TextTest, NamedFontsMeasureWithoutWarnings) {
    open(480, 320);
    ::testing::internal::CaptureStderr();
    const Point small = renderer->measure(GetParam(), 20, "Level 1");
    const Point large = renderer->measure(GetParam(), 40, "Level 1");
    const Point longer = renderer->measure(GetParam(), 20, "Level 1 complete");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_GT(small.x, 40);
    EXPECT_LT(small.x, 120);
    EXPECT_GE(small.y, 18);
    EXPECT_LE(small.y, 32);
    // Doubling the font size must double both dimensions to within 15% of the small one: a width
    // of 80 at size 20 allows 148 to 172 at size 40, which leaves room for hinting and rounding.
    EXPECT_NEAR(large.x, 2 * small.x, 0.15 * small.x);
    EXPECT_NEAR(large.y, 2 * small.y, 0.15 * small.y);
    EXPECT_GT(longer.x, 1.8 * small.x);
    EXPECT_FLOAT_EQ(longer.y, small.y);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextTest,
                         ::testing::Values("Helvetica-Bold", "Helvetica", "Georgia-Bold", "Georgia",
                                           "native.systemFont", "native.systemFontBold"));

TEST_F(RenderTest, BoldIsWiderThanRegular) {
    open(480, 320);
    EXPECT_GT(renderer->measure("Helvetica-Bold", 30, "Mission").x,
              renderer->measure("Helvetica", 30, "Mission").x);
}

TEST_F(RenderTest, UnknownFontWarnsOnceAndFallsBack) {
    open(480, 320);
    ::testing::internal::CaptureStderr();
    const Point a = renderer->measure("Comic Nonsense", 20, "Hello");
    const Point b = renderer->measure("Comic Nonsense", 30, "Hello");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Two sizes of the same unknown font give a single line, so the warning is tied to the name
    // and not to the size.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Comic Nonsense"), std::string::npos);
    EXPECT_GT(a.x, 20);
    EXPECT_GT(b.x, a.x);
    EXPECT_FLOAT_EQ(a.x, renderer->measure("DejaVu Sans", 20, "Hello").x);
}

// Measured in content pixels: about the same on a window of twice the size.
TEST_F(RenderTest, MeasureIsInContentPixelsAtAnyScale) {
    open(960, 640);
    const Point twice = renderer->measure("Helvetica-Bold", 20, "Score 12345");
    open(480, 320);
    const Point once = renderer->measure("Helvetica-Bold", 20, "Score 12345");
    // A result in window pixels would roughly double on the larger window, 100 becoming about 200,
    // far beyond this tolerance for rounding.
    EXPECT_NEAR(twice.x, once.x, 2);
    EXPECT_NEAR(twice.y, once.y, 1);
}

// Drawn text lies within its measured box, anchored like any other object, in its colour.
// A clock's text drawn glyph by glyph takes about the room and ink of the same text shaped whole,
// and keeps its look when it changes to other digits.
TEST_F(RenderTest, ATextDrawnFromGlyphsLooksLikeItsShapedSelf) {
    open(960, 640);
    const float s = renderer->contentScale();
    auto place = [&](float y, bool glyphs) {
        auto text = std::make_shared<Text>(renderer.get(), "10:48", "Helvetica-Bold", 14);
        if (glyphs) text->drawFromGlyphs("0123456789:");
        stage->insert(text);
        text->anchorX = text->anchorY = 0;
        text->x = 100;
        text->y = y;
        return text;
    };
    const auto shaped = place(50, false);
    const auto glyphs = place(150, true);
    EXPECT_NEAR(glyphs->width(), shaped->width(), 2);
    EXPECT_FLOAT_EQ(glyphs->height(), shaped->height());
    auto ink = [&](const Shot& shot, const Text& t) {
        int lit = 0, outside = 0;
        for (int y = static_cast<int>(t.y * s) - 20; y < (t.y + t.height()) * s + 20; ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.at(x, y).r < 128) continue;
                const bool in = x >= t.x * s - 1 && x < (t.x + t.width()) * s + 1 && y >= t.y * s &&
                                y < (t.y + t.height()) * s + 1;
                (in ? lit : outside)++;
            }
        }
        EXPECT_EQ(outside, 0);
        return lit;
    };
    auto shot = frame();
    const int shapedInk = ink(*shot, *shaped);
    EXPECT_GT(shapedInk, 100);
    EXPECT_NEAR(ink(*shot, *glyphs), shapedInk, shapedInk / 20);

    // The same characters in another order, drawn from the glyphs kept.
    shaped->removeSelf();
    glyphs->setText("84:01");
    shot = frame();
    EXPECT_NEAR(ink(*shot, *glyphs), shapedInk, shapedInk / 10);
}

// Drawn text lies within its measured box, anchored like any other object, in its colour.
TEST_F(RenderTest, TextDrawsInsideItsBox) {
    for (int width : {480, 960}) {
        SCOPED_TRACE(width);
        // A new stage for each width keeps the text of the first pass out of the second picture.
        stage = std::make_shared<Group>();
        open(width, width * 2 / 3);
        const float s = renderer->contentScale();
        auto text = std::make_shared<Text>(renderer.get(), "MMMM", "Helvetica-Bold", 30);
        stage->insert(text);
        // With both anchors at 0 the box starts exactly at (100, 100), which the bounds below rely
        // on.
        text->anchorX = text->anchorY = 0;
        text->x = 100;
        text->y = 100;
        text->color = Color{255, 217, 0, 255};
        auto shot = frame();
        int inside = 0, outside = 0;
        for (int y = 0; y < shot->height(); ++y) {
            for (int x = 0; x < shot->width(); ++x) {
                const Color c = shot->at(x, y);
                // Skips the background and the faint edge pixels; the text colour has red 255.
                if (c.r < 128) continue;
                // Box bounds in picture pixels: at scale 2 the left edge is 200. The extra 1
                // tolerates rounding at the right and bottom edges.
                const bool in = x >= 100 * s && x < (100 + text->width()) * s + 1 && y >= 100 * s &&
                                y < (100 + text->height()) * s + 1;
                (in ? inside : outside)++;
                // Full red without blue picks out pixels the glyph covers completely; blended edge
                // pixels have no exact green value to compare.
                if (c.r == 255 && c.b == 0) {
                    EXPECT_EQ(c.g, 217);
                }
            }
        }
        EXPECT_EQ(outside, 0);
        // Four capital Ms cover a good part of the box (crisp at either scale).
        EXPECT_GT(inside, 0.2 * text->width() * text->height() * s * s);
    }
}

}  // namespace
}  // namespace engine::test
