// The enemy kinds and the player's two shell looks, as the game lays them over the sand and seen in
// greyscale, differ clearly pair by pair at 1x and 2x; the build wrote their sheet.
//
// The figure is the mean absolute greyscale difference over the whole picture (luma steps, 0..255).
// Measured with these images: kinds that share a hull (sentry and patroller) 14.1 to 21.6, light
// against heavy 37.8 to 51.6, fresh against ricocheted shell 34.7. Before the marks, both pairs that
// share a hull measured 0 (the same images), and one heavy plate gone, which keeps the kind, measures
// 2.5 to 2.7. A pair must lie above 10: four times a lost plate, and with room below the closest
// kinds.

#include <gtest/gtest.h>

#include "tools/asset_reading.h"
#include "tools/marks_sheet/sheet.h"

namespace {

constexpr double CLEARLY_APART = 10;

void everyPairApart(const std::vector<marks_sheet::Look>& looks) {
    for (int scale : {1, 2}) {
        std::vector<marks_sheet::Grey> greys;
        for (const auto& look : looks) {
            auto grey = marks_sheet::draw(asset_test::kAssetDir, look, scale);
            ASSERT_TRUE(grey) << look.name;
            greys.push_back(*grey);
        }
        for (std::size_t i = 0; i < looks.size(); ++i)
            for (std::size_t j = i + 1; j < looks.size(); ++j)
                EXPECT_GT(marks_sheet::meanAbsDifference(greys[i], greys[j]), CLEARLY_APART)
                    << scale << "x " << looks[i].name << " / " << looks[j].name;
    }
}

TEST(MarksSheet, EveryPairOfEnemyKindsDiffersClearlyInGreyscale) {
    everyPairApart(marks_sheet::enemyLooks());
}

TEST(MarksSheet, TheRicochetedShellDiffersClearlyFromAFreshOneInGreyscale) {
    everyPairApart(marks_sheet::shellLooks());
}

TEST(MarksSheet, AHeavyTanksLostPlateShows) {
    const auto heavy = marks_sheet::enemyLooks()[2];
    for (int scale : {1, 2}) {
        auto whole = marks_sheet::draw(asset_test::kAssetDir, heavy, scale);
        auto hit = marks_sheet::draw(asset_test::kAssetDir, marks_sheet::hitHeavyLook(), scale);
        ASSERT_TRUE(whole && hit);
        EXPECT_GT(marks_sheet::meanAbsDifference(*whole, *hit), 1.5) << scale << "x";
    }
}

TEST(MarksSheet, TheBuildWroteTheGreyscaleSheet) {
    auto sheet = asset_test::loadImageFile(std::string(DUNEBOLT_BINARY_DIR) + "/marks_sheet.png");
    ASSERT_TRUE(sheet);
    // Seven looks a row, the 2x row below the 1x one: wider than seven heavy tanks at 2x.
    EXPECT_GT(sheet->w, 5 * 72);
    EXPECT_GT(sheet->h, 48 + 96);
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            const uint8_t* p = sheet->at(x, y);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "colour at " << x << "," << y;
        }
}

}  // namespace
