// Image textures freed when no scene shows them are made again from their files when shown again,
// and the screen's rest test is never fooled by a freed texture's address coming back.

#include "render_fixture.h"

namespace engine::test {
namespace {

TEST_F(RenderTest, AnImageFreedAndShownAgainLooksTheSame) {
    writeImage("a.png", 40, 30, RED);
    writeImage("b.png", 20, 20, BLUE);
    open(480, 320);
    cornerRect(*stage, 0, 0, 480, 320, WHITE);
    auto image = add<Image>(*stage, "a.png", 40.0f, 30.0f);
    image->x = 100;
    image->y = 100;
    auto other = add<Image>(*stage, "b.png", 20.0f, 20.0f);
    other->x = 300;
    other->y = 200;
    renderer->render(*stage);
    const std::vector<Uint32> before = screenPixels();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(renderer->hasImage("a.png"));

    renderer->releaseImagesExcept({"b.png"});
    EXPECT_FALSE(renderer->hasImage("a.png"));
    EXPECT_TRUE(renderer->hasImage("b.png")) << "a kept image stays";

    renderer->invalidate();
    renderer->render(*stage);
    EXPECT_TRUE(renderer->hasImage("a.png")) << "made again when drawn";
    EXPECT_EQ(screenPixels(), before);
}

TEST_F(RenderTest, AFreedImageAndAnotherInItsPlaceDrawAnew) {
    // The texture made after a freed one often takes its address: the frame then names the same
    // pointer and must still be drawn, with the new image's pixels (read off the screen itself, since
    // a screenshot draws the frame again).
    writeImage("a.png", 40, 40, RED);
    writeImage("b.png", 40, 40, GREEN);
    open(480, 320);
    auto image = add<Image>(*stage, "a.png", 40.0f, 40.0f);
    image->x = 100;
    image->y = 100;
    renderer->render(*stage);
    const std::vector<Uint32> red = screenPixels();
    image->file = "b.png";
    renderer->render(*stage);
    const std::vector<Uint32> green = screenPixels();
    ASSERT_NE(green, red);
    for (const char* file : {"a.png", "b.png", "a.png", "b.png"}) {
        SCOPED_TRACE(file);
        renderer->releaseImagesExcept({});
        image->file = file;
        renderer->render(*stage);
        EXPECT_EQ(screenPixels(), std::string(file) == "a.png" ? red : green);
    }
}

TEST_F(RenderTest, DroppingUnusedTextsLeavesTheScreenAtRest) {
    // A text gone from the screen is dropped after a while; the frame on the screen never named it,
    // so dropping it draws nothing again.
    open(480, 320);
    cornerRect(*stage, 0, 0, 240, 320, BLUE);
    auto text = std::make_shared<Text>(renderer.get(), "Gone soon", "Helvetica-Bold", 20);
    text->x = 300;
    text->y = 50;
    stage->insert(text);
    renderer->render(*stage);
    text->removeSelf();
    renderer->render(*stage);
    const long drawn = renderer->drawnFrames();
    for (int i = 0; i < 300; ++i) renderer->render(*stage);
    EXPECT_EQ(renderer->drawnFrames(), drawn);
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 100, 100, BLUE));
}

}  // namespace
}  // namespace engine::test
