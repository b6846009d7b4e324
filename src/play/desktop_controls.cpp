#include "play/desktop_controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"
#include "combat/tank.h"
#include "engine/geometry.h"

namespace play {

namespace {

using app::Action;

constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
constexpr engine::Color CROSSHAIR_GOLD{255, 217, 0, 255};

double headingOf(double x, double y) {
    const double angle = std::atan2(x, -y) * DEGREES_PER_RADIAN;
    return angle < 0 ? angle + 360.0 : angle;
}

/// The drive a deflection asks for; idle for none.
combat::DriveCommand driveOf(const std::optional<Deflection>& d) {
    return d ? combat::driveToward(d->strength, d->angle) : combat::DriveCommand{};
}

/// The tank's centre on the screen, content pixels.
engine::Point onScreen(const app::App& app, const combat::PlayerTank& tank) {
    return {tank.x + static_cast<float>(app.game.x), tank.y + static_cast<float>(app.game.y)};
}

double turretHeading(const combat::PlayerTank& tank) {
    return tank.rotation + tank.turret->rotation;
}

engine::Point reticlePoint(const app::App& app, const combat::PlayerTank& tank, double heading) {
    const engine::Point centre = onScreen(app, tank);
    const double radians = heading / DEGREES_PER_RADIAN;
    return {centre.x + static_cast<float>(std::sin(radians) * RETICLE_DISTANCE),
            centre.y - static_cast<float>(std::cos(radians) * RETICLE_DISTANCE)};
}

bool overPlayArea(engine::Point p) {
    return p.x >= 0 && p.x <= engine::CONTENT_WIDTH && p.y >= 0 && p.y <= engine::CONTENT_HEIGHT;
}

/// A thin gold ring with four ticks, centred on its origin.
engine::GroupPtr newCrosshair(app::App& app) {
    auto group = std::make_shared<engine::Group>();
    app.engine.screen().insert(group);
    auto ring =
        app.engine.newRect(group.get(), CROSSHAIR_SIZE * 0.6f, CROSSHAIR_SIZE * 0.6f, CROSSHAIR_SIZE * 0.3f);
    ring->fill = {0, 0, 0, 0};
    ring->stroke = CROSSHAIR_GOLD;
    ring->strokeWidth = 1.5f;
    const float tick = CROSSHAIR_SIZE * 0.25f;
    const float reach = CROSSHAIR_SIZE / 2 - tick / 2;
    for (int i = 0; i < 4; ++i) {
        const bool across = i % 2 == 0;
        auto t = app.engine.newRect(group.get(), across ? tick : 1.5f, across ? 1.5f : tick);
        t->fill = CROSSHAIR_GOLD;
        t->x = across ? (i == 0 ? -reach : reach) : 0;
        t->y = across ? 0 : (i == 1 ? -reach : reach);
    }
    group->name = CROSSHAIR_NAME;
    group->isVisible = false;
    return group;
}

void hideAimMarks(app::App& app, DesktopControls& c) {
    c.reticle->isVisible = false;
    c.crosshair->isVisible = false;
    hideAimLine(c.aimLine);
    if (c.player == 0) app.engine.showSystemCursor(true);
}

/// The aim keys turn the keyboard's reticle, from the turret's heading the first time.
void turnKeyAim(const app::Player& player, const engine::Input& input, const combat::PlayerTank& tank,
                DesktopControls& c) {
    const bool left = player.held(input, Action::AimLeft);
    const bool right = player.held(input, Action::AimRight);
    if (left == right) return;
    const double step = player.held(input, Action::AimFine) ? KEY_AIM_FINE_STEP : KEY_AIM_STEP;
    const double heading = c.keyAimHeading.value_or(turretHeading(tank)) + (right ? step : -step);
    c.keyAimHeading = std::fmod(heading + 360.0, 360.0);
    c.aimedLast = AimDevice::Keyboard;
}

void onFrame(app::App& app, const combat::LevelCombat& level, DesktopControls& c) {
    // The mouse is player 1's, as the touch screen is.
    const bool ownsMouse = c.player == 0;
    const std::shared_ptr<combat::PlayerTank>& tank = ownsMouse ? level.player : level.partner;
    const std::shared_ptr<combat::Joystick> touchStick = tank ? tank->joystick : nullptr;
    const bool running = tank && !tank->destroyed && !app.game.paused && !app.game.ended;
    const bool fire = std::exchange(c.firePending, false);
    const bool padFire = std::exchange(c.padFirePending, false);
    const engine::Input& input = app.engine.input();
    const app::Player& player = app.players[c.player];
    const bool trigger = player.padAxis(input, "righttrigger") > PAD_TRIGGER_FIRES;
    const bool triggerPulled = trigger && !c.triggerHeld;
    c.triggerHeld = trigger;
    const engine::Point pointer = input.pointer();
    if (ownsMouse && (pointer.x != c.lastPointer.x || pointer.y != c.lastPointer.y)) {
        c.lastDevice = LastDevice::Pointer;
        if (input.mouseSeen()) c.aimedLast = AimDevice::Mouse;
    }
    c.lastPointer = pointer;
    for (const char* axis : {"leftx", "lefty", "rightx", "righty"})
        if (std::abs(player.padAxis(input, axis)) > PAD_DEAD_ZONE) c.lastDevice = LastDevice::Pad;
    if (!running) {
        hideAimMarks(app, c);
        // Through a pause the drive is kept as it was, so that a key or stick let go meanwhile is
        // seen as released when play resumes and the tank glides to a halt.
        if (!tank || tank->destroyed || app.game.ended) {
            if (tank) tank->drivenByKeys = false;
            c.driving = false;
        }
        return;
    }

    // Driving: the drive keys and buttons first, then the stick; a drag on the screen keeps its own
    // joystick.
    std::optional<Deflection> d =
        keysDeflection(player.held(input, Action::DriveUp), player.held(input, Action::DriveDown),
                       player.held(input, Action::DriveLeft), player.held(input, Action::DriveRight));
    if (!d) d = stickDeflection(player.padAxis(input, "leftx"), player.padAxis(input, "lefty"));
    const bool dragging = touchStick && touchStick->enabled;
    if (d && !dragging) {
        combat::tankMove(app, *tank, driveOf(d));
        c.driving = true;
    } else if (c.driving) {
        // Released: the idle call lets the tank glide to a halt, as the joystick's stop does.
        combat::tankMove(app, *tank, combat::DriveCommand{});
        c.driving = false;
    }
    tank->drivenByKeys = c.driving;

    // Aiming: the pad's stick while it leans, else the keyboard's reticle while the keyboard aimed
    // last; the mouse's crosshair while the mouse did.
    turnKeyAim(player, input, *tank, c);
    const auto padAim = stickDeflection(player.padAxis(input, "rightx"), player.padAxis(input, "righty"));
    const bool keyAiming = c.aimedLast == AimDevice::Keyboard && c.keyAimHeading;
    const double reticleHeading = padAim      ? padAim->angle
                                  : keyAiming ? *c.keyAimHeading
                                              : turretHeading(*tank);
    const engine::Point aim = reticlePoint(app, *tank, reticleHeading);
    c.reticle->isVisible = padAim || keyAiming;
    c.reticle->x = aim.x;
    c.reticle->y = aim.y;
    const bool crosshair =
        ownsMouse && input.mouseSeen() && c.aimedLast == AimDevice::Mouse && overPlayArea(pointer);
    c.crosshair->isVisible = crosshair;
    c.crosshair->x = pointer.x;
    c.crosshair->y = pointer.y;
    if (ownsMouse) app.engine.showSystemCursor(!crosshair);
    const engine::Point tankAt{tank->x, tank->y};
    if (app.options.aimLine && (c.reticle->isVisible || crosshair)) {
        const double lineHeading =
            crosshair ? engine::relAngle(tankAt.x, tankAt.y, pointer.x - app.game.x, pointer.y - app.game.y)
                      : reticleHeading;
        showAimLine(app, c.aimLine, aimPath(level.world, tankAt, lineHeading));
    } else {
        hideAimLine(c.aimLine);
    }

    // Firing: the fire key at the reticle or the pointer, the pad toward its reticle.
    using Aim = combat::FireCommand::Aim;
    if (fire) {
        if (keyAiming)
            combat::fireAt(app, *tank, {Aim::Heading, 0, 0, *c.keyAimHeading});
        else if (ownsMouse)
            combat::fireAt(app, *tank, {Aim::ScreenPoint, pointer.x, pointer.y, 0});
        else
            combat::fireAt(app, *tank, {Aim::Heading, 0, 0, turretHeading(*tank)});
    }
    const double padHeading = padAim ? padAim->angle : turretHeading(*tank);
    if (padFire || triggerPulled) combat::fireAt(app, *tank, {Aim::Heading, 0, 0, padHeading});

    // A shot the 400 ms limit refused dims the mark the player aims with, silently.
    const bool refused = app.engine.now() - tank->lastRefusedMs < REFUSED_SHOT_DIM_MS;
    c.reticle->alpha = refused ? REFUSED_SHOT_ALPHA : 1;
    c.crosshair->alpha = refused ? REFUSED_SHOT_ALPHA : 1;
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

std::shared_ptr<DesktopControls> installDesktopControls(app::App& app, std::size_t player) {
    auto c = std::make_shared<DesktopControls>();
    c->player = player;
    c->lastPointer = app.engine.input().pointer();
    // The game's own target mark, small: the reticle of the keyboard's and the pad's aim.
    c->reticle = app.engine.newImage(&app.engine.screen(), "Target.png", RETICLE_SIZE, RETICLE_SIZE);
    c->reticle->name = RETICLE_NAME;
    c->reticle->isVisible = false;
    c->crosshair = newCrosshair(app);
    c->aimLine = newAimLine(app);

    std::weak_ptr<DesktopControls> weak = c;
    app::App* appPtr = &app;
    // Only watches: the level's own key handling still gets every key.
    c->keyListener = app::addLevelKeyListener(app, [weak, appPtr](const engine::KeyEvent& e) {
        auto self = weak.lock();
        if (!self || e.phase != engine::KeyPhase::Down) return false;
        const app::Player& p = appPtr->players[self->player];
        if (!p.owns(e)) return false;
        self->lastDevice = e.fromPad ? LastDevice::Pad : LastDevice::Keyboard;
        if (!p.bindings.does(e, Action::Fire)) return false;
        (e.fromPad ? self->padFirePending : self->firePending) = true;
        return false;
    });
    return c;
}

void updateDesktopControls(app::App& app, const combat::LevelCombat& level, DesktopControls& controls) {
    onFrame(app, level, controls);
}

void removeDesktopControls(app::App& app, DesktopControls& controls) {
    if (controls.reticle) controls.reticle->removeSelf();
    if (controls.crosshair) controls.crosshair->removeSelf();
    if (controls.aimLine.group) controls.aimLine.group->removeSelf();
    app.engine.showSystemCursor(true);
}

}  // namespace play
