// The two players' tanks as the art generator draws them: player 2's in its own colour, both with
// the players' shape (round turret with its ring, the chevron) that no enemy has, so they are told
// apart from the enemies without colour, and each with its number on the deck, at 1x and 2x.

#include <gtest/gtest.h>

#include <cmath>

#include "asset_reading.h"

namespace {

using asset_test::Image;

Image load(const std::string& file) {
    auto image = asset_test::loadImage(file);
    EXPECT_TRUE(image) << file;
    return image ? *image : Image{};
}

double colourDistance(const Image& a, const Image& b) {
    const auto ca = asset_test::meanOpaqueColour(a), cb = asset_test::meanOpaqueColour(b);
    return std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]);
}

/// Share of pixels where one image is opaque and the other is not: how far their outlines differ.
double outlineDifference(const Image& a, const Image& b) {
    if (a.w != b.w || a.h != b.h) return 1;
    int differ = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) differ += (a.alpha(x, y) >= 128) != (b.alpha(x, y) >= 128);
    return static_cast<double>(differ) / (a.w * a.h);
}

/// Mean brightness difference over a box, colour left out.
double greyDifference(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    auto grey = [](const Image& img, int x, int y) {
        const uint8_t* p = img.at(x, y);
        return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    };
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) sum += std::abs(grey(a, x, y) - grey(b, x, y));
    return n ? sum / n : 0;
}

TEST(PlayerTankArt, Player2HasItsOwnColourAndThePlayersShape) {
    const Image p1 = load("turretP.png"), p2 = load("turretP2.png");
    const Image hull1 = load("tankP.png"), hull2 = load("tankP2.png");
    EXPECT_GT(colourDistance(hull1, hull2), 40);
    EXPECT_GT(colourDistance(p1, p2), 40);
    for (const char* enemy : {"tankE1.png", "tankE2.png"})
        EXPECT_GT(colourDistance(hull2, load(enemy)), 40) << enemy;
    // Without colour the outlines tell: player 2's turret has the player's, unlike either enemy's.
    EXPECT_LT(outlineDifference(p1, p2), 0.01);
    for (const char* enemy : {"turretE1.png", "turretE2.png"})
        EXPECT_GT(outlineDifference(p2, load(enemy)), 0.05) << enemy;
}

TEST(PlayerTankArt, EachPlayersNumberIsOnItsDeckAtBothScales) {
    for (const char* twin : {"", "_2x"}) {
        SCOPED_TRACE(twin);
        auto file = [twin](const std::string& name) { return name + twin + ".png"; };
        const Image plain = load(file("tankP")), one = load(file("tankP1")), two = load(file("tankP2"));
        ASSERT_EQ(one.w, plain.w);
        const int k = plain.w / 30;
        // The deck behind the turret (rows 24 to 30 of the 30 × 32 hull, the middle third across):
        // the number is there in brightness alone, and "1" and "2" differ.
        EXPECT_GT(greyDifference(plain, one, 11 * k, 24 * k, 19 * k, 30 * k), 15);
        EXPECT_GT(greyDifference(one, two, 11 * k, 24 * k, 19 * k, 30 * k), 8);
        // Elsewhere player 1's numbered hull is its plain one.
        EXPECT_LT(greyDifference(plain, one, 0, 0, plain.w, 22 * k), 1);
    }
}

}  // namespace
