// Pixels of rendered frames: placement, rotation, alpha, visibility, shapes, culling and outlines.

#include "render_fixture.h"

namespace engine::test {
namespace {

TEST_F(RenderTest, RectFillsExactlyItsPixels) {
    open(480, 320);
    cornerRect(*stage, 100, 50, 40, 20, RED);
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 100, 50, RED));
    EXPECT_TRUE(colorNear(*shot, 139, 69, RED));
    EXPECT_TRUE(colorNear(*shot, 120, 60, RED));
    EXPECT_TRUE(colorNear(*shot, 99, 60, BLACK));
    EXPECT_TRUE(colorNear(*shot, 140, 60, BLACK));
    EXPECT_TRUE(colorNear(*shot, 120, 49, BLACK));
    EXPECT_TRUE(colorNear(*shot, 120, 70, BLACK));
}

TEST_F(RenderTest, AnchorPlacesTheBox) {
    open(480, 320);
    auto r = add<RectShape>(*stage, 20.0f, 10.0f);  // centred by default
    r->x = 200;
    r->y = 100;
    r->fill = GREEN;
    auto b = add<RectShape>(*stage, 20.0f, 10.0f);
    b->anchorX = 1;
    b->anchorY = 1;  // bottom-right corner sits on the position
    b->x = 300;
    b->y = 100;
    b->fill = BLUE;
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 190, 95, GREEN));
    EXPECT_TRUE(colorNear(*shot, 209, 104, GREEN));
    EXPECT_TRUE(colorNear(*shot, 189, 100, BLACK));
    EXPECT_TRUE(colorNear(*shot, 210, 100, BLACK));
    EXPECT_TRUE(colorNear(*shot, 280, 90, BLUE));
    EXPECT_TRUE(colorNear(*shot, 299, 99, BLUE));
    EXPECT_TRUE(colorNear(*shot, 300, 95, BLACK));
    EXPECT_TRUE(colorNear(*shot, 290, 100, BLACK));
}

// A 60 × 10 bar turned a quarter turn stands upright, for shapes (geometry) and images (textures).
TEST_F(RenderTest, QuarterTurnStandsABarUpright) {
    writeImage("bar.png", 60, 10, RED);
    open(480, 320);
    auto rect = add<RectShape>(*stage, 60.0f, 10.0f);
    rect->fill = RED;
    rect->x = 120;
    rect->y = 160;
    rect->rotation = 90;
    auto image = add<Image>(*stage, "bar.png", 60.0f, 10.0f);
    image->x = 360;
    image->y = 160;
    image->rotation = 90;
    auto shot = frame();
    for (int cx : {120, 360}) {
        SCOPED_TRACE(cx);
        EXPECT_TRUE(colorNear(*shot, cx, 160 - 27, RED));
        EXPECT_TRUE(colorNear(*shot, cx, 160 + 27, RED));
        EXPECT_TRUE(colorNear(*shot, cx - 3, 160, RED));
        EXPECT_TRUE(colorNear(*shot, cx + 20, 160, BLACK));
        EXPECT_TRUE(colorNear(*shot, cx - 20, 160, BLACK));
        EXPECT_TRUE(colorNear(*shot, cx, 160 - 35, BLACK));
    }
}

// Rotation is clockwise on screen (y down) and a group's transform carries its children: a box to
// the right of a group's origin moves below it, twice as far when the group is scaled by 2.
TEST_F(RenderTest, GroupTransformsComposeClockwise) {
    writeImage("dot.png", 10, 10, BLUE);
    open(480, 320);
    auto group = add<Group>(*stage);
    group->x = 240;
    group->y = 100;
    group->rotation = 90;
    group->xScale = group->yScale = 2;
    auto rect = add<RectShape>(*group, 10.0f, 10.0f);
    rect->fill = RED;
    rect->x = 20;  // 40 px right of the origin before the turn
    auto image = add<Image>(*group, "dot.png", 10.0f, 10.0f);
    image->x = -20;  // 40 px left, so above after the turn
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 240, 140, RED));
    EXPECT_TRUE(colorNear(*shot, 231, 131, RED));  // 20 × 20 after scaling
    EXPECT_TRUE(colorNear(*shot, 280, 100, BLACK));
    EXPECT_TRUE(colorNear(*shot, 240, 60, BLUE));
    EXPECT_TRUE(colorNear(*shot, 249, 69, BLUE));
    EXPECT_TRUE(colorNear(*shot, 200, 100, BLACK));
}

