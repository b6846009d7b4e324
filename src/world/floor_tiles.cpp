/*
 * Lists the floor images for an arena by stepping a tile at a time across and down from the
 * top-left corner.
 */
#include "world/floor_tiles.h"

namespace world {

std::vector<FloorTile> floorTiles(int pack, int level, float levelWidth, float levelHeight) {
    std::vector<FloorTile> tiles;
    int row = 1;
    for (float y = 0;; y += FLOOR_TILE_HEIGHT, ++row) {
        int column = 1;
        for (float x = 0;; x += FLOOR_TILE_WIDTH, ++column) {
            tiles.push_back({"pack_" + std::to_string(pack) + "_level_" + std::to_string(level) + "_" +
                                 std::to_string(row) + "_" + std::to_string(column) + ".jpg",
                             row, column, x + FLOOR_TILE_WIDTH / 2, y + FLOOR_TILE_HEIGHT / 2});
            // Tested after the tile is added, so even an empty arena gets one. At width 960 the
            // second tile ends at 960, which is not below 960, so the row stops at two.
            if (!(x + FLOOR_TILE_WIDTH < levelWidth)) {
                break;
            }
        }
        if (!(y + FLOOR_TILE_HEIGHT < levelHeight)) {
            break;
        }
    }
    return tiles;
}

}  // namespace world
