#pragma once
// What the combat code shares of one running level: the arena it fights in, the tanks built into it
// (typed, as the combat code made them) and the level scene's entry points. The level's session owns
// it; the builder's factories fill it.

#include <functional>
#include <memory>
#include <vector>

#include "world/level_builder.h"

namespace combat {

struct PlayerTank;
struct EnemyTank;

/// The level scene's entry points that the combat code calls; an empty one does nothing.
struct LevelHooks {
    std::function<void()> levelCompleted;
    std::function<void()> levelFailed;
    /// The last tank in play is destroyed: the level's failure is pending while its explosion plays.
    std::function<void()> playerDestroyed;
    std::function<void()> flashRed;
    /// level.lives changed: the HUD shows the lives left.
    std::function<void()> livesChanged;
    /// An enemy was destroyed (level.numEnemiesAlive fell): the HUD shows the enemies left.
    std::function<void()> enemyDestroyed;
};

/// Calls `hook` when it is set.
inline void callHook(const std::function<void()>& hook) {
    if (hook) hook();
}

/// One level's combat state. Its owner keeps it at least as long as the level's display groups and
/// recorded listeners and timers: every callback of a tank or prop that refers to it goes with those.
struct LevelCombat {
    explicit LevelCombat(world::LevelWorld& world) : world(world) {}
    LevelCombat(const LevelCombat&) = delete;
    LevelCombat& operator=(const LevelCombat&) = delete;

    /// The arena: the door that the last kill opens, the world group that the camera moves.
    world::LevelWorld& world;
    /// The player's tank, the first one built (the one every module uses); null until built.
    std::shared_ptr<PlayerTank> player;
    /// A second player's tank, while two play; null otherwise.
    std::shared_ptr<PlayerTank> partner;
    /// Enemy tanks in grid reading order, destroyed ones included.
    std::vector<std::shared_ptr<EnemyTank>> enemies;
    /// Cleared by the level's cleanup, so nothing the combat code still holds calls into the level.
    LevelHooks hooks;
};

}  // namespace combat
