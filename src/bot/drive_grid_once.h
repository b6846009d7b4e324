#pragma once
// The frame's drive grid, built the first time the frame asks about it: most frames neither plan a
// drive nor dodge, and then need no grid at all.

#include <optional>

#include "bot/nav_grid.h"
#include "bot/world_view.h"

namespace bot {

/// `driveGrid(wallsOnly, view)`, built on first use; both must outlive it.
class DriveGridOnce {
  public:
    DriveGridOnce(const NavGrid& wallsOnly, const WorldView& view) : wallsOnly_(wallsOnly), view_(view) {}

    operator const NavGrid&() const { return get(); }
    int nodeAt(Vec p) const { return get().nodeAt(p); }
    bool isFree(int node) const { return get().isFree(node); }

  private:
    const NavGrid& get() const;

    const NavGrid& wallsOnly_;
    const WorldView& view_;
    mutable std::optional<NavGrid> grid_;
};

}  // namespace bot
