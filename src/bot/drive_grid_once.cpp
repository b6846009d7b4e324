#include "bot/drive_grid_once.h"

#include <utility>

#include "bot/autoplayer.h"

namespace bot {

const NavGrid& DriveGridOnce::get() const {
    if (grid_) return *grid_;
    if (memory_) {
        // Copied into the memory it holds, then moved through driveGrid and back: nothing is allocated.
        *memory_ = wallsOnly_;
        *memory_ = driveGrid(std::move(*memory_), view_);
        grid_ = memory_;
    } else {
        grid_ = &own_.emplace(driveGrid(wallsOnly_, view_));
    }
    return *grid_;
}

}  // namespace bot
