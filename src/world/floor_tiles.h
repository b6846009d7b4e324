#pragma once
// The screen-sized floor images that cover an arena.

#include <string>
#include <vector>

namespace world {

/// Size of one floor tile in content pixels: one screen.
inline constexpr float FLOOR_TILE_WIDTH = 480;
inline constexpr float FLOOR_TILE_HEIGHT = 320;

/// One floor tile: its image and where it goes.
struct FloorTile {
    /// "pack_{P}_level_{L}_{row}_{col}.jpg".
    std::string fileName;
    /// Tile row and column, from 1.
    int row = 0;
    int column = 0;
    /// Centre of the tile in arena content pixels.
    float x = 0;
    float y = 0;
};

/// The floor tiles of pack `pack`, level `level` for an arena of `levelWidth` × `levelHeight` content pixels,
/// in laying order (row by row, left to right). A row goes on while the next tile would still start inside
/// the arena, and so do the rows; the last column and row may reach beyond the arena's edge.
std::vector<FloorTile> floorTiles(int pack, int level, float levelWidth, float levelHeight);

}  // namespace world
