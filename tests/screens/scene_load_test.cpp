// The loading screen: its three images, the bar revealed under its mask and the tank driving along
// it over one second, and nothing left behind on the screen or in the listener lists.

#include "screens/scene_load.h"

#include <gtest/gtest.h>

#include "menu_rig.h"

namespace {

using menu_rig::SceneRig;

struct LoadingScreen {
    std::shared_ptr<engine::Image> background, bar, tank;
};

LoadingScreen parts(const engine::Group& group) {
    LoadingScreen s;
    for (const auto& d : group.children()) {
        auto img = std::dynamic_pointer_cast<engine::Image>(d);
        if (!img) continue;
        if (img->file == "Load.jpg") s.background = img;
        if (img->file == "LoadProgress.png") s.bar = img;
        if (img->file == "LoadTank.png") s.tank = img;
    }
    return s;
}

TEST(SceneLoad, BarAndTankMoveTogetherOverOneSecond) {
    SceneRig rig;
    rig.start();
    const std::size_t onScreen = rig.engine().screen().numChildren();
    const std::size_t keys = rig.engine().input().keyListenerCount();
    const std::size_t frameListeners = rig.engine().enterFrameCount();
    rig.engine().scenes().gotoScene("sceneLoad", engine::SceneEffect::None);
    const double t0 = rig.engine().now();
    auto group = rig.engine().scenes().sceneGroup();
    const LoadingScreen s = parts(*group);
    ASSERT_NE(s.background, nullptr);
    ASSERT_NE(s.bar, nullptr);
    ASSERT_NE(s.tank, nullptr);
    // Bottom to top: background, bar, tank.
    EXPECT_EQ(group->children()[0], s.background);
    EXPECT_EQ(group->children()[1], s.bar);
    EXPECT_EQ(group->children()[2], s.tank);
    EXPECT_FLOAT_EQ(s.background->x, 240);
    EXPECT_FLOAT_EQ(s.bar->x, 240);
    EXPECT_FLOAT_EQ(s.bar->y, 249);
    EXPECT_FLOAT_EQ(s.bar->w, 222);
    EXPECT_FLOAT_EQ(s.bar->h, 33);
    EXPECT_FLOAT_EQ(s.tank->y, 249);
    ASSERT_TRUE(s.bar->mask.has_value());
    EXPECT_FLOAT_EQ(s.bar->mask->width, 222);
    EXPECT_FLOAT_EQ(s.bar->mask->height, 33);
    EXPECT_FLOAT_EQ(s.bar->mask->x, -222) << "nothing of the bar shows at first";
    EXPECT_FLOAT_EQ(s.tank->x, 146);

    // Part way, both have gone the same share of their way; the tank's front stays at the bar's
    // revealed edge as it moves (tank x − 146 and opening shift + 222 grow in step).
    for (int i = 0; i < 10; ++i) {
        rig.frames(1);
        const float share = (s.tank->x - 146) / (337 - 146);
        EXPECT_NEAR((s.bar->mask->x + 222) / 212, share, 1e-4);
        EXPECT_NEAR(share, (rig.engine().now() - t0) / 1000, 0.04);
    }
    rig.runFor(1000 - (rig.engine().now() - t0) + 1);
    EXPECT_FLOAT_EQ(s.tank->x, 337);
    EXPECT_FLOAT_EQ(s.bar->mask->x, -10) << "the bar ends 10 short of its right edge";

    EXPECT_EQ(rig.engine().screen().numChildren(), onScreen)
        << "the loading screen puts nothing outside its group";
    EXPECT_EQ(rig.engine().input().keyListenerCount(), keys);
    EXPECT_EQ(rig.engine().enterFrameCount(), frameListeners);
}

}  // namespace
