/*
 * Builds enemy tanks and runs them through physics contacts, repeating timers and tween
 * completions. A patroller loops through its waypoints: a sensor contact advances the target, the
 * hull turns by a tween, and the tween's completion sets the tank driving. Shooting is a second
 * loop: the sight timer launches probes, and the turret timer aims and fires when the tank's probe
 * results allow it. Hits stop a tank for good, and its destruction lowers the level's enemy count,
 * which opens the door at zero. Callbacks hold weak references, and each step first tests whether
 * the tank is gone, because timers and tweens can outlast it.
 */
#include "combat/tank_ai.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"
#include "app/sound.h"
#include "combat/explosion.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "combat/tank_marks.h"
#include "engine/geometry.h"
#include "world/camera.h"
#include "world/door.h"

namespace combat {

namespace {

// The two bodies and two shells must stay above TYPES: objects in one source file are initialised
// in order of definition, and TYPES copies these values.
const std::vector<engine::Point> LIGHT_BODY = {{-13, -12}, {11, -12}, {11, 10}, {-13, 10}};
const std::vector<engine::Point> HEAVY_BODY = {{-14, -15}, {13, -15}, {13, 11}, {-14, 11}};
const BulletSpec LIGHT_SHELL = {"bulletR.png", 5, 13, true, 100, 1};
const BulletSpec HEAVY_SHELL = {"bulletB.png", 6, 16, false, 140, 3};

// Filled by position in the field order of EnemyType, and row n holds type n + 1. The last four
// values are patrols, speed, turret period and lives, so type 4 drives at 70, aims every 2000 ms
// and has 2 lives.
const EnemyType TYPES[4] = {
    {1, "tankE1.png", 30, 30, "turretE1.png", 19, 30, LIGHT_BODY, LIGHT_SHELL, false, 0, 1000, 1},
    {2, "tankE1.png", 30, 30, "turretE1.png", 19, 30, LIGHT_BODY, LIGHT_SHELL, true, 50, 1000, 1},
    {3, "tankE2.png", 31, 33, "turretE2.png", 19, 35, HEAVY_BODY, HEAVY_SHELL, false, 0, 2000, 2},
    {4, "tankE2.png", 31, 33, "turretE2.png", 19, 35, HEAVY_BODY, HEAVY_SHELL, true, 70, 2000, 2},
};

/// The tank's weak handle for its tween completions (which it fits in without a heap block, where a
/// weak_ptr would take one), taken on first use.
engine::WeakHandles::Ticket handleOf(app::App& app, EnemyTank& tank) {
    // A ticket that still locks is reused, so repeated turns and sweeps share one. The tank must
    // already be owned by a shared_ptr, as shared_from_this requires.
    if (!app.handles.lock(tank.handle)) tank.handle = app.handles.take(tank.shared_from_this());
    return tank.handle;
}

/// The tank a tween completion was made for, while it lives.
std::shared_ptr<EnemyTank> lockTank(app::App& app, engine::WeakHandles::Ticket handle) {
    // The static cast relies on the ticket having come from handleOf, which registers only
    // EnemyTank objects.
    return std::static_pointer_cast<EnemyTank>(app.handles.lock(handle));
}

// Both tests are needed: destroyTank sets the flag before its effects and hook run, while the tank
// is still in its group, and a tank can also be removed with the level's groups without being
// destroyed.
bool isGone(const EnemyTank& tank) {
    return tank.destroyed || tank.isRemoved();
}

// Leaving out `angular` keeps the body's present angular damping, which is how a waypoint stop
// differs from brake(). A tank without a body is left alone.
void setDamping(app::App& app, EnemyTank& tank, float linear, std::optional<float> angular = std::nullopt) {
    if (auto body = app.engine.physics().bodyOf(&tank)) {
        body->setLinearDamping(linear);
        if (angular) body->setAngularDamping(*angular);
    }
}

void brake(app::App& app, EnemyTank& tank) {
    setDamping(app, tank, ENEMY_BRAKE_DAMPING, ENEMY_BRAKE_DAMPING);
}

bool inView(const app::App& app, const EnemyTank& tank) {
    return world::isObjectInCameraView(app, tank.x, tank.y, ENEMY_VIEW_MARGIN);
}

/// The nearest tank in play that the enemy's last probes reached: player 1's alone as long as one
/// plays.
std::shared_ptr<PlayerTank> aimedTank(const LevelCombat& level, const EnemyTank& tank) {
    // With no partner the per-tank probe results are not consulted; the caller has already tested
    // targetVisible.
    if (!level.partner) return isInPlay(level.player) ? level.player : nullptr;
    std::shared_ptr<PlayerTank> nearest;
    double best = 0;
    for (const auto& target : {level.player, level.partner}) {
        // Slot 0 of tanksReached belongs to player 1 and slot 1 to the tank numbered 2, the same
        // indexing as in sightTest.
        if (!isInPlay(target) || !tank.tanksReached[static_cast<std::size_t>(target->number == 2)]) continue;
        const double d = std::hypot(target->x - tank.x, target->y - tank.y);
        // The strict comparison leaves player 1's tank chosen when both are equally far away.
        if (!nearest || d < best) {
            nearest = target;
            best = d;
        }
    }
    return nearest;
}

// Sets the velocity once along the hull's heading; with linear damping back at 0 the tank coasts
// on until something brakes it. Heading 0 gives (0, -speed), which is up, and heading 90 gives
// (speed, 0).
void drive(app::App& app, EnemyTank& tank) {
    if (app.game.ended || isGone(tank) || tank.stopMoving) return;
    auto body = app.engine.physics().bodyOf(&tank);
    if (!body) return;
    const double h = tank.rotation * std::numbers::pi / 180.0;
    const double speed = tank.settings.speed;
    body->setLinearVelocity(static_cast<float>(speed * std::sin(h)),
                            static_cast<float>(-speed * std::cos(h)));
    body->setLinearDamping(0);
}

// Starts the turn whose completion calls drive(), so a patroller moves off only once it faces its
// target. A hit during the turn sets stopMoving, and drive() then does nothing.
void turnTowardTarget(app::App& app, EnemyTank& tank) {
    if (tank.stopMoving || isGone(tank) || tank.locs.empty()) return;
    const engine::Point target = tank.locs[static_cast<std::size_t>(tank.targetIndex - 1)];
    const double direction = engine::relAngle(tank.x, tank.y, target.x, target.y);
    const double diff = engine::shortestTurn(tank.rotation, direction);
    // One turn at a time: a new target replaces the turn under way.
    if (tank.turnTween) app.engine.cancelTween(tank.turnTween);
    engine::TweenOptions turn;
    // Time grows with the angle, so the turning rate is constant: a difference of -90 degrees
    // takes 90 × 5 = 450 ms.
    turn.timeMs = std::abs(diff) * ENEMY_TURN_MS_PER_DEGREE;
    turn.onComplete = [appPtr = &app, handle = handleOf(app, tank)] {
        if (auto self = lockTank(*appPtr, handle)) {
            self->turnTween = 0;
            drive(*appPtr, *self);
        }
    };
    engine::TweenTo heading;
    // The target is the present rotation plus the signed difference, not `direction` itself, so
    // the tween takes the short way even across the wrap of the angle.
    heading.rotation = static_cast<float>(tank.rotation + diff);
    tank.turnTween = app.engine.tweenTo(tank.shared_from_this(), heading, std::move(turn));
}

// Indices count from 1 and wrap, closing the route: with four points 3 gives 4 and 4 gives 1. A
// route of one point always gives 1.
int nextIndex(const EnemyTank& tank, int index) {
    return index >= static_cast<int>(tank.locs.size()) ? 1 : index + 1;
}

// Advances the route only when the sensor's own tank touches the waypoint it is heading for. Other
// enemies crossing the route, and waypoints passed out of turn, are ignored, as is a tank stopped
// by a hit.
void onSensorContact(app::App& app, const WaypointSensor& sensor, const engine::CollisionEvent& e) {
    if (!e.other || e.other->name != "tankAI") return;
    auto tank = std::dynamic_pointer_cast<EnemyTank>(e.other);
    if (!tank || isGone(*tank) || tank->tankNum != sensor.parentTankNum || tank->stopMoving) return;
    if (sensor.number != tank->targetIndex) return;
    // Slows the tank near the waypoint while the hull turns; the drive() at the end of the turn
    // sets the damping back to 0.
    setDamping(app, *tank, ENEMY_BRAKE_DAMPING);
    tank->targetIndex = nextIndex(*tank, tank->targetIndex);
    turnTowardTarget(app, *tank);
}

void addSensors(app::App& app, EnemyTank& tank, engine::Group& group) {
    for (std::size_t i = 0; i < tank.locs.size(); ++i) {
        auto sensor = std::make_shared<WaypointSensor>();
        sensor->number = static_cast<int>(i) + 1;
        sensor->parentTankNum = tank.tankNum;
        sensor->name = "locSensor_" + std::to_string(sensor->number);
        sensor->x = tank.locs[i].x;
        sensor->y = tank.locs[i].y;
        sensor->isVisible = false;
        group.insert(sensor);
        engine::ShapeDef square;
        square.kind = engine::ShapeDef::Kind::Box;
        square.width = 10;
        square.height = 10;
        square.density = 1;
        square.friction = 0.3f;
        square.bounce = 0.2f;
        // As a sensor the body reports contacts without pushing the tank off its route.
        square.isSensor = true;
        engine::BodyDef def;
        def.type = engine::BodyType::Static;
        def.shapes = {square};
        if (auto body = app.engine.physics().addBody(sensor, def)) {
            app::App* appPtr = &app;
            // The listener holds the sensor weakly, so it does not keep the sensor alive.
            std::weak_ptr<WaypointSensor> weak = sensor;
            body->addCollisionListener([appPtr, weak](const engine::CollisionEvent& e) {
                if (auto self = weak.lock()) onSensorContact(*appPtr, *self, e);
            });
        }
        tank.sensors.push_back(sensor);
    }
}

// A shell starts at its tank's centre, so without this test the tank would be hit by its own shot.
// Once `collided` is no longer 0, the shell counts against its owner too.
bool isOwnFreshShell(const EnemyTank& tank, const Bullet& shell) {
    return shell.parentTankName == "tankAI" && shell.parentTankNum == tank.tankNum && shell.collided == 0;
}

void takeHit(app::App& app, LevelCombat& level, EnemyTank& tank, const std::shared_ptr<Bullet>& shell) {
    brake(app, tank);
    // Set before anything else can restart the tank: drive, turnTowardTarget and onSensorContact
    // all return on it. The turret goes on aiming and firing if the tank survives.
    tank.stopMoving = true;
    // Clamped at zero, because damage can exceed the lives left: 2 lives and a damage of 3 give 0,
    // and the tests for 0 below still hold.
    tank.lives = std::max(0, tank.lives - shell->damage);
    showLivesLeft(tank);
    const auto firer = firerOf(level, *shell);
    if (firer) ++firer->enemyHits;
    if (firer && tank.lives == 0) ++firer->kills;

    // Position and parent are read before destroyBullet, since the explosion has to appear where
    // the shell was, in the shell's own group.
    const float sx = shell->x, sy = shell->y;
    engine::Group* shellGroup = shell->parent();
    destroyBullet(app, shell);
    if (shellGroup) bulletExplosion(app, *shellGroup, sx, sy, 2);

    if (tank.lives == 0) {
        if (auto group = tank.dispGroup.lock()) destroyTank(app, level, tank, *group);
    } else {
        app::playSfx(app, app.audio.nonFatalExplosionSfx);
    }
}

void onCollision(app::App& app, LevelCombat& level, EnemyTank& tank, const engine::CollisionEvent& e) {
    if (isGone(tank) || !e.other) return;
    const std::string& other = e.other->name;
    if (other == "tank" || other == "crate" || other == "tankAI" || other == "barrel") {
        // Braking does not set stopMoving, so a patroller can drive on when a later turn
        // completes.
        brake(app, tank);
    } else if (other == "bullet") {
        auto shell = std::dynamic_pointer_cast<Bullet>(e.other);
        // A shell already removed is skipped, so further contacts of a spent shell do not take
        // more lives.
        if (shell && !shell->isRemoved() && !isOwnFreshShell(tank, *shell)) takeHit(app, level, tank, shell);
    }
}

void sightTest(app::App& app, const LevelCombat& level, EnemyTank& tank) {
    if (app.game.ended || isGone(tank) || app.game.paused || !inView(app, tank)) return;
    auto group = tank.dispGroup.lock();
    if (!group) return;
    // One probe toward each tank in play; a tank out of play is seen no more.
    for (const auto& player : {level.player, level.partner}) {
        if (!player) continue;
        if (!isInPlay(player)) {
            // Clears the old result, so that aimedTank does not go on counting a tank that has
            // left play as reached.
            tank.tanksReached[static_cast<std::size_t>(player->number == 2)] = false;
            continue;
        }
        const double theta = engine::relAngle(tank.x, tank.y, player->x, player->y);
        newTestBullet(app, *group, std::static_pointer_cast<TankObject>(tank.shared_from_this()),
                      tank.x - 8.5f, tank.y, static_cast<float>(theta), player->number);
    }
}

// Repeats the checks made when aiming, because a sentry's shot comes at the end of its sweep, when
// the game may be paused or ended, or the tank gone or out of view.
void fire(app::App& app, EnemyTank& tank) {
    if (app.game.ended || isGone(tank) || app.game.paused || !inView(app, tank)) return;
    if (app.flags.FLAG_ENEMIES_DONT_SHOOT) return;
    auto group = tank.dispGroup.lock();
    if (!group) return;
    app::playSfx(app, app.audio.enemyFireSfx);
    // The turret's rotation is relative to the hull, so the sum is the heading in the arena: hull
    // 90 and turret -60 fire at 30.
    newBullet(app, *group, tank.x, tank.y, tank.rotation + tank.turret->rotation, "tankAI", tank.tankNum,
              firedShell(app, tank));
}

std::shared_ptr<engine::Image> tankImage(const char* file, float w, float h, float x, float y) {
    auto image = std::make_shared<engine::Image>(file, w, h);
    image->x = x;
    image->y = y;
    return image;
}

}  // namespace

BulletSpec firedShell(const app::App& app, const EnemyTank& tank) {
    // Works on a copy, so the percentage is applied afresh to the type's speed for each shot. A
    // speed of 100 at 50 percent gives 50.
    BulletSpec shell = tank.bullet;
    shell.speed = shell.speed * app.flags.FLAG_ENEMY_SHELL_SPEED_PERCENT / 100;
    return shell;
}

const EnemyType& enemyType(int tankType) {
    // The range test comes before the index, so 0, 5 or a negative type gives the first row
    // instead of reading outside the table.
    return tankType >= 1 && tankType <= 4 ? TYPES[tankType - 1] : TYPES[0];
}

std::shared_ptr<EnemyTank> newTank(app::App& app, LevelCombat& level, const EnemyTankOptions& options) {
    auto tank = std::make_shared<EnemyTank>();
    tank->settings = enemyType(options.tankType);
    const EnemyType& type = tank->settings;
    tank->bullet = type.bullet;
    tank->lives = type.lives;
    tank->tankNum = options.tankNum;
    tank->name = "tankAI";
    // The fallback point keeps the route non-empty, which front() below and the index targetIndex
    // - 1 depend on.
    tank->locs = options.locs.empty() ? std::vector<engine::Point>{{0, 0}} : options.locs;

    // The hull's centre sits at (−1, −1); the turret turns about a pivot 8 px below its image's
    // centre, placed at (−1, 0).
    tank->hull = tankImage(type.hullImage, type.hullW, type.hullH, -1, -1);
    tank->turret = tankImage(type.turretImage, type.turretW, type.turretH, -1, 0);
    // The anchor is a fraction of the image's height: for a 30 px turret (15 + 8) / 30, about
    // 0.77, which puts the pivot 8 px below the middle.
    tank->turret->anchorY = (type.turretH / 2 + 8) / type.turretH;
    if (type.type == 1) tank->turret->rotation = static_cast<float>(app.engine.random(-179, 180));
    tank->insert(tank->hull);
    addEnemyMarks(*tank);
    tank->insert(tank->turret);
    tank->x = tank->locs.front().x;
    tank->y = tank->locs.front().y;
    tank->rotation = 0;

    engine::Group* group = options.dispGroup;
    // Without a group the tank's dispGroup stays empty, so sightTest and fire return early, and a
    // patroller gets no sensors.
    if (group) {
        group->insert(tank);
        tank->dispGroup = std::static_pointer_cast<engine::Group>(group->shared_from_this());
    }

    engine::ShapeDef shape;
    shape.kind = engine::ShapeDef::Kind::Polygon;
    shape.points = type.body;
    shape.density = 1;
    shape.friction = 0.3f;
    shape.bounce = 0.2f;
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.shapes = {shape};
    def.angularDamping = 1;
    def.linearDamping = 0;
    // The callbacks keep plain pointers to the app and the level, so both must outlive the body's
    // listener and the two timers. The tank itself is held weakly and may go first.
    app::App* appPtr = &app;
    LevelCombat* levelPtr = &level;
    std::weak_ptr<EnemyTank> weak = tank;
    if (auto body = app.engine.physics().addBody(tank, def)) {
        body->addCollisionListener([appPtr, levelPtr, weak](const engine::CollisionEvent& e) {
            if (auto self = weak.lock()) onCollision(*appPtr, *levelPtr, *self, e);
        });
    }

    if (type.patrols && group) addSensors(app, *tank, *group);

    tank->sightTimerId = app::addLevelTimer(
        app, SIGHT_TEST_PERIOD_MS,
        [appPtr, levelPtr, weak] {
            if (auto self = weak.lock()) sightTest(*appPtr, *levelPtr, *self);
        },
        0);
    tank->fireTimerId = app::addLevelTimer(
        app, type.turretPeriodMs,
        [appPtr, levelPtr, weak] {
            if (auto self = weak.lock()) rotateTurret(*appPtr, *levelPtr, *self);
        },
        0);

    if (type.patrols) {
        // The tank stands on waypoint 1, so its first target is 2, or 1 again when the route has a
        // single point.
        tank->targetIndex = nextIndex(*tank, 1);
        setDamping(app, *tank, ENEMY_BRAKE_DAMPING);
        turnTowardTarget(app, *tank);
    }
    level.enemies.push_back(tank);
    return tank;
}

// Patrollers snap the turret and fire in the same call. Sentries start a sweep and fire when it
// completes, at the angle computed here, so a player who moves meanwhile is not followed.
void rotateTurret(app::App& app, const LevelCombat& level, EnemyTank& tank) {
    if (app.game.ended || isGone(tank) || app.game.paused || !tank.targetVisible) return;
    auto player = aimedTank(level, tank);
    if (!player) return;
    const double theta = engine::relAngle(tank.x, tank.y, player->x, player->y);
    const float aim = static_cast<float>(theta - tank.rotation);
    if (tank.settings.patrols) {
        tank.turret->rotation = aim;
        fire(app, tank);
        return;
    }
    // Sentries sweep between the two numbers as they are, so a turret may swing the long way round.
    // A sweep still running is left to finish and fire: it ends in this very frame (990 of 1000 ms),
    // and the new sweep begins from where it ends.
    engine::TweenOptions sweep;
    sweep.timeMs = tank.settings.turretPeriodMs - 10;
    sweep.onComplete = [appPtr = &app, handle = handleOf(app, tank)] {
        if (auto self = lockTank(*appPtr, handle)) {
            // A newer sweep may already have started in this frame; only a finished one is forgotten.
            if (!appPtr->engine.tweens().isActive(self->turretTween)) self->turretTween = 0;
            fire(*appPtr, *self);
        }
    };
    engine::TweenTo turret;
    // For example, a turret at 170 with an aim of -170 turns through 340 degrees, not 20.
    turret.rotation = aim;
    tank.turretTween = app.engine.tweenTo(tank.turret, turret, std::move(sweep));
}

void destroyTank(app::App& app, LevelCombat& level, EnemyTank& tank, engine::Group& dispGroup) {
    if (isGone(tank)) return;
    // Set first, so that code reached from the hook or a late callback sees the tank as gone and
    // cannot count it twice.
    tank.destroyed = true;
    // The sight timer and a running sweep may still call back; sightTest and fire return at
    // isGone.
    app.engine.cancelTimer(tank.fireTimerId);
    newExplosion(app, dispGroup, tank.x, tank.y, 1);
    app::playSfx(app, app.audio.enemyExplosionSfx);
    // The count drops before the hook runs, so the hook sees the new number, but allEnemiesKilled
    // and the door follow only after it.
    app.level.numEnemiesAlive -= 1;
    callHook(level.hooks.enemyDestroyed);
    if (app.level.numEnemiesAlive == 0) {
        app.level.allEnemiesKilled = true;
        // The camera comes back to player 1's tank, or to the partner's once player 1's is out.
        const bool partnerOnly = !isInPlay(level.player) && isInPlay(level.partner);
        world::openDoor(app, level.world, partnerOnly ? level.partner : level.player);
    }
    // Comes last because the explosion above still needs the tank's position.
    tank.removeSelf();
}

}  // namespace combat