TEST_F(RenderTest, AlphaMultipliesDownTheTree) {
    writeImage("white.png", 20, 20, WHITE);
    open(480, 320);
    cornerRect(*stage, 0, 0, 200, 100, BLUE);
    auto outer = add<Group>(*stage);
    outer->alpha = 0.5f;
    auto inner = add<Group>(*outer);
    cornerRect(*inner, 10, 10, 20, 20, RED);  // over blue, half opaque
    inner->alpha = 1;
    auto faint = cornerRect(*inner, 300, 10, 20, 20, WHITE);
    faint->alpha = 0.5f;  // a quarter in all, over black
    auto image = add<Image>(*inner, "white.png", 20.0f, 20.0f);
    image->anchorX = image->anchorY = 0;
    image->x = 300;
    image->y = 50;
    image->alpha = 0.5f;
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 20, 20, Color{128, 0, 127, 255}, 4));
    EXPECT_TRUE(colorNear(*shot, 310, 20, Color{64, 64, 64, 255}, 4));
    EXPECT_TRUE(colorNear(*shot, 310, 60, Color{64, 64, 64, 255}, 4));
}

TEST_F(RenderTest, HiddenAndTransparentObjectsDrawNothing) {
    open(480, 320);
    auto hiddenGroup = add<Group>(*stage);
    hiddenGroup->isVisible = false;
    cornerRect(*hiddenGroup, 0, 0, 50, 50, RED);
    cornerRect(*stage, 100, 0, 50, 50, RED)->isVisible = false;
    cornerRect(*stage, 200, 0, 50, 50, RED)->alpha = 0;
    auto shown = cornerRect(*stage, 300, 0, 50, 50, GREEN);
    auto shot = frame();
    for (int x : {25, 125, 225}) EXPECT_TRUE(colorNear(*shot, x, 25, BLACK));
    EXPECT_TRUE(colorNear(*shot, 325, 25, GREEN));
}

TEST_F(RenderTest, RoundedCornersCirclesAndStrokes) {
    open(480, 320);
    auto rounded = cornerRect(*stage, 20, 20, 100, 60, RED);
    rounded->cornerRadius = 20;
    auto circle = add<Circle>(*stage, 30.0f);
    circle->x = 240;
    circle->y = 160;
    circle->fill = GREEN;
    auto framed = cornerRect(*stage, 320, 200, 100, 60, BLUE);
    framed->stroke = WHITE;
    framed->strokeWidth = 6;  // straddles the edge: 3 px out, 3 px in
    auto shot = frame();
    // Rounded box: the corner pixel is cut away, the middle of each edge is not.
    EXPECT_TRUE(colorNear(*shot, 22, 22, BLACK));
    EXPECT_TRUE(colorNear(*shot, 70, 21, RED));
    EXPECT_TRUE(colorNear(*shot, 21, 50, RED));
    EXPECT_TRUE(colorNear(*shot, 40, 40, RED));
    // Circle: inside the radius, not in the corners of its box.
    EXPECT_TRUE(colorNear(*shot, 240, 160, GREEN));
    EXPECT_TRUE(colorNear(*shot, 240 + 27, 160, GREEN));
    EXPECT_TRUE(colorNear(*shot, 240, 160 - 27, GREEN));
    EXPECT_TRUE(colorNear(*shot, 240 + 24, 160 + 24, BLACK));
    EXPECT_TRUE(colorNear(*shot, 240 + 33, 160, BLACK));
    // Stroke.
    EXPECT_TRUE(colorNear(*shot, 318, 230, WHITE));
    EXPECT_TRUE(colorNear(*shot, 321, 230, WHITE));
    EXPECT_TRUE(colorNear(*shot, 370, 261, WHITE));
    EXPECT_TRUE(colorNear(*shot, 330, 230, BLUE));
    EXPECT_TRUE(colorNear(*shot, 315, 230, BLACK));
}

