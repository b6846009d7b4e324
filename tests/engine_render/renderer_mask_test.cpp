// Mask openings: shifted, nested, scaled with the window, and undone for what follows.

#include "render_fixture.h"

namespace engine::test {
namespace {

class MaskTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeImage("wide.png", 100, 40, BLUE);
    }
    std::shared_ptr<Image> wideImage(Group& parent, float x, float y) {
        auto image = add<Image>(parent, "wide.png", 100.0f, 40.0f);
        image->x = x;
        image->y = y;
        return image;
    }
    /// First and one-past-last blue column on row `y` in [from, to), in window pixels.
    static std::pair<int, int> blueSpan(const Shot& shot, int y, int from, int to) {
        int first = -1, last = -1;
        for (int x = from; x < to; ++x) {
            if (shot.at(x, y).b > 200) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last + 1};
    }
};

TEST_F(MaskTest, ShiftedOpeningShowsOnlyTheColumnsUnderIt) {
    open(480, 320);
    auto image = wideImage(*stage, 240, 160);
    image->mask = MaskOpening{100, 40, -50, 0};  // opening spans 140 … 239: the image's left half
    auto shot = frame();
    EXPECT_EQ(blueSpan(*shot, 160, 0, 480), std::make_pair(190, 240));
    image->mask->x = 50;  // tweened the other way: the right half
    shot = frame();
    EXPECT_EQ(blueSpan(*shot, 160, 0, 480), std::make_pair(240, 290));
    image->mask->y = 30;  // and down: only the bottom 10 rows remain
    shot = frame();
    EXPECT_EQ(blueSpan(*shot, 150, 0, 480).first, -1);
    EXPECT_EQ(blueSpan(*shot, 175, 0, 480), std::make_pair(240, 290));
}

TEST_F(MaskTest, OpeningScalesWithTheWindow) {
    open(960, 640);
    auto image = wideImage(*stage, 240, 160);
    image->mask = MaskOpening{100, 40, -50, 0};
    auto shot = frame();
    EXPECT_EQ(blueSpan(*shot, 320, 0, 960), std::make_pair(380, 480));
}

// A group's opening is centred on its origin; nested openings intersect, and each applies only to
// its own subtree.
TEST_F(MaskTest, NestedOpeningsIntersectAndEndWithTheirSubtree) {
    open(480, 320);
    auto group = add<Group>(*stage);
    group->x = 240;
    group->y = 160;
    group->mask = MaskOpening{60, 200, 20, 0};  // columns 230 … 289
    auto image = wideImage(*group, 0, 0);
    image->mask = MaskOpening{100, 40, -50, 0};  // columns 140 … 239
    auto sibling = wideImage(*group, 0, 60);     // only the group's opening
    auto after = wideImage(*stage, 240, 260);    // no opening at all
    auto shot = frame();
    EXPECT_EQ(blueSpan(*shot, 160, 0, 480), std::make_pair(230, 240));
    EXPECT_EQ(blueSpan(*shot, 220, 0, 480), std::make_pair(230, 290));
    EXPECT_EQ(blueSpan(*shot, 260, 0, 480), std::make_pair(190, 290));
}

TEST_F(MaskTest, ClosedOpeningHidesTheSubtree) {
    open(480, 320);
    auto group = add<Group>(*stage);
    group->mask = MaskOpening{0, 0, 0, 0};
    wideImage(*group, 240, 160);
    auto shot = frame();
    EXPECT_EQ(blueSpan(*shot, 160, 0, 480).first, -1);
    EXPECT_EQ(renderer->lastDrawCount(), 0);
}

}  // namespace
}  // namespace engine::test
