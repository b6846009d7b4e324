// A frame that would draw exactly what the screen shows is not drawn: every kind of change draws
// again, and a screenshot taken while the screen rests still shows the frame.

#include <functional>

#include "render_fixture.h"

namespace engine::test {
namespace {

TEST_F(RenderTest, AnUnchangedFrameRestsAndEveryChangeDrawsAgain) {
    writeImage("a.png", 10, 10, RED);
    open(480, 320);
    auto image = add<Image>(*stage, "a.png", 10.0f, 10.0f);
    image->x = 100;
    image->y = 100;
    auto rect = cornerRect(*stage, 200, 200, 40, 40, BLUE);
    auto text = std::make_shared<Text>(renderer.get(), "Score", "Helvetica-Bold", 20);
    text->x = 300;
    text->y = 50;
    stage->insert(text);
    renderer->render(*stage);
    ASSERT_EQ(renderer->drawnFrames(), 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"a move", [&] { image->x = 101; }},
        {"a turn", [&] { image->rotation = 15; }},
        {"a fade", [&] { rect->alpha = 0.5f; }},
        {"a colour", [&] { rect->fill = RED; }},
        {"a hidden object", [&] { rect->isVisible = false; }},
        {"new text", [&] { text->setText("Score 1"); }},
        {"a new object", [&] { cornerRect(*stage, 10, 10, 5, 5, GREEN); }},
        {"a removed object", [&] { image->removeSelf(); }},
        {"the window uncovered", [&] { renderer->invalidate(); }},
        {"a resize", [&] { renderer->onWindowResized(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const long drawn = renderer->drawnFrames();
        c.apply();
        renderer->render(*stage);
        EXPECT_EQ(renderer->drawnFrames(), drawn + (std::string(c.what) == "nothing" ? 0 : 1));
        const long rested = renderer->restedFrames();
        renderer->render(*stage);
        renderer->render(*stage);
        EXPECT_EQ(renderer->restedFrames(), rested + 2) << "then it rests";
    }
}

TEST_F(RenderTest, AScreenshotWhileTheScreenRestsShowsTheFrame) {
    open(480, 320);
    cornerRect(*stage, 0, 0, 240, 320, BLUE);
    renderer->render(*stage);
    auto shot = frame();  // renders once more: rests, then reads the shown frame back
    EXPECT_EQ(renderer->restedFrames(), 1);
    EXPECT_TRUE(colorNear(*shot, 100, 100, BLUE));
    EXPECT_TRUE(colorNear(*shot, 400, 100, Color{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::test