// Rounded boxes, upright (drawn as bands and corner discs) or turned (drawn as triangles), and
// translucent: every pixel is covered once, so the seams blend like the middle.
TEST_F(RenderTest, RoundedBoxesAreEvenlyFilledAtAnyAngle) {
    open(960, 640);
    cornerRect(*stage, 0, 0, 480, 320, BLUE);
    auto upright = add<RectShape>(*stage, 100.0f, 60.0f, 15.0f);
    upright->x = 120;
    upright->y = 100;
    upright->fill = Color{255, 0, 0, 128};
    auto turned = add<RectShape>(*stage, 100.0f, 60.0f, 15.0f);
    turned->x = 340;
    turned->y = 100;
    turned->rotation = 180;
    turned->fill = RED;
    auto shot = frame();
    const Color mix{128, 0, 127, 255};
    // Upright, window pixels: spans 140 … 339 × 140 … 259, corner radius 30.
    const int inside[][2] = {{240, 200}, {169, 200}, {170, 200}, {310, 200}, {240, 169}, {240, 170},
                             {150, 150}, {141, 170}, {170, 141}, {338, 200}, {240, 258}};
    for (auto [x, y] : inside) EXPECT_TRUE(colorNear(*shot, x, y, mix, 4)) << x << ", " << y;
    EXPECT_TRUE(colorNear(*shot, 142, 142, BLUE));
    EXPECT_TRUE(colorNear(*shot, 337, 257, BLUE));
    // Turned: spans 580 … 779 × 140 … 259.
    EXPECT_TRUE(colorNear(*shot, 680, 200, RED));
    EXPECT_TRUE(colorNear(*shot, 581, 200, RED));
    EXPECT_TRUE(colorNear(*shot, 680, 141, RED));
    EXPECT_TRUE(colorNear(*shot, 582, 142, BLUE));
    EXPECT_TRUE(colorNear(*shot, 777, 257, BLUE));
}

TEST_F(RenderTest, ObjectsOutsideTheWindowAreNotDrawn) {
    writeImage("a.png", 10, 10, RED);
    writeImage("b.png", 10, 10, BLUE);
    open(480, 320);
    auto on = add<Image>(*stage, "a.png", 10.0f, 10.0f);
    on->x = 100;
    on->y = 100;
    auto off = add<Image>(*stage, "b.png", 10.0f, 10.0f);
    off->x = 600;  // wholly right of the window
    off->y = 100;
    auto offRect = cornerRect(*stage, 0, -50, 40, 40, RED);  // wholly above
    renderer->render(*stage);
    EXPECT_EQ(renderer->lastDrawCount(), 1);
    off->x = 470;  // partly inside now
    offRect->y = -20;
    renderer->render(*stage);
    EXPECT_EQ(renderer->lastDrawCount(), 3);
}

TEST_F(RenderTest, DebugOutlinesDrawOverEverything) {
    open(480, 320);
    cornerRect(*stage, 0, 0, 480, 320, BLUE);
    renderer->setDebugOutlines({{{100, 100}, {200, 100}, {200, 150}, {100, 150}}});
    auto shot = frame();
    const Color line = shot->at(150, 100);
    EXPECT_GT(line.r, 200);
    EXPECT_LT(line.b, 50);
    EXPECT_GT(shot->at(100, 125).r, 200);  // the closing edge
    EXPECT_TRUE(colorNear(*shot, 150, 125, BLUE));
}

}  // namespace

// A JPEG has no alpha channel, so at full alpha it is copied without blending; faded or turned it
// must still blend: its fade shows the floor through it, and its turned corners keep the floor.
TEST_F(RenderTest, OpaqueImagesStillFadeAndTurnOverWhatLiesBelow) {
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
        ASSERT_EQ(IMG_SaveJPG(s, path("tile.jpg").c_str(), 95), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    open(480, 320);
    auto floor = add<RectShape>(*stage, 480.0f, 320.0f);
    floor->fill = RED;
    floor->x = 240;
    floor->y = 160;
    auto solid = add<Image>(*stage, "tile.jpg", 40.0f, 40.0f);
    solid->x = 60;
    solid->y = 60;
    auto faded = add<Image>(*stage, "tile.jpg", 40.0f, 40.0f);
    faded->x = 160;
    faded->y = 60;
    faded->alpha = 0.5f;
    auto turned = add<Image>(*stage, "tile.jpg", 40.0f, 40.0f);
    turned->x = 260;
    turned->y = 60;
    turned->rotation = 45;
    auto shot = frame();
    EXPECT_TRUE(colorNear(*shot, 60, 60, BLUE, 8));
    EXPECT_TRUE(colorNear(*shot, 160, 60, Color{128, 0, 128, 255}, 10));
    EXPECT_TRUE(colorNear(*shot, 260, 60, BLUE, 8));
    EXPECT_TRUE(colorNear(*shot, 260 - 19, 60 - 19, RED, 8)) << "the turned image's corner keeps the floor";
}

}  // namespace engine::test
