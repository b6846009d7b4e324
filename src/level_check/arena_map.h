#pragma once
// A pixel map of what blocks tanks and what blocks shells in an arena, for the design checks.

#include <cstdint>
#include <vector>

#include "levels/level_desc.h"
#include "world/level_plan.h"

namespace level_checker {

/// What stands in the arena, rasterised at one content pixel, with a free margin around the arena so that a
/// tank can be followed out through the door opening. Walls, trees, rocks, crates and barrels block tanks
/// (crates and barrels can be pushed, but no route may depend on that); walls, trees, rocks, crates and
/// barrels also stop shells and sight probes. Health kits block nothing.
class ArenaMap {
  public:
    /// Free margin around the arena, content pixels.
    static constexpr int MARGIN = 60;

    ArenaMap(const levels::LevelDesc& desc, const world::LevelPlan& plan);

    int width() const { return width_; }    ///< arena width, content pixels
    int height() const { return height_; }  ///< arena height, content pixels

    /// Whether the box [left, right) × [top, bottom) (content pixels) touches nothing that blocks tanks.
    bool boxFree(double left, double top, double right, double bottom) const;

    /// Whether the segment from (x0, y0) to (x1, y1) crosses nothing that stops a shell.
    bool lineClear(double x0, double y0, double x1, double y1) const;

    /// Whether a circle of radius r around (x, y) touches nothing that blocks tanks.
    bool circleFree(double x, double y, double r) const;

  private:
    bool inMap(int x, int y) const;
    std::size_t index(int x, int y) const;
    void paintRect(double left, double top, double right, double bottom, bool stopsShells);
    void paintCircle(double x, double y, double r, bool stopsShells);
    bool tankBlocked(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    int mapWidth_ = 0;
    int mapHeight_ = 0;
    std::vector<std::uint8_t> tankBlock_;
    std::vector<std::uint8_t> shellBlock_;
    /// Summed-area table of tankBlock_, (mapWidth_ + 1) × (mapHeight_ + 1).
    std::vector<std::int32_t> sums_;
};

}  // namespace level_checker
