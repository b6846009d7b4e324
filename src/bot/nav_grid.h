#pragma once
// Where the player's tank can drive: a lattice of points 5 content pixels apart over the arena, each
// free when a tank's body centred there clears the walls and the things it must not touch, with a
// surcharge close to them; and the cheapest drives from one point to every other.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bot/sight_lines.h"

namespace bot {

/// Lattice step, content pixels.
inline constexpr int NAV_STEP = 5;
/// Half the side of the square the tank's body needs free (its body is 24 × 25 content pixels).
inline constexpr float TANK_CLEARANCE = 13;

/// Cost of each step for each lattice point; built once per plan from what stands in the arena.
class NavGrid {
  public:
    NavGrid(float levelWidth, float levelHeight);

    int columns() const { return cols_; }
    int rows() const { return rows_; }
    /// The lattice point nearest an arena point (clamped into the arena).
    int nodeAt(Vec p) const;
    Vec pointOf(int node) const;
    bool isFree(int node) const { return stepCost(node) > 0; }
    /// Step cost multiplier at `node`; 0 when blocked.
    float stepCost(int node) const { return cost_[static_cast<std::size_t>(bordered(node))]; }

    /// Marks every point where the tank's square would overlap `box` grown by `margin` as blocked.
    void blockBox(const Box& box, float margin = TANK_CLEARANCE);
    /// Marks points closer than `radius` + the clearance to `centre` as blocked.
    void blockDisc(Vec centre, float radius);
    /// Gives the points blockDisc(centre, radius) marks the costs they have in `from`, a grid of the
    /// same lattice, and takes its bounds of the step costs.
    void copyDisc(const NavGrid& from, Vec centre, float radius);
    /// Adds `extra` to the step cost of free points within `reach` of `box` or `centre` (keeps drives in
    /// the middle of passages, away from barrels).
    void surchargeBox(const Box& box, float reach, float extra);
    void surchargeDisc(Vec centre, float reach, float extra);

  private:
    friend class DriveField;
    /// Where `node` sits in `cost_`, which has a blocked border round the lattice so that a search
    /// stepping from any point needs no bounds check.
    int bordered(int node) const { return node + node / cols_ * 2 + cols_ + 3; }
    /// Remembers a step cost set, for the bounds below.
    void noteCost(float c) {
        cheapest_ = std::min(cheapest_, c);
        dearest_ = std::max(dearest_, c);
    }

    int cols_ = 0, rows_ = 0;
    /// Step cost multiplier per point, row by row with the border; 0 = blocked.
    std::vector<float> cost_;
    /// No free point costs less than `cheapest_` or more than `dearest_`.
    float cheapest_ = 1, dearest_ = 1;
};

/// What a drive search writes as it goes. A player keeps one from field to field: a new field then
/// writes over memory already in use instead of asking for its own (on a large arena some 100 KB a
/// list: freed, such blocks go back to the system, which zeroes them again page by page).
struct DriveSearchMemory {
    std::vector<float> dist;
    std::vector<std::int32_t> parent;
    std::vector<std::vector<std::int32_t>> open;
};

/// The cheapest drives from one start point to every lattice point (Dijkstra, eight neighbours, no
/// corner cutting). The search runs only as far as the points asked about need, in buckets of cost
/// narrower than any step: no point of a bucket can lower another's cost, so a bucket's costs are
/// final once those below it are expanded, whatever order its points go in. Of the steps that reach
/// a point at its cost, the one from the point of lowest (cost, index) is its parent, as a search
/// taking points one by one in that order would choose. The grid is searched in place: it must stay
/// as it is while the field is asked about.
class DriveField {
  public:
    DriveField(const NavGrid& grid, Vec start);
    /// The same in `memory`, which no other field may use while this one lives.
    DriveField(const NavGrid& grid, Vec start, DriveSearchMemory& memory);
    /// Drive cost to `node` in content pixels (with surcharges); negative when it cannot be reached.
    float costTo(int node) const;
    /// The same when it is below `limit`, negative otherwise: the search goes no farther than `limit`.
    float costBelow(int node, float limit) const;
    /// The drive to `node`, start first, as lattice points; empty when unreachable.
    std::vector<Vec> routeTo(int node) const;
    const NavGrid& grid() const { return grid_; }

  private:
    DriveField(const NavGrid& grid, Vec start, DriveSearchMemory* memory);
    /// A bordered point of the grid's costs (NavGrid::bordered) back as a lattice point.
    int unbordered(int p) const { return (p / width_ - 1) * grid_.cols_ + p % width_ - 1; }
    long bucketOf(float dist) const { return static_cast<long>(dist * perBucket_); }
    /// Searches on until bordered point `p` has its final cost or nothing is left to take.
    void settle(int p) const;
    void expandBucket(long bucket) const;

    const NavGrid& grid_;
    std::unique_ptr<DriveSearchMemory> own_;  ///< the memory of a field not given any
    DriveSearchMemory& memory_;
    // The search so far, on the grid's bordered layout.
    std::vector<float>& dist_ = memory_.dist;
    std::vector<std::int32_t>& parent_ = memory_.parent;
    /// Points reached and not yet expanded, by bucket of their cost (bucket b in slot b % size).
    std::vector<std::vector<std::int32_t>>& open_ = memory_.open;
    /// Points a row of the grid's bordered costs.
    int width_ = 0;
    /// Buckets per content pixel of cost: a power of two, so that a point's bucket is exact, and buckets
    /// narrower than the cheapest step, so that no step ends in the bucket it began in.
    float perBucket_ = 0;
    /// Buckets below this one are expanded: the costs in it and below are final.
    mutable long nextBucket_ = 0;
    mutable long lastBucket_ = -1;
};

}  // namespace bot
