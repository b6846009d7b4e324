#pragma once
// Keeps the automatic player from trying the same thing for ever: a plan (a firing spot and the enemy
// it is for) that has had the player's time for a while without any enemy losing a life is given up,
// and its spot is not chosen again for that enemy for a time; an enemy that stalls two plans in a row
// is set aside for a time while the others are fought.

#include <map>
#include <vector>

#include "bot/world_view.h"

namespace bot {

class PlanWatch {
  public:
    /// Time a plan may take, counted while the player is at or near its spot, without a hit.
    static constexpr double STALL_MS = 12000;
    /// How long a given-up spot stays given up, and how far round it.
    static constexpr double SPOT_BAN_MS = 30000;
    static constexpr float SPOT_BAN_RADIUS = 40;
    /// How long an enemy that stalled two plans in a row is set aside.
    static constexpr double TARGET_BAN_MS = 20000;

    /// A new level: nothing watched, nothing given up.
    void reset();
    /// Notes the enemies' lives as they are now (a life lost or an enemy gone is a hit: the plans start
    /// afresh) and adds `frameMs` to the plan's time when `onPlan`. Returns true when the plan for
    /// `target` at `spot` has just stalled: it is then given up and its time starts again.
    bool update(const WorldView& view, double frameMs, bool onPlan, int target, Vec spot);
    /// Whether firing at `target` from `spot` has been given up for now.
    bool spotGivenUp(int target, Vec spot, double nowMs) const;
    /// Whether `target` is set aside for now.
    bool targetSetAside(int target, double nowMs) const;

  private:
    struct Ban {
        int target;
        Vec spot;
        double untilMs;
    };
    std::map<int, int> lives_;  // enemy index -> lives last seen
    std::vector<Ban> bans_;
    std::map<int, double> setAside_;  // enemy index -> until when
    double planMs_ = 0;
    int lastStalledTarget_ = -1;
};

}  // namespace bot
