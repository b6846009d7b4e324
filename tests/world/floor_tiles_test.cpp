/*
 * Checks how an arena is split into screen-sized floor images of 480 x 320, first by their number,
 * names and order, then by their positions.
 */
#include "world/floor_tiles.h"

#include <gtest/gtest.h>

namespace world {
namespace {

std::vector<std::string> namesOf(const std::vector<FloorTile>& tiles) {
    std::vector<std::string> names;
    for (const FloorTile& t : tiles) {
        names.push_back(t.fileName);
    }
    return names;
}

TEST(FloorTiles, CoverTheArenaRowByRow) {
    EXPECT_EQ(namesOf(floorTiles(1, 1, 480, 320)), (std::vector<std::string>{"pack_1_level_1_1_1.jpg"}));
    // A partly filled screen still needs a whole tile: 1330 / 480 is about 2.8, so three columns.
    // In the names the row comes before the column.
    EXPECT_EQ(namesOf(floorTiles(2, 10, 1330, 320)),
              (std::vector<std::string>{"pack_2_level_10_1_1.jpg", "pack_2_level_10_1_2.jpg",
                                        "pack_2_level_10_1_3.jpg"}));
    EXPECT_EQ(namesOf(floorTiles(1, 2, 600, 420)),
              (std::vector<std::string>{"pack_1_level_2_1_1.jpg", "pack_1_level_2_1_2.jpg",
                                        "pack_1_level_2_2_1.jpg", "pack_1_level_2_2_2.jpg"}));
    // 960 is exactly two screens: no third column.
    EXPECT_EQ(floorTiles(1, 8, 960, 320).size(), 2u);
    EXPECT_EQ(floorTiles(1, 20, 480, 1040).size(), 4u);
}

TEST(FloorTiles, EachTileIsCentredOnItsScreen) {
    std::vector<FloorTile> tiles = floorTiles(1, 2, 600, 420);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_FLOAT_EQ(tiles[0].x, 240);
    EXPECT_FLOAT_EQ(tiles[0].y, 160);
    // The last tile is in row 2, column 2: x is 480 + 240 = 720 and y is 320 + 160 = 480, even
    // though the arena ends at (600, 420).
    EXPECT_FLOAT_EQ(tiles[3].x, 720);
    EXPECT_FLOAT_EQ(tiles[3].y, 480);
    EXPECT_EQ(tiles[2].row, 2);
    EXPECT_EQ(tiles[2].column, 1);
}

}  // namespace
}  // namespace world
