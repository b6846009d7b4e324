#pragma once
// Where a heavy tank's body can drive from the player's start, and how far it has to drive to get there.

#include <cstdint>
#include <vector>

#include "level_check/arena_map.h"
#include "world/level_plan.h"

namespace level_checker {

/// Lattice positions, 5 content pixels apart, that a 30 × 30 square (a heavy tank's body, about 3 cells)
/// reaches from a start by driving, found breadth first; each knows its driving distance from the start.
/// Lattice coordinates are content pixels divided by STEP. Keeps a reference to `map`, which must outlive it.
class ReachMap {
  public:
    /// Lattice step, content pixels.
    static constexpr int STEP = 5;

    ReachMap(const ArenaMap& map, world::PlanPoint start);

    /// Number of reached positions; 0 when the start itself has no room.
    int count() const { return count_; }
    bool reached(int x, int y) const { return inside(x, y) && steps_[index(x, y)] >= 0; }

    /// Whether some reached position lies strictly outside the arena (through the door opening).
    bool leavesArena() const;

    /// Whether some reached position inside the arena, within one screen of `target` (220 px across,
    /// 140 px up or down), has a clear shot at it.
    bool canFireAt(world::PlanPoint target) const;

    /// The shortest drive from the start out of the arena, start first, as points in content pixels;
    /// empty when the door opening cannot be reached.
    std::vector<world::PlanPoint> routeToDoor() const;

    /// Driving distance in content pixels from the start to the reached position nearest (x, y), looking
    /// up to 20 px around it; -1 when none is reached there.
    double driveTo(double x, double y) const;

  private:
    bool inside(int x, int y) const {
        return x >= minX_ && x < minX_ + cols_ && y >= minY_ && y < minY_ + rows_;
    }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y - minY_) * cols_ + (x - minX_);
    }
    bool free(int x, int y) const;
    bool outside(int x, int y) const;

    const ArenaMap& map_;
    int minX_ = 0, minY_ = 0, cols_ = 0, rows_ = 0, count_ = 0;
    /// Lattice steps from the start, -1 where not reached.
    std::vector<std::int32_t> steps_;
};

}  // namespace level_checker
