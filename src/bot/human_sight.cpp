#include "bot/human_sight.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

// Two sightings of a shell a frame apart are the same shell when it is where its flight took it.
constexpr float SAME_SHELL_PX = 6;
// A shell this close to the tank's centre at its closest approach hits it.
constexpr float HIT_REACH = 24;
// What has been on the screen is remembered in squares of this side, content pixels.
constexpr float SEEN_CELL = 20;

// Seconds from now at which `shell` comes closest to `at`, when it comes close enough to hit; < 0
// when it passes by or has gone past.
float secondsToHit(const SeenShell& shell, Vec at) {
    const float speed2 = dot(shell.velocity, shell.velocity);
    if (speed2 <= 0) return -1;
    const float t = dot(at - shell.pos, shell.velocity) / speed2;
    if (t < 0 || length(shell.pos + shell.velocity * t - at) >= HIT_REACH) return -1;
    return t;
}

}  // namespace

bool onScreen(const WorldView& view, Vec p) {
    const Vec s = p + view.camera;
    return s.x >= 0 && s.x <= SCREEN_W && s.y >= 0 && s.y <= SCREEN_H;
}

Vec aimWithError(Vec aim, std::mt19937& rng) {
    const double error =
        std::uniform_real_distribution<double>(-HUMAN_AIM_ERROR_DEG, HUMAN_AIM_ERROR_DEG)(rng);
    return headingVector(headingOf(aim) + error);
}

void HumanSight::reset() {
    past_.clear();
    knownEnemies_.clear();
    seenWaypoints_.clear();
    shells_.clear();
    shellsMs_ = -1;
    seenColumns_ = 0;
    seenCells_.clear();
}

void HumanSight::markSeen(const WorldView& seen) {
    const int columns = static_cast<int>(std::ceil(seen.levelWidth / SEEN_CELL));
    const int rows = static_cast<int>(std::ceil(seen.levelHeight / SEEN_CELL));
    if (seenCells_.empty()) {
        seenColumns_ = columns;
        seenCells_.assign(static_cast<std::size_t>(std::max(0, columns * rows)), false);
    }
    // The squares whose centre is on the screen.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (onScreen(seen, {(static_cast<float>(c) + 0.5f) * SEEN_CELL,
                                (static_cast<float>(r) + 0.5f) * SEEN_CELL}))
                seenCells_[static_cast<std::size_t>(r * seenColumns_ + c)] = true;
}

bool HumanSight::hasSeen(Vec p) const {
    if (seenCells_.empty() || seenColumns_ == 0) return false;
    const int rows = static_cast<int>(seenCells_.size()) / seenColumns_;
    const int c = std::clamp(static_cast<int>(p.x / SEEN_CELL), 0, seenColumns_ - 1);
    const int r = std::clamp(static_cast<int>(p.y / SEEN_CELL), 0, rows - 1);
    return seenCells_[static_cast<std::size_t>(r * seenColumns_ + c)];
}

void HumanSight::trackShells(const WorldView& seen, Vec player) {
    const float dt = shellsMs_ < 0 ? 0 : static_cast<float>((seen.clockMs - shellsMs_) / 1000.0);
    std::vector<TrackedShell> next;
    for (const SeenShell& s : seen.shells) {
        TrackedShell tracked{s, seen.clockMs, false};
        for (const TrackedShell& old : shells_) {
            const bool sameKind = old.shell.mine == s.mine && old.shell.heavy == s.heavy &&
                                  dot(old.shell.velocity, s.velocity) > 0.99f * dot(s.velocity, s.velocity);
            if (sameKind && length(old.shell.pos + old.shell.velocity * dt - s.pos) < SAME_SHELL_PX) {
                tracked.seenMs = old.seenMs;
                tracked.tooLate = old.tooLate;
                break;
            }
        }
        // The player's own shell on its way out never turns on the tank.
        if (!tracked.tooLate && !(s.mine && !s.bounced)) {
            const float hitS = secondsToHit(s, player);
            tracked.tooLate =
                hitS >= 0 && seen.clockMs + hitS * 1000 - tracked.seenMs < HUMAN_DODGE_NOTICE_MS;
        }
        next.push_back(tracked);
    }
    shells_ = std::move(next);
    shellsMs_ = seen.clockMs;
}

WorldView HumanSight::see(const WorldView& now) {
    past_.push_back(now);
    // The latest view at least a reaction time old (the first one until the level has run that long).
    while (past_.size() > 1 && past_[1].clockMs <= now.clockMs - HUMAN_REACTION_MS)
        past_.erase(past_.begin());
    const WorldView& seen = past_.front();
    markSeen(seen);

    for (const SeenEnemy& e : seen.enemies) {
        if (onScreen(seen, e.pos)) knownEnemies_.insert(e.index);
        for (std::size_t i = 0; i < e.route.size(); ++i)
            if (onScreen(seen, e.route[i])) seenWaypoints_[e.index].insert(static_cast<int>(i));
    }
    if (seen.clockMs != shellsMs_) trackShells(seen, now.player);

    WorldView acted = now;
    acted.exitOpen = seen.exitOpen;
    acted.props = seen.props;
    acted.doorLeaves = seen.doorLeaves;
    acted.enemies.clear();
    for (const SeenEnemy& e : seen.enemies) {
        if (!knownEnemies_.contains(e.index)) continue;
        SeenEnemy known = e;
        // The patrol as far as it has been watched: the waypoints seen, in driving order; none while
        // the one it heads for has not been seen (then only where it is now is known).
        known.route.clear();
        known.routeTarget = 0;
        const std::set<int>& waypoints = seenWaypoints_[e.index];
        if (waypoints.contains(e.routeTarget)) {
            for (int i : waypoints) {
                if (i == e.routeTarget) known.routeTarget = static_cast<int>(known.route.size());
                known.route.push_back(e.route[static_cast<std::size_t>(i)]);
            }
        }
        acted.enemies.push_back(known);
    }
    acted.shells.clear();
    for (const TrackedShell& t : shells_)
        if (!t.tooLate) acted.shells.push_back(t.shell);
    return acted;
}

}  // namespace bot
