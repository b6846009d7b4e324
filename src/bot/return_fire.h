#pragma once
// A sentry's return fire as a player learns it by watching: a sentry fires once a turret period,
// always at the same moment of it, along the line to where the player stood when the turret began its
// sweep, most of a period before the shell leaves. Standing in line with a sentry, a shell fired at it
// meets one of the sentry's own on the way and both are gone; the shells already aimed tell which
// shots would get through.

#include <map>
#include <vector>

#include "bot/world_view.h"

namespace bot {

class ReturnFire {
  public:
    /// A new level: nothing seen yet.
    void reset();
    /// Once a frame: notes where the player stands and the shells the sentries have just fired.
    void watch(const WorldView& view);
    /// The shells sentry `e` will fire within `horizonS` seconds whose aim is already taken (at the
    /// player as it stood), as forecast parts of flights (`fromS` the moment each leaves). Without a
    /// shot of it seen yet, one at every frame's moment that could be its own. None for a patroller.
    std::vector<SeenShell> aimedShells(const SeenEnemy& e, double nowMs, double horizonS) const;

  private:
    struct Stand {
        double ms;
        Vec pos;
    };
    std::vector<Stand> stands_;      // the player's positions over the last periods, oldest first
    std::map<int, double> firedMs_;  // sentry index -> when one of its shells left
    std::map<int, float> speeds_;    // sentry index -> the speed its shells were seen to fly at
    Vec playerAt(double ms) const;
};

}  // namespace bot
