// A frame that starts with the commands of the frame on the screen copies that part from the kept
// texture and draws only the rest: the screen must show exactly the pixels of the frame drawn whole.

#include <functional>

#include "render_fixture.h"

namespace engine::test {
namespace {

/// A screen's worth of layers, translucent ones and a clipped group among them, then a small marker
/// that the cases move.
struct Scene {
    std::shared_ptr<Image> floor;
    std::shared_ptr<RectShape> dim;
    std::shared_ptr<Group> clipped;
    std::shared_ptr<RectShape> insideClip;
    std::shared_ptr<Circle> disc;
    std::shared_ptr<RectShape> marker;
};

class SnapshotTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeImage("floor.png", 48, 32, Color{200, 150, 90, 255});
        writeImage("glass.png", 20, 20, Color{40, 200, 120, 140});
    }

    Scene build() {
        stage = std::make_shared<Group>();
        Scene s;
        s.floor = add<Image>(*stage, "floor.png", 480.0f, 320.0f);
        s.floor->x = 240;
        s.floor->y = 160;
        s.dim = cornerRect(*stage, 0, 0, 480, 320, Color{0, 0, 0, 255});
        s.dim->alpha = 0.5f;
        auto glass = add<Image>(*stage, "glass.png", 300.0f, 200.0f);  // stretched and blended
        glass->x = 230;
        glass->y = 150;
        glass->alpha = 0.8f;
        s.clipped = add<Group>(*stage);
        s.clipped->mask = MaskOpening{100, 60, 300, 200};
        cornerRect(*s.clipped, 200, 150, 200, 100, Color{255, 255, 255, 180});
        s.insideClip = cornerRect(*s.clipped, 260, 180, 30, 30, RED);
        s.disc = add<Circle>(*stage, 25.0f);
        s.disc->x = 60;
        s.disc->y = 260;
        s.disc->fill = Color{30, 60, 250, 200};
        s.marker = cornerRect(*stage, 20, 20, 16, 16, GREEN);
        return s;
    }

    /// What a fresh renderer shows after drawing the scene, as `change` leaves it, in its first frame.
    std::vector<Uint32> drawnWhole(const std::function<void(Scene&)>& change) {
        open(480, 320);
        Scene s = build();
        change(s);
        renderer->render(*stage);
        EXPECT_EQ(renderer->snapshotCommands(), 0u) << "a first frame has nothing to keep";
        return screenPixels();
    }
};

TEST_F(SnapshotTest, AFrameDrawnOverTheKeptPartShowsThePixelsOfTheWholeFrame) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool keeps;  // the frame starts like the one before, over more pixels than the screen has
    };
    const std::vector<Case> cases{
        {"nothing changed (a redraw of a resting screen)", [](Scene&) {}, true},
        {"the last object moved", [](Scene& s) { s.marker->x = 300; }, true},
        {"an object inside the clip moved", [](Scene& s) { s.insideClip->x = 330; }, true},
        {"a shape changed colour",
         [](Scene& s) {
             s.disc->fill = Color{250, 250, 0, 120};
         },
         true},
        {"a new object on top", [](Scene& s) { s.clipped->insert(std::make_shared<Circle>(8.0f)); }, true},
        {"the dim faded", [](Scene& s) { s.dim->alpha = 0.3f; }, false},
        {"the floor moved", [](Scene& s) { s.floor->x = 250; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Uint32> want = drawnWhole(c.change);
        ASSERT_FALSE(want.empty());

        open(480, 320);
        Scene s = build();
        renderer->render(*stage);
        c.change(s);
        renderer->invalidate();
        renderer->render(*stage);
        EXPECT_EQ(renderer->snapshotCommands() > 0, c.keeps);
        EXPECT_TRUE(screenPixels() == want);
        frame();  // rests, then draws the frame again from the kept part for the screenshot it reads
        EXPECT_TRUE(screenPixels() == want) << "the screenshot's frame";
    }
}

TEST_F(SnapshotTest, TheKeptPartGrowsWithTheFramesAndIsDroppedWhenAnEarlierPartChanges) {
    open(480, 320);
    Scene s = build();
    renderer->render(*stage);
    s.marker->x = 100;
    renderer->render(*stage);
    const std::size_t kept = renderer->snapshotCommands();
    ASSERT_GT(kept, 0u);
    s.marker->x = 120;
    s.disc->x = 70;
    renderer->render(*stage);
    EXPECT_LT(renderer->snapshotCommands(), kept) << "started over before the disc";
    EXPECT_GT(renderer->snapshotCommands(), 0u);
    s.marker->x = 140;
    renderer->render(*stage);
    EXPECT_EQ(renderer->snapshotCommands(), kept) << "the unmoved disc is kept again";
    s.floor->x = 250;
    renderer->render(*stage);
    EXPECT_EQ(renderer->snapshotCommands(), 0u);

    // The leading part covers less than the screen: nothing is kept, whatever comes after it.
    open(480, 320);
    stage = std::make_shared<Group>();
    cornerRect(*stage, 0, 0, 100, 100, BLUE);
    auto moving = cornerRect(*stage, 200, 200, 10, 10, RED);
    renderer->render(*stage);
    moving->x = 210;
    renderer->render(*stage);
    EXPECT_EQ(renderer->snapshotCommands(), 0u);
}

}  // namespace
}  // namespace engine::test
