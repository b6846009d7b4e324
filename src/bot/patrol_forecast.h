#pragma once
// Where a patrolling enemy will be a moment from now, and where to aim for a shell to meet it. A
// patroller drives its closed route at a fixed speed, brakes when its front touches the marker of the
// waypoint it is heading for, turns on the spot at 5 ms a degree toward the next one and drives on: a
// player who has watched a patrol a few times knows where to aim ahead of it.

#include <optional>
#include <vector>

#include "bot/world_view.h"

namespace bot {

/// What a forecast starts from: the enemy as seen now.
struct PatrolState {
    Vec pos;
    double heading = 0;      ///< degrees, 0 = up, clockwise
    std::vector<Vec> route;  ///< the waypoints, in driving order
    int target = 0;          ///< index in `route` of the waypoint it is heading for
    float speed = 50;        ///< content pixels per second
    float reach = 17;        ///< from its centre to the marker's centre when its front touches it
    bool standing = false;   ///< does not move for now (a sentry, hit once, or braked against something)
};

/// The patrol of `e` as seen now; `framesStill` is how many frames in a row it has not moved. A
/// patroller facing its waypoint that has not moved for two frames is braked against something.
PatrolState patrolOf(const SeenEnemy& e, int framesStill);

/// Where the enemy's centre will be `seconds` from now.
Vec forecastPosition(const PatrolState& state, double seconds);

/// The time (seconds from now) at which a shell fired now from a tank at `from`, starting `start`
/// ahead of its centre and flying at `speed` (content pixels a second), reaches the forecast centre,
/// within `maxSeconds`; negative when it does not.
double interceptTime(const PatrolState& state, Vec from, float start, float speed, double maxSeconds);

/// Where to aim a player's shell fired from `from` for it to pass within `hitRadius` of the enemy's
/// centre; none when the patrol takes it out of reach within three seconds, or when the hit would
/// need the forecast to be right to better than 0.15 s either way.
std::optional<Vec> leadPoint(const PatrolState& state, Vec from, float hitRadius);

}  // namespace bot
