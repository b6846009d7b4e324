#include "play/desktop_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "app/app.h"
#include "combat/tank.h"

namespace play {

namespace {

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

double headingOf(double x, double y) {
    const double angle = std::atan2(x, -y) * DEGREES_PER_RADIAN;
    return angle < 0 ? angle + 360.0 : angle;
}

bool held(const engine::Input& input, const char* letter, const char* arrow) {
    return input.isKeyDown(letter) || input.isKeyDown(arrow);
}

/// Writes the deflection into the joystick's four values, as a drag of that strength would.
void setDrive(combat::Joystick& drive, const std::optional<Deflection>& d) {
    if (!d) {
        drive.joyVector.reset();
        drive.joyAngle.reset();
        drive.joyX.reset();
        drive.joyY.reset();
        return;
    }
    const double radians = d->angle / DEGREES_PER_RADIAN;
    drive.joyVector = d->strength;
    drive.joyAngle = d->angle;
    // Exact zeros on the axes, as the joystick gives for a finger straight above its centre.
    const double x = std::sin(radians) * d->strength;
    const double y = -std::cos(radians) * d->strength;
    drive.joyX = std::abs(x) < 1e-12 ? 0.0 : x;
    drive.joyY = std::abs(y) < 1e-12 ? 0.0 : y;
}

/// The tank's centre on the screen, content pixels.
engine::Point onScreen(const app::App& app, const combat::PlayerTank& tank) {
    return {tank.x + static_cast<float>(app.game.x), tank.y + static_cast<float>(app.game.y)};
}

/// Where the reticle points from the tank's centre: the right stick's direction while it leans,
/// else the turret's heading.
double aimHeading(const engine::Input& input, const combat::PlayerTank& tank) {
    if (auto aim = stickDeflection(input.padAxis("rightx"), input.padAxis("righty"))) return aim->angle;
    return tank.rotation + tank.turret->rotation;
}

engine::Point reticlePoint(const app::App& app, const combat::PlayerTank& tank, double heading) {
    const engine::Point centre = onScreen(app, tank);
    const double radians = heading / DEGREES_PER_RADIAN;
    return {centre.x + static_cast<float>(std::sin(radians) * RETICLE_DISTANCE),
            centre.y - static_cast<float>(std::cos(radians) * RETICLE_DISTANCE)};
}

void onFrame(app::App& app, const combat::LevelCombat& level, DesktopControls& c) {
    const std::shared_ptr<combat::PlayerTank>& tank = level.player;
    const std::shared_ptr<combat::Joystick> touchStick = tank ? tank->joystick : nullptr;
    const bool running = tank && !tank->destroyed && !app.game.paused && !app.game.ended;
    const bool fire = std::exchange(c.firePending, false);
    const bool padFire = std::exchange(c.padFirePending, false);
    const engine::Input& input = app.engine.input();
    const bool trigger = input.padAxis("righttrigger") > PAD_TRIGGER_FIRES;
    const bool triggerPulled = trigger && !c.triggerHeld;
    c.triggerHeld = trigger;
    if (!running) {
        c.reticle->isVisible = false;
        // Through a pause the drive is kept as it was, so that a key or stick let go meanwhile is
        // seen as released when play resumes and the tank glides to a halt.
        if (!tank || tank->destroyed || app.game.ended) {
            if (tank) tank->drivenByKeys = false;
            c.driving = false;
        }
        return;
    }

    // Driving: the keys first, then the stick; a drag on the screen keeps its own joystick.
    std::optional<Deflection> d = keysDeflection(held(input, "W", "Up"), held(input, "S", "Down"),
                                                 held(input, "A", "Left"), held(input, "D", "Right"));
    if (!d) d = stickDeflection(input.padAxis("leftx"), input.padAxis("lefty"));
    const bool dragging = touchStick && touchStick->enabled;
    if (d && !dragging) {
        setDrive(*c.drive, d);
        combat::tankMove(app, *tank, *c.drive);
        c.driving = true;
    } else if (c.driving) {
        // Released: the idle call lets the tank glide to a halt, as the joystick's stop does.
        setDrive(*c.drive, std::nullopt);
        combat::tankMove(app, *tank, *c.drive);
        c.driving = false;
    }
    tank->drivenByKeys = c.driving;

    // Aiming and firing: taps at the pointer or at the reticle.
    const bool aiming = stickDeflection(input.padAxis("rightx"), input.padAxis("righty")).has_value();
    const engine::Point aim = reticlePoint(app, *tank, aimHeading(input, *tank));
    c.reticle->isVisible = aiming;
    c.reticle->x = aim.x;
    c.reticle->y = aim.y;
    if (fire) combat::rotateTurret(app, *tank, input.pointer().x, input.pointer().y);
    if (padFire || triggerPulled) combat::rotateTurret(app, *tank, aim.x, aim.y);
}

}  // namespace

std::optional<Deflection> keysDeflection(bool up, bool down, bool left, bool right) {
    const int x = (right ? 1 : 0) - (left ? 1 : 0);
    const int y = (down ? 1 : 0) - (up ? 1 : 0);
    if (x == 0 && y == 0) return std::nullopt;
    return Deflection{1, headingOf(x, y)};
}

std::optional<Deflection> stickDeflection(double x, double y) {
    const double lean = std::hypot(x, y);
    if (!(lean > PAD_DEAD_ZONE)) return std::nullopt;
    return Deflection{std::min(1.0, (lean - PAD_DEAD_ZONE) / (1 - PAD_DEAD_ZONE)), headingOf(x, y)};
}

std::shared_ptr<DesktopControls> installDesktopControls(app::App& app, const combat::LevelCombat& level) {
    auto c = std::make_shared<DesktopControls>();
    c->drive = std::make_shared<combat::Joystick>();
    // The game's own target mark, small: the reticle of the pad's aim.
    c->reticle = app.engine.newImage(&app.engine.screen(), "Target.png", RETICLE_SIZE, RETICLE_SIZE);
    c->reticle->name = RETICLE_NAME;
    c->reticle->isVisible = false;

    std::weak_ptr<DesktopControls> weak = c;
    // Only watches: the level's own key handling still gets every key.
    c->keyListener = app.engine.input().addKeyListener([weak](const engine::KeyEvent& e) {
        auto self = weak.lock();
        if (!self || e.phase != engine::KeyPhase::Down) return false;
        if (!e.fromPad && e.keyName == "Space") self->firePending = true;
        if (e.fromPad && e.keyName == "a") self->padFirePending = true;
        return false;
    });
    app.game.levelListeners.push_back({app::ListenerKind::Key, c->keyListener});
    app::App* appPtr = &app;
    const combat::LevelCombat* levelPtr = &level;
    c->frameListener = app.engine.addEnterFrame([appPtr, levelPtr, weak](const engine::FrameEvent&) {
        if (auto self = weak.lock()) onFrame(*appPtr, *levelPtr, *self);
    });
    app.game.levelListeners.push_back({app::ListenerKind::EnterFrame, c->frameListener});
    return c;
}

void removeDesktopControls(DesktopControls& controls) {
    if (controls.reticle) controls.reticle->removeSelf();
}

}  // namespace play
