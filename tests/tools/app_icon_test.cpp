// The application icon the build draws for desktop menus: a round badge (clear corners) with the
// player's green tank across its middle, at every size, and the same drawing as SVG.

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "tools/asset_reading.h"

namespace {

const std::string kIconDir = std::string(DUNEBOLT_BINARY_DIR) + "/packaging/icons/hicolor";

TEST(AppIcon, EverySizeIsARoundBadgeWithTheGreenTankInTheMiddle) {
    for (int size : {32, 48, 64, 128, 256}) {
        const std::string dim = std::to_string(size);
        SCOPED_TRACE(dim);
        const auto icon = asset_test::loadImageFile(kIconDir + "/" + dim + "x" + dim + "/apps/dunebolt.png");
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->w, size);
        ASSERT_EQ(icon->h, size);
        for (int x : {0, size - 1})
            for (int y : {0, size - 1}) EXPECT_EQ(icon->alpha(x, y), 0) << "corner " << x << "," << y;

        // The middle third is all badge, and mostly the olive tank rather than the sand around it.
        asset_test::Image middle;
        middle.w = middle.h = size / 3;
        for (int y = size / 3; y < size / 3 + middle.h; ++y)
            for (int x = size / 3; x < size / 3 + middle.w; ++x) {
                EXPECT_EQ(icon->alpha(x, y), 255) << x << "," << y;
                middle.px.insert(middle.px.end(), icon->at(x, y), icon->at(x, y) + 4);
            }
        const auto colour = asset_test::meanOpaqueColour(middle);
        EXPECT_GT(colour[1], colour[0]) << "green over red";
        EXPECT_GT(colour[1], colour[2]) << "green over blue";
    }
}

TEST(AppIcon, TheScalableIconIsAVectorDrawingSizedInPixels) {
    const std::string svg = testing_support::readFile(kIconDir + "/scalable/apps/dunebolt.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.find("width=\"256px\""), std::string::npos);
    // Drawn as paths and gradients, not an embedded picture.
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
}

}  // namespace
