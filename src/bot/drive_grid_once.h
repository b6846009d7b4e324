#pragma once
// The frame's drive grid, built the first time the frame asks where the tank can drive: most frames
// neither plan a drive nor dodge, and then need no grid at all.

#include <optional>

#include "bot/nav_grid.h"
#include "bot/world_view.h"

namespace bot {

/// `driveGrid(wallsOnly, view)`, built on first use; both must outlive it. The lattice itself (its
/// points and their places) is the walls' grid's, and asking about it builds nothing.
class DriveGridOnce {
  public:
    DriveGridOnce(const NavGrid& wallsOnly, const WorldView& view) : wallsOnly_(wallsOnly), view_(view) {}
    /// The same built in `memory`, a grid kept from frame to frame: the grid is written over the
    /// memory it already holds instead of a copy of its own (a large arena's is hundreds of
    /// kilobytes, mapped afresh and zeroed page by page). No other grid may use `memory` meanwhile.
    DriveGridOnce(const NavGrid& wallsOnly, const WorldView& view, NavGrid& memory)
        : wallsOnly_(wallsOnly), view_(view), memory_(&memory) {}

    operator const NavGrid&() const { return get(); }
    bool isFree(int node) const { return get().isFree(node); }
    float stepCost(int node) const { return get().stepCost(node); }
    int columns() const { return wallsOnly_.columns(); }
    int rows() const { return wallsOnly_.rows(); }
    int nodeAt(Vec p) const { return wallsOnly_.nodeAt(p); }
    Vec pointOf(int node) const { return wallsOnly_.pointOf(node); }
    /// Whether the grid has been built.
    bool built() const { return grid_ != nullptr; }

  private:
    const NavGrid& get() const;

    const NavGrid& wallsOnly_;
    const WorldView& view_;
    NavGrid* memory_ = nullptr;
    mutable std::optional<NavGrid> own_;
    mutable const NavGrid* grid_ = nullptr;
};

}  // namespace bot
