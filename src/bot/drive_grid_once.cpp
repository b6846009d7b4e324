#include "bot/drive_grid_once.h"

#include <algorithm>

#include "bot/autoplayer.h"

namespace bot {

namespace {

bool sameBoxes(const std::vector<Box>& a, const std::vector<Box>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Box& x, const Box& y) {
        return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
    });
}

bool sameProps(const std::vector<SeenProp>& a, const std::vector<SeenProp>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SeenProp& x, const SeenProp& y) {
        return x.kind == y.kind && x.pos.x == y.pos.x && x.pos.y == y.pos.y && x.radius == y.radius;
    });
}

}  // namespace

const NavGrid& DriveGridOnce::get() const {
    if (grid_) return *grid_;
    if (!memory_) return *(grid_ = &own_.emplace(driveGrid(wallsOnly_, view_)));
    // driveGrid marks the door leaves and props, then the enemies. The first part is kept while they
    // stand as they stood (what it marks depends on nothing else); the grid is that part with the last
    // frame's enemies marked, which are given back the costs they had there before this frame's go on.
    DriveGridMemory& m = *memory_;
    const bool standsAsItStood = m.walls == &wallsOnly_ && m.exitOpen == view_.exitOpen &&
                                 (view_.exitOpen || sameBoxes(m.doorLeaves, view_.doorLeaves)) &&
                                 sameProps(m.props, view_.props);
    if (!standsAsItStood) {
        m.standing = wallsOnly_;
        markStandingThings(m.standing, view_);
        m.walls = &wallsOnly_;
        m.exitOpen = view_.exitOpen;
        m.doorLeaves = view_.doorLeaves;
        m.props = view_.props;
        m.grid = m.standing;
    } else {
        for (const Disc& d : m.enemies) m.grid.copyDisc(m.standing, d.centre, d.radius);
    }
    m.enemies.clear();
    markEnemies(m.grid, view_, &m.enemies);
    return *(grid_ = &m.grid);
}

}  // namespace bot
