/*
 * Builds the players' tanks and carries out what drives, arms, hurts and ends them. newTank
 * connects the body's collision listener, the exit test and, for tank number 1, the touch controls
 * and the joystick, whose callback feeds tankMove. Shots go through fireAt, which aims the turret,
 * to fire, which enforces the interval. Hits arrive in onCollision and end in destroyTank when no
 * lives are left. Lives are read and written through livesOf, because the first tank's are kept in
 * the level and another tank's in the tank itself.
 */
#include "combat/tank.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"
#include "app/sound.h"
#include "combat/explosion.h"
#include "combat/level_combat.h"
#include "combat/tank_touch.h"
#include "engine/clock.h"
#include "engine/geometry.h"
#include "world/camera.h"

namespace combat {

namespace {

constexpr float CONTENT_HEIGHT = engine::CONTENT_HEIGHT;

// A shell is created at the tank's own centre, so it touches its firer at once. It is ignored
// until it has collided with something; after that it can hurt the tank that fired it.
bool isOwnFreshShell(const PlayerTank& tank, const Bullet& shell) {
    return shell.parentTankName == "tank" && shell.parentTankNum == tank.tankNum && shell.collided == 0;
}

void takeHit(app::App& app, LevelCombat& level, PlayerTank& tank, const std::shared_ptr<Bullet>& shell) {
    int& lives = livesOf(app, tank);
    // Held at 0, so damage of 2 to a tank with 1 life gives 0 and not −1, and the test for 0 below
    // still catches it.
    lives = std::max(0, lives - shell->damage);
    callHook(level.hooks.livesChanged);
    callHook(level.hooks.flashRed);

    // Position and group are copied before the shell is destroyed, because the flash is placed
    // with them afterwards.
    const float sx = shell->x, sy = shell->y;
    engine::Group* shellGroup = shell->parent();
    destroyBullet(app, shell);
    if (shellGroup) bulletExplosion(app, *shellGroup, sx, sy, 2);

    if (lives == 0) {
        if (auto group = tank.dispGroup.lock()) destroyTank(app, level, tank, *group);
    } else {
        app::playSfx(app, app.audio.nonFatalExplosionSfx);
    }
}

/// A partner's shell, by the friendly-fire setting: gone in a flash, the tank stopped for a moment,
/// or a hit as an enemy's.
void takeFriendlyHit(app::App& app, LevelCombat& level, PlayerTank& tank,
                     const std::shared_ptr<Bullet>& shell) {
    const app::FriendlyFire setting = app.options.friendlyFire;
    if (setting == app::FriendlyFire::Full) {
        takeHit(app, level, tank, shell);
        return;
    }
    const float sx = shell->x, sy = shell->y;
    engine::Group* shellGroup = shell->parent();
    destroyBullet(app, shell);
    if (shellGroup) bulletExplosion(app, *shellGroup, sx, sy, 2);
    if (setting == app::FriendlyFire::Stun) {
        // tankMove holds the tank still until this time. The velocity is cleared here as well, so
        // the tank stops at once and not at the next drive call.
        tank.stunnedUntilMs = app.engine.now() + FRIENDLY_STUN_MS;
        if (auto body = app.engine.physics().bodyOf(&tank)) body->setLinearVelocity(0, 0);
    }
}

void onCollision(app::App& app, LevelCombat& level, PlayerTank& tank, const engine::CollisionEvent& e) {
    if (tank.destroyed || !e.other || e.other->name != "bullet") return;
    auto shell = std::dynamic_pointer_cast<Bullet>(e.other);
    if (!shell || shell->isRemoved() || isOwnFreshShell(tank, *shell)) return;
    // During this time a shell is ignored, not destroyed, so it stays in play.
    if (app.engine.now() < tank.unhurtUntilMs) return;
    // A player's shell that left another tank: its own ricochets hurt it as they always have.
    if (shell->firedByPlayer() && shell->parentTankNum != tank.tankNum)
        takeFriendlyHit(app, level, tank, shell);
    else
        takeHit(app, level, tank, shell);
}

void exitTest(app::App& app, LevelCombat& level, PlayerTank& tank) {
    // Leaving the camera's view counts as an exit only once all enemies are dead and the game is
    // running.
    if (!app.level.allEnemiesKilled || app.game.paused) return;
    if (world::isObjectInCameraView(app, tank.x, tank.y, 0)) return;
    // The test is removed before the hook is called, so this tank reports the completed level once
    // and not on every following frame.
    app::removeLevelFrameListener(app, std::exchange(tank.exitTest, 0));
    callHook(level.hooks.levelCompleted);
}

bool fire(app::App& app, PlayerTank& tank) {
    const double now = app.engine.now();
    if (!engine::atLeastElapsed(tank.lastShotMs, now, PLAYER_FIRE_INTERVAL_MS)) {
        tank.lastRefusedMs = now;  // silently: only the aim's mark shows it
        return false;
    }
    // Checked before the sound and the time stamp, so a shot that has no layer to appear in does
    // not use up the interval.
    auto group = tank.dispGroup.lock();
    if (!group || group->isRemoved()) return false;
    // The turret is a child of the tank, so its angle is relative to the hull: a hull at 90 and a
    // turret at −30 fire at 60.
    const float angle = tank.rotation + tank.turret->rotation;
    app::playSfx(app, app.audio.playerFireSfx);
    newBullet(app, *group, tank.x, tank.y, angle, "tank", tank.tankNum, tank.bullet);
    tank.lastShotMs = now;
    ++app.levelScore.bulletsShot;
    ++tank.shellsFired;
    return true;
}

/// The level's other tank than `tank`, while it is in play.
std::shared_ptr<PlayerTank> otherInPlay(const LevelCombat& level, const PlayerTank& tank) {
    for (const auto& other : {level.player, level.partner})
        if (other.get() != &tank && isInPlay(other)) return other;
    return nullptr;
}

}  // namespace

int& livesOf(app::App& app, PlayerTank& tank) {
    return tank.number == 1 ? app.level.lives : tank.lives;
}

bool isInPlay(const std::shared_ptr<PlayerTank>& tank) {
    return tank && !tank->destroyed && !tank->isRemoved();
}

std::shared_ptr<PlayerTank> firerOf(const LevelCombat& level, const Bullet& shell) {
    if (!shell.firedByPlayer()) return nullptr;
    // A destroyed tank is still returned, since its shells may outlast it; a caller that needs a
    // living one must check isInPlay.
    for (const auto& tank : {level.player, level.partner})
        if (tank && tank->tankNum == shell.parentTankNum) return tank;
    return nullptr;
}

std::shared_ptr<PlayerTank> firstInPlay(const LevelCombat& level) {
    if (isInPlay(level.player)) return level.player;
    return isInPlay(level.partner) ? level.partner : nullptr;
}

std::shared_ptr<PlayerTank> newTank(app::App& app, LevelCombat& level, const PlayerTankOptions& options) {
    auto tank = std::make_shared<PlayerTank>();
    // Hull and turret: the turret turns about a pivot 8 px below its image's centre, at (−1, 0).
    const bool partner = options.number != 1;
    tank->hull = std::make_shared<engine::Image>(partner ? PARTNER_HULL_IMAGE : "tankP.png", 30, 32);
    tank->hull->x = -1;
    tank->hull->y = -1;
    tank->turret = std::make_shared<engine::Image>(partner ? "turretP2.png" : "turretP.png", 19, 33);
    // The pivot as a fraction of the height: (16.5 + 8) / 33, about 0.74 from the top.
    tank->turret->anchorY = (33.0f / 2 + 8) / 33.0f;
    tank->turret->x = -1;
    tank->turret->y = 0;
    tank->bullet = {"bulletG.png", 5, 13, true, PLAYER_SHELL_SPEED, 1};

    tank->insert(tank->hull);
    tank->insert(tank->turret);
    tank->x = options.x;
    tank->y = options.y;
    tank->name = "tank";
    tank->number = options.number;
    if (options.number != 1) {
        tank->tankNum = options.number;
        tank->lives = app::NUM_LIVES;
    }
    if (options.dispGroup) {
        options.dispGroup->insert(tank);
        // Kept weakly and locked at each use: shells and a fatal hit's explosion go into this
        // layer, which the tank must not keep alive.
        tank->dispGroup = std::static_pointer_cast<engine::Group>(options.dispGroup->shared_from_this());
    }

    engine::ShapeDef hullShape;
    hullShape.kind = engine::ShapeDef::Kind::Polygon;
    // The body is 24 × 25, smaller than the 30 × 32 hull image, and centred at x = −1 like the
    // image.
    hullShape.points = {{-13, -15}, {11, -15}, {11, 10}, {-13, 10}};
    hullShape.density = 1;
    hullShape.friction = 1;
    hullShape.bounce = 0.2f;
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.shapes = {hullShape};
    def.linearDamping = PLAYER_REST_DAMPING;
    def.angularDamping = 5;
    auto body = app.engine.physics().addBody(tank, def);

    app::App* appPtr = &app;
    LevelCombat* levelPtr = &level;
    std::weak_ptr<PlayerTank> weak = tank;
    if (body) {
        body->addCollisionListener([appPtr, levelPtr, weak](const engine::CollisionEvent& e) {
            if (auto self = weak.lock()) onCollision(*appPtr, *levelPtr, *self, e);
        });
    }

    auto addExitTest = [&] {
        tank->exitTest = app::addLevelFrameListener(app, [appPtr, levelPtr, weak](const engine::FrameEvent&) {
            if (auto self = weak.lock()) exitTest(*appPtr, *levelPtr, *self);
        });
    };
    // Any other tank ends its setup here, without the aim marker, touch controls and joystick that
    // follow for number 1.
    if (options.number != 1) {
        addExitTest();
        if (!level.partner) level.partner = tank;
        return tank;
    }

    auto marker = app.engine.newImage(&app.engine.screen(), "Target.png", 87, 87);
    marker->alpha = 0;
    tank->touchFeedback = marker;
    registerTouchControls(app, tank);

    JoystickOptions joy;
    joy.outerImage = "JoystickOuter.png";
    joy.outerAlpha = 1;
    joy.innerImage = "JoystickInner.png";
    joy.innerAlpha = 1;
    joy.position_x = 25;
    joy.position_y = CONTENT_HEIGHT - 250;
    // The tank owns the joystick and the joystick owns this callback, so a strong pointer here
    // would keep both alive for good.
    joy.onMove = [appPtr, weak](const Joystick& j) {
        if (auto self = weak.lock()) tankMove(*appPtr, *self, driveCommandOf(j));
    };
    joy.joystickAlpha = 0;
    joy.joystickFade = true;
    joy.maxDistanceMult = 2;
    tank->joystick = newJoystick(app, joy);
    // newJoystick returns a running joystick, so it is stopped at once and stays idle until it is
    // started.
    joystickStop(app, *tank->joystick);
    addExitTest();
    if (!level.player) level.player = tank;
    return tank;
}

void tankMove(app::App& app, PlayerTank& tank, const DriveCommand& drive) {
    if (tank.destroyed || tank.isRemoved()) return;
    auto body = app.engine.physics().bodyOf(&tank);
    if (!body) return;
    // Paused or stunned, the tank neither moves nor turns, whatever the drive asks for.
    if (app.game.paused || app.engine.now() < tank.stunnedUntilMs) {
        body->setLinearVelocity(0, 0);
        return;
    }
    bool aligned = false;
    if (drive.joyAngle) {
        const double diff = engine::shortestTurn(tank.rotation, *drive.joyAngle);
        // Within one step the hull takes the wanted angle exactly; a full step would overshoot and
        // make it swing back and forth around it.
        if (std::abs(diff) < PLAYER_TURN_STEP) {
            tank.rotation = static_cast<float>(*drive.joyAngle);
            aligned = true;
        } else {
            tank.rotation += static_cast<float>(diff > 0 ? PLAYER_TURN_STEP : -PLAYER_TURN_STEP);
        }
    }
    if (drive.joyVector && *drive.joyVector > 0 && drive.joyX && drive.joyY) {
        // The tank moves where the joystick points even while the hull is still turning, but at
        // half speed until it is aligned. The components scale it further: half a deflection gives
        // half of that speed.
        const double speed = aligned ? PLAYER_SPEED : PLAYER_SPEED / 2;
        // Damping is off while driving, so the velocity set here is not worn down; without a
        // deflection it comes back and slows the tank to a halt.
        body->setLinearDamping(0);
        body->setLinearVelocity(static_cast<float>(*drive.joyX * speed),
                                static_cast<float>(*drive.joyY * speed));
    } else {
        body->setLinearDamping(PLAYER_REST_DAMPING);
    }
}

bool fireAt(app::App& app, PlayerTank& tank, const FireCommand& shot) {
    if (app.game.paused || tank.destroyed || tank.isRemoved()) return false;
    double direction = shot.heading;
    if (shot.aim == FireCommand::Aim::ScreenPoint) {
        // Takes off the world's offset to turn a screen point into an arena point: x 200 with the
        // world at −150 is 350 in the arena.
        const double ax = shot.x - app.game.x;
        const double ay = shot.y - app.game.y;
        direction = engine::relAngle(tank.x, tank.y, ax, ay);
    }
    // The hull's rotation is subtracted because fire adds it again. The turret turns even if the
    // shot is then refused for coming too soon.
    tank.turret->rotation = static_cast<float>(direction - tank.rotation);
    return fire(app, tank);
}

void rotateTurret(app::App& app, PlayerTank& tank, float screenX, float screenY) {
    fireAt(app, tank, {FireCommand::Aim::ScreenPoint, screenX, screenY, 0});
}

void destroyTank(app::App& app, LevelCombat& level, PlayerTank& tank, engine::Group& dispGroup) {
    if (tank.destroyed || tank.isRemoved()) return;
    // Set before joystickStop below, whose last onMove call reaches tankMove; the flag makes that
    // call return at once.
    tank.destroyed = true;
    if (otherInPlay(level, tank)) {
        newExplosion(app, dispGroup, tank.x, tank.y, 1);
    } else {
        // Without another tank in play the loss is announced now, but the failure waits for the
        // explosion's last frame. The hook is looked up at that moment, so one cleared in the
        // meantime does nothing.
        callHook(level.hooks.playerDestroyed);
        LevelCombat* levelPtr = &level;
        newExplosion(app, dispGroup, tank.x, tank.y, 1,
                     [levelPtr] { callHook(levelPtr->hooks.levelFailed); });
    }
    app::playSfx(app, app.audio.playerExplosionSfx);
    if (tank.joystick) joystickStop(app, *tank.joystick);
    // A destroyed tank must not complete the level, so its exit test goes with it.
    app::removeLevelFrameListener(app, std::exchange(tank.exitTest, 0));
    tank.removeSelf();
}

}  // namespace combat
