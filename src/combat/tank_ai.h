#pragma once
// Enemy tanks: sentries that stand and sweep their turrets toward the player, and patrollers that
// drive a closed route of waypoints and snap their turrets onto the player. Every 600 ms, while on
// screen, an enemy launches a sight probe at the player; at its turret period it aims and fires if
// the latest probe reached the player. The last kill opens the exit door.

#include <memory>
#include <optional>
#include <vector>

#include "combat/bullet.h"
#include "combat/tank_object.h"
#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/timers.h"
#include "engine/tweens.h"
#include "engine/weak_handles.h"

namespace app {
struct App;
}

namespace combat {

struct LevelCombat;

/// Linear and angular damping with which an enemy brakes (on touching a tank, crate or barrel, at a
/// waypoint, and when hit).
inline constexpr float ENEMY_BRAKE_DAMPING = 15;
/// Period of the sight test, milliseconds.
inline constexpr double SIGHT_TEST_PERIOD_MS = 600;
/// Hull turning time of a patroller, milliseconds per degree.
inline constexpr double ENEMY_TURN_MS_PER_DEGREE = 5;
/// An enemy this far (content pixels) outside the camera view neither probes nor fires.
inline constexpr double ENEMY_VIEW_MARGIN = 15;

/// The settings of one of the four enemy types.
struct EnemyType {
    int type = 1;
    const char* hullImage = "";
    float hullW = 0, hullH = 0;
    const char* turretImage = "";
    float turretW = 0, turretH = 0;
    std::vector<engine::Point> body;  ///< polygon relative to the tank's centre, content pixels
    BulletSpec bullet;
    bool patrols = false;  ///< drives its route (types 2 and 4); the others are sentries
    float speed = 0;       ///< driving speed, content pixels per second
    double turretPeriodMs = 1000;
    int lives = 1;
};

/// The settings of `tankType` 1..4; any other value gives type 1.
const EnemyType& enemyType(int tankType);

/// Where the builder puts an enemy: `dispGroup` is the enemies' layer (it also receives the enemy's
/// shells, probes, waypoint sensors and explosion), `locs` the route in arena content pixels (at
/// least one point; the tank starts on the first), `tankNum` the route enemy's id.
struct EnemyTankOptions {
    engine::Group* dispGroup = nullptr;
    std::vector<engine::Point> locs;
    std::optional<int> tankNum;
    int tankType = 1;
};

/// An enemy tank (name "tankAI"). Its rotation is the hull's heading (degrees, 0 = up, clockwise),
/// the turret's rotation is relative to it. Lives until destroyTank or the level's groups go.
struct EnemyTank : TankObject {
    EnemyType settings;
    BulletSpec bullet;
    bool stopMoving = false;           ///< true for good after the first hit
    engine::TimerId fireTimerId = 0;   ///< the turret timer
    engine::TimerId sightTimerId = 0;  ///< the sight test's timer
    std::shared_ptr<engine::Image> hull;
    std::shared_ptr<engine::Image> turret;
    /// The overlays over the hull for 1, 2 … lives left; only the one for its lives shows
    /// (combat/tank_marks.h).
    std::vector<std::shared_ptr<engine::Image>> marks;
    std::weak_ptr<engine::Group> dispGroup;
    std::vector<engine::Point> locs;          ///< the route, waypoint 1 first
    int targetIndex = 1;                      ///< current target waypoint, 1 … locs.size()
    std::vector<engine::DisplayPtr> sensors;  ///< waypoint sensors, waypoint 1 first (patrollers only)
    engine::TweenId turnTween = 0;            ///< the hull's turn in progress
    engine::TweenId turretTween = 0;          ///< a sentry's turret sweep in progress
    engine::WeakHandles::Ticket handle;       ///< how tween completions find the tank (app.handles)
};

/// A waypoint marker: an invisible 10 × 10 square with a static sensor body, named "locSensor_{n}".
struct WaypointSensor : engine::RectShape {
    WaypointSensor() : engine::RectShape(10, 10) {}
    int number = 0;                    ///< the waypoint's index, from 1
    std::optional<int> parentTankNum;  ///< the owner's tankNum
};

/// The shell `tank` fires, as it leaves the barrel: its type's shell at the speed the build's
/// flags give enemy shells.
BulletSpec firedShell(const app::App& app, const EnemyTank& tank);

/// Builds an enemy of `level` (appended to its enemies) with its waypoint sensors and its two repeating
/// timers (recorded in game.levelTimers); a patroller starts turning toward waypoint 2.
std::shared_ptr<EnemyTank> newTank(app::App& app, LevelCombat& level, const EnemyTankOptions& options);
/// The turret timer's callback: aims at `level`'s player and fires, if the latest probe saw the player.
void rotateTurret(app::App& app, const LevelCombat& level, EnemyTank& tank);
/// Destroys an enemy: explosion in `dispGroup`, one fewer enemy alive, and on the last one the door
/// of `level`'s world opens. Does nothing for an enemy already destroyed.
void destroyTank(app::App& app, LevelCombat& level, EnemyTank& tank, engine::Group& dispGroup);

}  // namespace combat
