#include "play/aim_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/app.h"
#include "combat/bullet.h"

namespace play {

namespace {

constexpr int DOT_COUNT = 160;
constexpr float DOT_RADIUS = 1.25f;
/// A straight flight that meets nothing ends this far out (beyond any arena's screen).
constexpr float NO_HIT_REACH = 1200;

struct Box {
    float left, top, right, bottom;
};

/// Where a ray from `from` along `dir` first enters `box`: the distance and whether it crossed a
/// vertical face (x flips); nothing when it misses or starts inside.
std::optional<std::pair<float, bool>> entry(engine::Point from, engine::Point dir, const Box& box) {
    float tEnter = -std::numeric_limits<float>::infinity(), tExit = std::numeric_limits<float>::infinity();
    bool vertical = false;
    const float lo[2] = {box.left, box.top}, hi[2] = {box.right, box.bottom};
    const float p[2] = {from.x, from.y}, d[2] = {dir.x, dir.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (p[axis] < lo[axis] || p[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - p[axis]) / d[axis], t2 = (hi[axis] - p[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            vertical = axis == 0;
        }
        tExit = std::min(tExit, t2);
    }
    if (tEnter > tExit || tEnter < 0) return std::nullopt;
    return std::make_pair(tEnter, vertical);
}

/// Calls `visit` with each thing that stops a shell as a wall does (the wall pieces and the door's
/// leaves), grown by the shell's radius so that its centre's path can be traced.
template <typename Visit>
void forEachObstacle(const world::LevelWorld& world, Visit visit) {
    const float r = combat::SHELL_RADIUS;
    for (const auto& piece : world.plan.wallPieces)
        visit(Box{piece.left - r, piece.top - r, piece.left + piece.width + r, piece.top + piece.height + r});
    for (const auto& leaf : {world.door.top, world.door.bottom}) {
        if (!leaf || leaf->isRemoved()) continue;
        const bool across = std::fmod(std::fabs(leaf->rotation), 180.0f) > 45.0f;
        const float hw = (across ? 11.5f : 4.5f) + r, hh = (across ? 4.5f : 11.5f) + r;
        visit(Box{leaf->x - hw, leaf->y - hh, leaf->x + hw, leaf->y + hh});
    }
}

}  // namespace

AimPath aimPath(const world::LevelWorld& world, engine::Point centre, double heading) {
    const double radians = heading * std::numbers::pi / 180.0;
    const engine::Point dir{static_cast<float>(std::sin(radians)), static_cast<float>(-std::cos(radians))};
    AimPath path;
    path.start = {centre.x + dir.x * combat::SHELL_START_AHEAD, centre.y + dir.y * combat::SHELL_START_AHEAD};
    std::optional<std::pair<float, bool>> first;
    forEachObstacle(world, [&](const Box& box) {
        if (auto hit = entry(path.start, dir, box); hit && (!first || hit->first < first->first)) first = hit;
    });
    if (!first) {
        path.bounce = path.end = {path.start.x + dir.x * NO_HIT_REACH, path.start.y + dir.y * NO_HIT_REACH};
        return path;
    }
    path.bounces = true;
    path.bounce = {path.start.x + dir.x * first->first, path.start.y + dir.y * first->first};
    const engine::Point away{first->second ? -dir.x : dir.x, first->second ? dir.y : -dir.y};
    path.end = {path.bounce.x + away.x * AIM_LINE_BEYOND, path.bounce.y + away.y * AIM_LINE_BEYOND};
    return path;
}

AimLine newAimLine(app::App& app) {
    AimLine line;
    line.group = app.engine.newGroup();
    app.engine.screen().insert(line.group);
    line.group->name = AIM_LINE_NAME;
    line.group->isVisible = false;
    for (int i = 0; i < DOT_COUNT; ++i) {
        auto dot = app.engine.newCircle(line.group.get(), DOT_RADIUS);
        // Light and dark in turn, so the line shows on sand, walls and dark floors alike.
        dot->fill = i % 2 == 0 ? engine::Color{255, 255, 255, 235} : engine::Color{45, 30, 15, 235};
        line.dots.push_back(dot);
    }
    return line;
}

void showAimLine(const app::App& app, AimLine& line, const AimPath& path) {
    const engine::Point offset{static_cast<float>(app.game.x), static_cast<float>(app.game.y)};
    std::size_t used = 0;
    auto place = [&](engine::Point p) {
        if (used == line.dots.size()) return;
        auto& dot = line.dots[used++];
        dot->x = p.x + offset.x;
        dot->y = p.y + offset.y;
        dot->isVisible = true;
    };
    // A dot on the bend itself, so the player sees where the shell turns.
    auto leg = [&](engine::Point a, engine::Point b) {
        const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        for (float at = 0; at < length; at += AIM_LINE_DOT_GAP)
            place({a.x + dx / length * at, a.y + dy / length * at});
    };
    leg(path.start, path.bounce);
    if (used % 2 == 0) place(path.bounce);  // the bend's dot is a dark one
    place(path.bounce);
    if (path.bounces) {
        leg(path.bounce, path.end);
        place(path.end);
    }
    for (std::size_t i = used; i < line.dots.size(); ++i) line.dots[i]->isVisible = false;
    line.group->isVisible = true;
}

void hideAimLine(AimLine& line) {
    if (line.group) line.group->isVisible = false;
}

}  // namespace play
