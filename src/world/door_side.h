#pragma once
// Which edge of the arena a door cell lies on.

#include <string>

namespace world {

/// The edge a door stands on and how its leaves lie.
struct DoorSide {
    /// "top", "bottom", "left" or "right".
    std::string side = "top";
    /// "horizontal" (top and bottom doors) or "vertical" (left and right doors).
    std::string orientation = "horizontal";
    /// False when the cell lies on no edge; the door then falls back to the top edge.
    bool onEdge = true;
};

/// Console line printed for a door cell that lies on no edge of the arena.
inline constexpr const char* DOOR_OFF_EDGE_ERROR = "ERROR: Door must be on the edge of the level";

/// Side of the door cell (row, column), both 1-based, in a grid of `width` × `height` cells. Row 1 is tested
/// first, then row H, then column 1, then column W, so a corner cell is a top or bottom door.
DoorSide doorSide(int row, int column, int width, int height);

}  // namespace world
