/*
 * Checks the display tree and animations on their own, without an engine: groups and shapes are
 * created by hand, linked with insert, and read back through child lists, bounds and coordinates.
 * The last child in a group is its front one. Time reaches an animation only through the
 * milliseconds given to advance.
 */
#include <gtest/gtest.h>

#include "engine/display_object.h"

namespace {

using namespace engine;

TEST(DisplayTree, RemovingAGroupMarksItsSubtreeAndRunsHooksOnce) {
    auto root = std::make_shared<Group>();
    auto world = std::make_shared<Group>();
    auto tank = std::make_shared<Image>("tankP.png", 30, 32);
    root->insert(world);
    world->insert(tank);
    int hooks = 0;
    tank->addRemovalHook([&] { ++hooks; });
    world->removeSelf();
    EXPECT_TRUE(world->isRemoved());
    EXPECT_TRUE(tank->isRemoved());
    EXPECT_EQ(root->numChildren(), 0u);
    tank->removeSelf();  // removing something already gone does nothing
    EXPECT_EQ(hooks, 1);
}

TEST(DisplayTree, InsertMovesAChildAndKeepsOrder) {
    auto a = std::make_shared<Group>();
    auto b = std::make_shared<Group>();
    auto x = std::make_shared<RectShape>(1, 1);
    auto y = std::make_shared<RectShape>(1, 1);
    a->insert(x);
    a->insert(y);
    // Inserting into b also takes x out of a, so a keeps one child.
    b->insert(x);
    EXPECT_EQ(a->numChildren(), 1u);
    EXPECT_EQ(x->parent(), b.get());
    a->insertAt(0, x);
    EXPECT_EQ(a->children().front(), x);
    x->toFront();
    EXPECT_EQ(a->children().back(), x);
}

TEST(DisplayTree, ContentCoordinatesComposeScaleRotationAndOffset) {
    auto world = std::make_shared<Group>();
    world->x = -100;
    world->y = -50;
    auto turret = std::make_shared<Group>();
    turret->x = 200;
    turret->y = 100;
    turret->rotation = 90;  // clockwise: local up (0, -1) points right
    turret->xScale = turret->yScale = 2;
    world->insert(turret);
    // The point doubles to (0, -20), a clockwise quarter turn makes it (20, 0), the turret's
    // offset gives (220, 100) and the world's gives (120, 50).
    const Point tip = turret->localToContent({0, -10});
    EXPECT_NEAR(tip.x, 120, 1e-4);
    EXPECT_NEAR(tip.y, 50, 1e-4);
    const Point back = turret->contentToLocal(tip);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, -10, 1e-4);
}

TEST(DisplayTree, AnchorsPlaceTheBox) {
    RectShape r(40, 20);
    r.anchorX = 0;
    r.anchorY = 0;
    r.x = 80;
    r.y = 272;
    // Zero anchors make the position the box's top-left corner; a centred box would start at x 60.
    const Rect b = r.contentBounds();
    EXPECT_FLOAT_EQ(b.x, 80);
    EXPECT_FLOAT_EQ(b.y, 272);
    EXPECT_FLOAT_EQ(b.width, 40);
}

TEST(Animation, AdvancesOneFrameAtATimeAtItsSpeed) {
    Animation a({"f1.png", "f2.png", "f3.png"}, 64, 64);
    a.framesPerSecond = 30;
    a.speed = 0.5f;
    a.play();
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        // Half speed moves half an image per call, so the third image is used up on the sixth
        // call, where playback stops and image 3 stays.
        a.advance(1000.0 / 30);
        frames.push_back(a.currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 2, 3, 3, 3}));
    EXPECT_FALSE(a.isPlaying());
}

}  // namespace
