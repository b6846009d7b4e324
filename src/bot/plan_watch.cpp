#include "bot/plan_watch.h"

#include <algorithm>

namespace bot {

void PlanWatch::reset() {
    lives_.clear();
    bans_.clear();
    setAside_.clear();
    planMs_ = 0;
    lastStalledTarget_ = -1;
}

bool PlanWatch::update(const WorldView& view, double frameMs, bool onPlan, int target, Vec spot) {
    std::map<int, int> lives;
    for (const SeenEnemy& e : view.enemies) lives[e.index] = e.lives;
    const bool hit = std::any_of(lives_.begin(), lives_.end(), [&](const auto& was) {
        const auto now = lives.find(was.first);
        return now == lives.end() || now->second < was.second;
    });
    lives_ = std::move(lives);
    std::erase_if(bans_, [&](const Ban& b) { return b.untilMs < view.clockMs; });
    if (hit) {
        planMs_ = 0;
        lastStalledTarget_ = -1;
        return false;
    }
    if (onPlan && target >= 0) planMs_ += frameMs;
    if (planMs_ < STALL_MS) return false;
    planMs_ = 0;
    bans_.push_back({target, spot, view.clockMs + SPOT_BAN_MS});
    // The spot the player stands on is given up with the one it was driving to: a plan that never got
    // there stalled on the way.
    if (length(view.player - spot) > SPOT_BAN_RADIUS)
        bans_.push_back({target, view.player, view.clockMs + SPOT_BAN_MS});
    // An enemy set aside while it is the only one left would leave nothing to fight.
    if (target == lastStalledTarget_ && view.enemies.size() > 1)
        setAside_[target] = view.clockMs + TARGET_BAN_MS;
    lastStalledTarget_ = target;
    return true;
}

bool PlanWatch::spotGivenUp(int target, Vec spot, double nowMs) const {
    return std::any_of(bans_.begin(), bans_.end(), [&](const Ban& b) {
        return b.target == target && b.untilMs >= nowMs && length(b.spot - spot) < SPOT_BAN_RADIUS;
    });
}

bool PlanWatch::targetSetAside(int target, double nowMs) const {
    const auto it = setAside_.find(target);
    return it != setAside_.end() && it->second >= nowMs;
}

}  // namespace bot
