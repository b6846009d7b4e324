#pragma once
// What every tank on the field carries, whoever drives it: the player's tank (name "tank") and the
// enemies (name "tankAI"). Shells and probes read these fields of the object they meet.

#include <array>
#include <optional>

#include "engine/display_object.h"

namespace combat {

/// A tank is a display group (hull, turret) with a body; player and enemy tanks extend it.
struct TankObject : engine::Group {
    /// The enemy's number from the level grid; none for the player and for enemies placed without one.
    std::optional<int> tankNum;
    /// Lives left (player 1's live in level.lives instead; a second player's tank keeps its own here).
    int lives = 0;
    /// Set by the enemy's sight probes: whether the last probe reached the player first (while two
    /// play, whether the last probe toward either tank reached one).
    bool targetVisible = false;
    /// While two play: whether the last probe toward player n's tank reached a player's tank, and
    /// which (index n − 1); the turret aims at the nearest tank reached.
    std::array<bool, 2> tanksReached{};
    /// True once the tank has been destroyed; destroying it again does nothing.
    bool destroyed = false;
};

}  // namespace combat
