#pragma once
// What the automatic player knows of a running level: what a player sees on the screen and learns
// over a few tries (the wall grid, where the tanks, props, shells and the door are). A snapshot read
// from the level's display objects; reading it changes nothing.

#include <cmath>
#include <optional>
#include <vector>

#include "world/level_plan.h"

namespace app {
struct App;
}

namespace combat {
struct LevelCombat;
}

namespace bot {

/// A point or direction in arena content pixels.
struct Vec {
    float x = 0;
    float y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float k) {
    return {a.x * k, a.y * k};
}
// Inline: the player measures distances by the million each level.
inline float length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
/// Unit vector of a heading (degrees, 0 = up, clockwise).
Vec headingVector(double degrees);
/// Heading of a direction (degrees, 0 = up, clockwise, 0..360).
double headingOf(Vec v);

/// An axis-aligned box in arena pixels.
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct SeenEnemy {
    int index = 0;  ///< in the level's enemy list
    Vec pos;
    double heading = 0;
    int tankType = 1;
    int lives = 1;
    bool heavy = false;
    bool patrols = false;
    bool stopped = false;  ///< hit once: stands for good
    float shellSpeed = 0;  ///< of the shells it fires, content pixels per second
    /// A patroller's waypoints in driving order and the index of the one it is heading for: what a
    /// player learns by watching the patrol.
    std::vector<Vec> route;
    int routeTarget = 0;
};

enum class PropSeen { crate, tree, rock, barrel, healthKit };

struct SeenProp {
    PropSeen kind = PropSeen::crate;
    Vec pos;
    float radius = 0;  ///< of its body, content pixels
};

struct SeenShell {
    Vec pos;
    Vec velocity;  ///< content pixels per second, from its heading and kind
    bool mine = false;
    bool heavy = false;
    bool bounced = false;  ///< changed course once (a light shell's only ricochet)
    /// For a forecast part of a flight (after a ricochet to come): the seconds from now at which it
    /// begins; `pos` is then where the shell would be now had it always flown this way.
    float fromS = 0;
};

struct WorldView {
    bool inLevel = false;   ///< a level with a player's tank is running
    bool paused = false;    ///< play halted (door opening, popups)
    bool ended = false;     ///< the level has ended
    bool exitOpen = false;  ///< every enemy is gone and the door is open
    float levelWidth = 0, levelHeight = 0;
    Vec camera;  ///< world group offset: screen = world + camera
    Vec player;
    double playerHeading = 0;
    int lives = 0;
    /// The other player's tank while two play and it is in play: never a target, a shot's blocker.
    std::optional<Vec> partner;
    std::vector<SeenEnemy> enemies;  ///< the living ones
    std::vector<SeenProp> props;
    std::vector<SeenShell> shells;
    std::vector<Box> doorLeaves;  ///< the exit door's two leaves, closed or sliding open
    double clockMs = 0;
};

/// Reads the running level `level` of `app` (null: none) as player `tankNumber` (1, or 2 for the
/// partner's tank) sees it; `inLevel` false when no level is being played with that tank in play.
WorldView readWorld(const app::App& app, const combat::LevelCombat* level, int tankNumber = 1);

/// The wall pieces of the level being played, as boxes (from the level grid as the builder reads it).
std::vector<Box> wallBoxes(const world::LevelPlan& plan);

}  // namespace bot
