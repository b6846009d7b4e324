#pragma once
// Straight flights across the arena: whether a shell or a sight probe gets from one point to another
// without touching anything that stops it, and the aim of a shot that hits a target directly or after
// one ricochet off a wall piece.

#include <optional>
#include <vector>

#include "bot/world_view.h"
#include "combat/bullet.h"
#include "combat/tank.h"

namespace bot {

/// A round thing in the way (tank, tree, rock, barrel), arena pixels.
struct Disc {
    Vec centre;
    float radius = 0;
};

/// Everything that stops a shell or a probe: wall pieces, door leaves and crates as boxes, the round
/// props and tanks as discs.
struct Blockers {
    std::vector<Box> boxes;
    std::vector<Disc> discs;
};

/// Radius of a sight probe; shells (radius 3) are checked with it too, which keeps a margin.
inline constexpr float PROBE_RADIUS = combat::PROBE_RADIUS;
/// Shells start this far ahead of the firing tank's centre.
inline constexpr float SHELL_START = combat::SHELL_START_AHEAD;
/// Speed of the player's shells, content pixels per second.
inline constexpr float PLAYER_SHELL_SPEED = combat::PLAYER_SHELL_SPEED;

/// Whether a circle of `radius` moving from `a` to `b` touches none of `blockers`.
bool flightClear(const Blockers& blockers, Vec a, Vec b, float radius);

/// Where a light shell that has not bounced yet flies after it ricochets off the first face of `walls`
/// in its way within `horizonS` seconds: a part of its flight of its own (`fromS` the bounce's time).
/// None for a heavy or bounced shell, or when no wall is met in time.
std::optional<SeenShell> ricochetLeg(const SeenShell& shell, const std::vector<Box>& walls, float horizonS);

/// A way to hit a target from a firing point: the direction to fire in, and the bounce point when
/// the shell ricochets first.
struct ShotPlan {
    Vec aim;  ///< unit vector
    std::optional<Vec> bounce;
    float flight = 0;  ///< path length from the muzzle to the target, content pixels
    Vec target;        ///< the point the shell is to meet
};

/// A straight shot from `from` at `target`, whose body reaches `targetRadius` round its centre.
std::optional<ShotPlan> directShot(const Blockers& blockers, Vec from, Vec target, float targetRadius);

/// A shot that ricochets once off one face of one of `walls` and then hits `target`; the shortest such
/// shot, or none. Only faces within `reach` of the target are tried.
std::optional<ShotPlan> ricochetShot(const Blockers& blockers, const std::vector<Box>& walls, Vec from,
                                     Vec target, float targetRadius, float reach);

}  // namespace bot
