#include "combat/bullet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"
#include "engine/geometry.h"
#include "world/camera.h"

namespace combat {

namespace {

/// Distances ahead of the firer's centre: where the shell starts, where the muzzle flash shows and
/// where a probe starts.
constexpr float MUZZLE_FLASH_AHEAD = 28;
constexpr float PROBE_START_AHEAD = 25;
/// The probe starts this much to the right of the point passed in.
constexpr float PROBE_START_RIGHT = 10;
constexpr float PROBE_SPEED = 600;
/// Shells and probes further beyond the view than this are removed.
constexpr double OFF_VIEW_MARGIN = 15;
constexpr double FLASH_FADE_MS = 250;

struct Heading {
    float sin;
    float cos;
};

// Callers build the forward direction as (sin, -cos), because y grows downward: 0 degrees gives
// (0, -1), which is up.
Heading headingOf(float angleDegrees) {
    const double rad = static_cast<double>(angleDegrees) * std::numbers::pi / 180.0;
    return {static_cast<float>(std::sin(rad)), static_cast<float>(std::cos(rad))};
}

/// Both strictly above 0 or both strictly below; an exact 0 never counts as the same sign.
bool sameStrictSign(float a, float b) {
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

// Empty for anything that is not a tank. Two empty optionals compare equal, so a firer without a
// number can still be recognised by its name.
std::optional<int> tankNumOf(const engine::DisplayObject& object) {
    if (const auto* tank = dynamic_cast<const TankObject*>(&object)) return tank->tankNum;
    return std::nullopt;
}

/// A small sensor or solid circle flying as a bullet; the same for every shell, and for every probe.
engine::BodyDef flyingCircle(float radius, bool isSensor) {
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.isBullet = true;
    engine::ShapeDef circle;
    circle.kind = engine::ShapeDef::Kind::Circle;
    circle.radius = radius;
    circle.density = 1;
    circle.friction = 0;
    circle.bounce = 1;
    circle.isSensor = isSensor;
    def.shapes.push_back(circle);
    return def;
}

// Made once, so that firing does not build a shape list each time.
const engine::BodyDef& shellBody() {
    static const engine::BodyDef def = flyingCircle(SHELL_RADIUS, false);
    return def;
}
const engine::BodyDef& probeBody() {
    static const engine::BodyDef def = flyingCircle(PROBE_RADIUS, true);
    return def;
}

/// A shell's post-collision rule: by the other object, the first matching row acts.
void shellPostCollision(app::App& app, const std::shared_ptr<Bullet>& shell,
                        const engine::DisplayPtr& other) {
    if (shell->isRemoved() || !other) return;
    const std::string& name = other->name;
    if (name == "testBullet") return;
    if (name.find("locSensor") != std::string::npos) return;
    if (name == shell->parentTankName && tankNumOf(*other) == shell->parentTankNum && shell->collided == 0) {
        return;  // rebounds from its own firer without counting a ricochet
    }
    if (name == "bullet") {
        destroyBullet(app, other);
        destroyBullet(app, shell);
        return;
    }
    if (name == "tree" || name == "barrel") {
        destroyBullet(app, shell);
        return;
    }
    if (name == "rock" || name == "tank") {
        if (engine::Group* group = shell->parent()) {
            bulletExplosion(app, *group, shell->x, shell->y, name == "rock" ? 1.0f : 2.0f);
        }
        destroyBullet(app, shell);
        return;
    }
    if (shell->collided > 0 || !shell->bouncing) {
        destroyBullet(app, shell);
        return;
    }
    // The ricochet test: the contact counts once it has turned the shell.
    const engine::BodyPtr body = app.engine.physics().bodyOf(shell.get());
    if (!body) return;
    const engine::Point v = body->linearVelocity();
    if (sameStrictSign(v.x, shell->lastVelocity.x) && sameStrictSign(v.y, shell->lastVelocity.y)) return;
    shell->lastVelocity = v;
    ++shell->collided;
    // The player sees which of their shells has no bounce left (the name fits the string's own
    // buffer, so the swap allocates nothing).
    if (shell->firedByPlayer()) shell->file = SPENT_PLAYER_SHELL_IMAGE;
}

// Turns the image to the body's present course, so a ricochet shows in the rotation that
// readShells relies on. The view test comes last because it may remove the shell.
void shellFrame(app::App& app, const std::shared_ptr<Bullet>& shell) {
    if (shell->isRemoved()) return;
    if (const engine::BodyPtr body = app.engine.physics().bodyOf(shell.get())) {
        const engine::Point v = body->linearVelocity();
        shell->rotation = static_cast<float>(engine::relAngleFromDelta(v.x, v.y));
    }
    if (!world::isObjectInCameraView(app, shell->x, shell->y, OFF_VIEW_MARGIN)) destroyBullet(app, shell);
}

void probeCollision(app::App& app, const std::shared_ptr<TestBullet>& probe,
                    const engine::DisplayPtr& other) {
    if (probe->isRemoved() || !other) return;
    const std::string& name = other->name;
    if (name == "bullet" || name.find("locSensor") != std::string::npos ||
        name.find("healthKit") != std::string::npos) {
        return;  // flies on through
    }
    if (auto owner = probe->owner.lock()) {
        const bool reached = name == "tank";
        auto& seen = owner->tanksReached;
        seen[static_cast<std::size_t>(probe->towardPlayer == 2)] = false;
        // The partner's tank has tankNum 2; player 1's none.
        if (reached) seen[static_cast<std::size_t>(tankNumOf(*other) == 2)] = true;
        owner->targetVisible = seen[0] || seen[1];
    }
    destroyBullet(app, probe);
}

}  // namespace

ObjectKind objectKind(const engine::DisplayObject& object) {
    // Asked of every object of a layer each frame: a string view compares the lengths first.
    const std::string_view name = object.name;
    if (name == "tank") return ObjectKind::playerTank;
    if (name == "tankAI") return ObjectKind::enemyTank;
    if (name == "bullet") return ObjectKind::shell;
    return ObjectKind::other;
}

std::shared_ptr<Bullet> newBullet(app::App& app, engine::Group& group, float x, float y, float angle,
                                  const std::string& firerName, std::optional<int> firerNum,
                                  const BulletSpec& spec) {
    const Heading h = headingOf(angle);
    auto shell = app.flyingObjects.make<Bullet>(spec);
    group.insert(shell);
    shell->x = x + SHELL_START_AHEAD * h.sin;
    shell->y = y - SHELL_START_AHEAD * h.cos;
    shell->rotation = angle;
    shell->name = "bullet";
    shell->parentTankName = firerName;
    shell->parentTankNum = firerNum;
    shell->collided = 0;
    shell->damage = spec.damage;
    shell->bouncing = spec.bounces;

    bulletExplosion(app, group, x + MUZZLE_FLASH_AHEAD * h.sin, y - MUZZLE_FLASH_AHEAD * h.cos, 1);

    engine::BodyPtr body = app.engine.physics().addBody(shell, shellBody());

    const engine::Point velocity{spec.speed * h.sin, -spec.speed * h.cos};
    if (body) body->setLinearVelocity(velocity.x, velocity.y);
    shell->lastVelocity = velocity;

    // The rules do not hold the shell: the body and the frame list must not keep a removed shell
    // alive. The body's rule gets the shell in its event; the frame rule finds it by a weak handle.
    // Each captures no more than fits in its std::function, so firing allocates nothing for them.
    app::App* appPtr = &app;
    if (body) {
        body->addPostCollisionListener([appPtr](const engine::PostCollisionEvent& e) {
            shellPostCollision(*appPtr, std::static_pointer_cast<Bullet>(e.self), e.other);
        });
    }
    const engine::WeakHandles::Ticket handle = shell->handle = app.handles.take(shell);
    shell->frameRule = app::addLevelFrameListener(app, [appPtr, handle](const engine::FrameEvent&) {
        if (auto s = appPtr->handles.lock(handle)) shellFrame(*appPtr, std::static_pointer_cast<Bullet>(s));
    });
    return shell;
}

void bulletExplosion(app::App& app, engine::Group& group, float x, float y, float scale) {
    auto flash = app.flyingObjects.make<engine::Image>(BULLET_FLASH_IMAGE, 10, 12);
    group.insert(flash);
    flash->x = x;
    flash->y = y;
    flash->xScale = scale;
    flash->yScale = scale;
    flash->alpha = 1;
    engine::TweenTo to;
    to.alpha = 0;
    engine::TweenOptions options;
    options.timeMs = FLASH_FADE_MS;
    // A faded flash has nothing more to show; removing it keeps long fights from piling up images.
    // The tween holds the flash until its completion has run (and never completes a removed one),
    // so the completion may hold it by a plain pointer, which needs no heap block.
    options.onComplete = [image = flash.get()] { image->removeSelf(); };
    app.engine.tweenTo(flash, to, std::move(options));
}

std::shared_ptr<TestBullet> newTestBullet(app::App& app, engine::Group& group,
                                          const std::shared_ptr<TankObject>& owner, float x, float y,
                                          float angle, int towardPlayer) {
    const Heading h = headingOf(angle);
    auto probe = app.flyingObjects.make<TestBullet>();
    group.insert(probe);
    probe->x = x + PROBE_START_AHEAD * h.sin + PROBE_START_RIGHT;
    probe->y = y - PROBE_START_AHEAD * h.cos;
    probe->isVisible = false;
    probe->name = "testBullet";
    probe->owner = owner;
    probe->towardPlayer = towardPlayer;

    engine::BodyPtr body = app.engine.physics().addBody(probe, probeBody());
    if (body) body->setLinearVelocity(PROBE_SPEED * h.sin, -PROBE_SPEED * h.cos);

    // Held as the shell's rules hold a shell (see newBullet).
    app::App* appPtr = &app;
    if (body) {
        body->addCollisionListener([appPtr](const engine::CollisionEvent& e) {
            probeCollision(*appPtr, std::static_pointer_cast<TestBullet>(e.self), e.other);
        });
    }
    const engine::WeakHandles::Ticket handle = probe->handle = app.handles.take(probe);
    probe->frameRule = app::addLevelFrameListener(app, [appPtr, handle](const engine::FrameEvent&) {
        auto p = appPtr->handles.lock(handle);
        if (p && !p->isRemoved() && !world::isObjectInCameraView(*appPtr, p->x, p->y, OFF_VIEW_MARGIN)) {
            destroyBullet(*appPtr, p);
        }
    });
    return probe;
}

void destroyBullet(app::App& app, const std::shared_ptr<engine::DisplayObject>& bullet) {
    if (!bullet || bullet->isRemoved()) return;
    engine::ListenerId rule = 0;
    if (auto* shell = dynamic_cast<Bullet*>(bullet.get())) {
        rule = std::exchange(shell->frameRule, 0);
        app.handles.giveBack(std::exchange(shell->handle, {}));
    } else if (auto* probe = dynamic_cast<TestBullet*>(bullet.get())) {
        rule = std::exchange(probe->frameRule, 0);
        app.handles.giveBack(std::exchange(probe->handle, {}));
    }
    app::removeLevelFrameListener(app, rule);
    bullet->removeSelf();
}

}  // namespace combat
