#pragma once
// What a person at the controls would know and do, for the automatic player's human mode: it acts on
// what it saw a reaction time ago, learns an enemy or a patrol waypoint only once it has been on the
// screen, cannot step aside from a shell noticed too late, and aims a little off. A measure of how
// hard a level is for a person, not a proof that it can be won.

#include <map>
#include <random>
#include <set>
#include <vector>

#include "bot/world_view.h"
#include "engine/geometry.h"

namespace bot {

/// A person reacts to what was on the screen this long ago.
constexpr double HUMAN_REACTION_MS = 250;
/// A person's aim is off by up to this many degrees either way.
constexpr double HUMAN_AIM_ERROR_DEG = 4;
/// A shell first seen less than this long before it would hit cannot be stepped aside from.
constexpr double HUMAN_DODGE_NOTICE_MS = 300;
/// The screen, content pixels: what a person sees of the arena.
constexpr float SCREEN_W = engine::CONTENT_WIDTH, SCREEN_H = engine::CONTENT_HEIGHT;

/// Whether arena point `p` is on the screen of `view` (screen = arena + camera).
bool onScreen(const WorldView& view, Vec p);

/// `aim` (a unit vector) turned by a random error of up to HUMAN_AIM_ERROR_DEG either way.
Vec aimWithError(Vec aim, std::mt19937& rng);

/// Turns each frame's true view into the one a person acts on. One per level: reset() on a new one.
class HumanSight {
  public:
    /// The view to act on this frame, given the true view `now`: the arena (enemies, props, shells,
    /// the door) as it was HUMAN_REACTION_MS ago, the player's own tank, lives and the camera as they
    /// are now; only the enemies and patrol waypoints seen on the screen so far; without the shells
    /// first seen too late before they would reach the tank.
    WorldView see(const WorldView& now);
    void reset();
    /// Whether arena point `p` has been on the screen of a view acted on: what is left to explore.
    bool hasSeen(Vec p) const;

  private:
    struct TrackedShell {
        SeenShell shell;
        double seenMs = 0;     // the clock of the view it was first seen in
        bool tooLate = false;  // noticed too late to step aside from
    };
    void trackShells(const WorldView& seen, Vec player);
    void markSeen(const WorldView& seen);

    std::vector<WorldView> past_;                 // the true views of the last reaction time, oldest first
    std::set<int> knownEnemies_;                  // enemy indexes seen on screen
    std::map<int, std::set<int>> seenWaypoints_;  // enemy index -> indexes of its waypoints seen
    std::vector<TrackedShell> shells_;            // the shells of the last view acted on
    double shellsMs_ = -1;                        // that view's clock
    int seenColumns_ = 0;
    std::vector<bool> seenCells_;  // SEEN_CELL squares of the arena, row by row: been on the screen
};

}  // namespace bot
