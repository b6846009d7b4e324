/*
 * Classifies a door cell by comparing its row and column with the grid's four outer lines, the
 * first match winning.
 */
#include "world/door_side.h"

namespace world {

DoorSide doorSide(int row, int column, int width, int height) {
    if (row == 1) {
        return {"top", "horizontal", true};
    }
    if (row == height) {
        return {"bottom", "horizontal", true};
    }
    if (column == 1) {
        return {"left", "vertical", true};
    }
    if (column == width) {
        return {"right", "vertical", true};
    }
    return {"top", "horizontal", false};
}

}  // namespace world
