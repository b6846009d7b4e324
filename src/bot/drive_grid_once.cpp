#include "bot/drive_grid_once.h"

#include "bot/autoplayer.h"

namespace bot {

const NavGrid& DriveGridOnce::get() const {
    if (!grid_) grid_.emplace(driveGrid(wallsOnly_, view_));
    return *grid_;
}

}  // namespace bot
