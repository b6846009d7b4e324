#pragma once
// The automatic player: plays the running level through the player's own touches. Each frame it
// looks at the arena (a read-only view), steps aside from shells that would hit it, fires when a
// shell of its own can reach an enemy (directly or off one wall, ahead of a patroller where its
// route takes it), and drives toward the cheapest firing spot that few other enemies can see, to a
// health kit when hurt, and after the last kill out through the door. A spot from which no enemy has
// been hit for a while is given up for another (bot/plan_watch.h); a sentry that takes out its shots
// is fired at only where the shells it has aimed would not meet them (bot/return_fire.h). Seeded:
// the same seed and build play the same game. In human mode it plays with a person's limits
// (bot/human_sight.h).

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "bot/nav_grid.h"
#include "bot/pad_driver.h"
#include "bot/touch_driver.h"
#include "bot/world_view.h"
#include "play/level_scene.h"
#include "world/level_plan.h"

namespace app {
struct App;
}

namespace bot {

/// The blockers of shells and probes in `view`: walls, closed door leaves, crates, trees, rocks,
/// barrels and the enemies except `skipEnemy` (an index in the level's list, or -1).
Blockers shotBlockers(const std::vector<Box>& walls, const WorldView& view, int skipEnemy);

/// Where the tank can drive in an arena of `width` × `height` content pixels with only its `walls`.
NavGrid wallGrid(const std::vector<Box>& walls, float width, float height);

/// Where the tank can drive in `view`: the walls of `wallsOnly` (a wallGrid of the level), door
/// leaves until the door is open, props, standing enemies; barrels kept at a distance.
NavGrid driveGrid(NavGrid wallsOnly, const WorldView& view);
/// driveGrid's two parts, in its order: the door leaves and the props, then the enemies (the discs
/// blocked for them added to `marked`, when given).
void markStandingThings(NavGrid& grid, const WorldView& view);
void markEnemies(NavGrid& grid, const WorldView& view, std::vector<Disc>* marked = nullptr);
/// The same from the wall pieces.
NavGrid driveGrid(const std::vector<Box>& walls, const WorldView& view);

/// Whether the camera, following the tank to `spot`, keeps the points each of `shots` (in flight) is
/// to bounce off and meet on screen: a shell that leaves the view is gone.
bool keepsShotsInView(const WorldView& view, Vec spot, const std::vector<ShotPlan>& shots);

/// Whether a shell fired from a tank at `from` along `shot` would meet one of `shells` in flight on
/// its way (two shells that touch remove each other); the player's own shells count once bounced.
bool meetsShellInFlight(const ShotPlan& shot, Vec from, const std::vector<SeenShell>& shells);

/// Whether a shell fired in `aim` (unit vector) starts clear of the firing tank's own hull, whose
/// heading is `hullHeading` degrees: toward the hull's corners it would start touching the hull and
/// rebound from it.
bool muzzleClearOfHull(Vec aim, double hullHeading);

/// Whether `shell` will pass within `reach` of `at` in the next `horizonMs`.
bool shellThreatens(const SeenShell& shell, Vec at, float reach, double horizonMs);

/// Whether `shell` would hit a tank standing at `at` in the next moments (1.4 s, 1.8 s for a heavy
/// shell) before one of `walls` stops it. The player's own shells count once they have bounced.
bool shellIsThreat(const SeenShell& shell, Vec at, const Blockers& walls);

/// How long after a dodge's drive its end point is checked against the shells flying on, seconds: a
/// way that only keeps ahead of a shell along its line is caught up with, the sooner the faster it
/// flies.
inline constexpr double DODGE_AFTER_S = 1.5;

/// The way to drive (a unit vector, or zero to stand) that keeps a tank at `at`, hull at `heading`
/// degrees, farthest from every one of `shells` over the next moments, over free lattice points.
Vec dodgeDirection(const NavGrid& grid, const std::vector<SeenShell>& shells, Vec at, double heading,
                   double afterS = DODGE_AFTER_S);

/// The nearest any of `shells` comes to a tank driving from `at` in `dir` (zero: standing) over the
/// next moments, stopping where `grid` has no free ground, and then standing there for `afterS`
/// seconds more; content pixels centre to centre.
float dodgeClearance(const NavGrid& grid, const std::vector<SeenShell>& shells, Vec at, Vec dir,
                     double heading, double afterS = DODGE_AFTER_S);

class Autoplayer {
  public:
    /// Plays the levels that `level` (the level scene's) runs in `app`; both must outlive it. `human`:
    /// with a person's reaction time, sight and aim.
    Autoplayer(app::App& app, const play::CurrentLevel& level, unsigned seed, bool human = false);
    /// The same for player `tankNumber`'s tank (1, or 2 for the partner's), played through pad `pad`
    /// alone. Player 2 joins with that pad's Start once a level runs without it.
    Autoplayer(app::App& app, const play::CurrentLevel& level, unsigned seed, int tankNumber, int pad);
    ~Autoplayer();

    /// Looks at the world and queues this frame's touches. Call before each frame's input phase.
    void beforeFrame(long frame);
    /// Shells fired so far in the current level.
    int shotsFired() const { return shots_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int shots_ = 0;
};

}  // namespace bot
