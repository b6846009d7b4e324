#pragma once
// The frame's drive grid, built the first time the frame asks where the tank can drive: most frames
// neither plan a drive nor dodge, and then need no grid at all.

#include <optional>
#include <vector>

#include "bot/nav_grid.h"
#include "bot/sight_lines.h"
#include "bot/world_view.h"

namespace bot {

/// What the frames' drive grids are built in, kept by the player from frame to frame. A grid is
/// written over the memory of the last one instead of a copy of its own (a large arena's is some
/// 100 KB: freed, such blocks go back to the system, which zeroes them again page by page). The
/// walls' grid with the door leaves and the props marked is kept too, and built again only when they
/// have changed: most frames they stand where they stood, and the grid is then that one again once
/// the last frame's enemies are taken off it, with this frame's marked.
struct DriveGridMemory {
    NavGrid grid{0, 0};
    std::vector<Disc> enemies;  ///< the discs blocked for the enemies on `grid`
    NavGrid standing{0, 0};
    // What `standing` was built from; `walls` null: nothing yet.
    const NavGrid* walls = nullptr;
    bool exitOpen = false;
    std::vector<Box> doorLeaves;
    std::vector<SeenProp> props;

    /// To be called when the walls' grid changes (a new level): `standing` is built again.
    void forget() { walls = nullptr; }
};

/// `driveGrid(wallsOnly, view)`, built on first use; both must outlive it. The lattice itself (its
/// points and their places) is the walls' grid's, and asking about it builds nothing.
class DriveGridOnce {
  public:
    DriveGridOnce(const NavGrid& wallsOnly, const WorldView& view) : wallsOnly_(wallsOnly), view_(view) {}
    /// The same built in `memory`, which no other grid may use meanwhile.
    DriveGridOnce(const NavGrid& wallsOnly, const WorldView& view, DriveGridMemory& memory)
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
    DriveGridMemory* memory_ = nullptr;
    mutable std::optional<NavGrid> own_;
    mutable const NavGrid* grid_ = nullptr;
};

}  // namespace bot
