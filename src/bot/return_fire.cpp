#include "bot/return_fire.h"

#include <algorithm>
#include <cmath>

#include "combat/bullet.h"
#include "combat/tank_ai.h"
#include "engine/clock.h"

namespace bot {

namespace {

// A shell leaves this far ahead of its firer's centre.
constexpr float MUZZLE = combat::SHELL_START_AHEAD;
// The turret's sweep ends, and the shell leaves, this long before the period is over.
constexpr double SWEEP_SHORT_MS = 10;
// The longest period kept in the player's positions, with a frame or two to spare.
constexpr double KEPT_MS = 2100;

}  // namespace

void ReturnFire::reset() {
    stands_.clear();
    firedMs_.clear();
    speeds_.clear();
}

void ReturnFire::watch(const WorldView& view) {
    if (!stands_.empty() && view.clockMs < stands_.back().ms) stands_.clear();
    stands_.push_back({view.clockMs, view.player});
    std::erase_if(stands_, [&](const Stand& s) { return s.ms < view.clockMs - KEPT_MS; });
    for (const SeenShell& s : view.shells) {
        if (s.mine || s.bounced || s.fromS > 0) continue;
        const float speed = length(s.velocity);
        if (speed <= 0) continue;
        for (const SeenEnemy& e : view.enemies) {
            if (e.patrols) continue;
            const Vec out = s.pos - e.pos;
            const float dist = length(out);
            // Within the first frames of its flight, flying away from the sentry.
            if (dist < MUZZLE - 1 || dist > MUZZLE + speed / 15 ||
                dot(out, s.velocity) < 0.95f * dist * speed)
                continue;
            firedMs_[e.index] = view.clockMs - (dist - MUZZLE) / speed * 1000;
            speeds_[e.index] = speed;
        }
    }
}

Vec ReturnFire::playerAt(double ms) const {
    const auto later =
        std::find_if(stands_.begin(), stands_.end(), [&](const Stand& s) { return s.ms >= ms; });
    if (later == stands_.end()) return stands_.empty() ? Vec{} : stands_.back().pos;
    return later->pos;
}

std::vector<SeenShell> ReturnFire::aimedShells(const SeenEnemy& e, double nowMs, double horizonS) const {
    std::vector<SeenShell> shells;
    if (e.patrols || stands_.empty()) return shells;
    const combat::EnemyType& type = combat::enemyType(e.tankType);
    const double period = type.turretPeriodMs;
    const double sweep = period - SWEEP_SHORT_MS;
    // Shells that leave later are aimed when the player has had time to move on.
    const double lastMs = std::min(nowMs + horizonS * 1000, nowMs + sweep);
    const auto seenSpeed = speeds_.find(e.index);
    const float speed = seenSpeed != speeds_.end() ? seenSpeed->second : e.shellSpeed;
    const auto fired = firedMs_.find(e.index);
    double first = nowMs;
    double step = engine::FRAME_MS;
    if (fired != firedMs_.end()) {
        step = period;
        first = fired->second + std::ceil((nowMs - fired->second) / period) * period;
    }
    for (double leaves = first; leaves <= lastMs; leaves += step) {
        const Vec aim = playerAt(leaves - sweep) - e.pos;
        const float dist = length(aim);
        if (dist < 1) continue;
        const Vec dir = aim * (1 / dist);
        SeenShell s;
        s.heavy = e.heavy;
        s.velocity = dir * speed;
        s.fromS = static_cast<float>((leaves - nowMs) / 1000);
        s.pos = e.pos + dir * MUZZLE - s.velocity * s.fromS;
        shells.push_back(s);
    }
    return shells;
}

}  // namespace bot
