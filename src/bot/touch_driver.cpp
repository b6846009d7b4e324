#include "bot/touch_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

namespace bot {

namespace {

// A touch turns into a drag only when it moves more than 100 ms after the latest touch began:
// four frames of 33.3 ms leave room for rounding.
constexpr long DRAG_WAIT_FRAMES = 4;
// The finger stays within the knob's travel, so the joystick itself never slides after it.
constexpr float KNOB_TRAVEL = 32;
// Taps keep this far from the joystick's centre: its touch area (radius 40.5) follows the finger.
constexpr float JOYSTICK_KEEP_OUT = 80;
// Joystick places, clear of the pause button at the top right.
constexpr Vec JOYSTICK_SPOTS[] = {{70, 250}, {410, 250}, {70, 70}};

struct KeepOut {
    Vec centre;
    float radius;
};
// The pause button's touch area and the tutorial's controls and icon.
constexpr KeepOut SCREEN_CONTROLS[] = {{{455, 20}, 36},
                                       {{456.5f, 207.5f}, 24},
                                       {{264.5f, 296.5f}, 24},
                                       {{456.5f, 296.5f}, 24},
                                       {{467, 306.5f}, 24}};

}  // namespace

bool TouchDriver::spotIsFree(Vec p) const {
    if (p.x < 3 || p.y < 3 || p.x > 477 || p.y > 317) return false;
    for (const KeepOut& k : SCREEN_CONTROLS)
        if (length(p - k.centre) < k.radius) return false;
    if (state_ != Drag::up && length(p - centre_) < JOYSTICK_KEEP_OUT) return false;
    return true;
}

Vec TouchDriver::pickJoystickCentre(Vec tank) const {
    Vec best = JOYSTICK_SPOTS[0];
    float bestDist = -1;
    for (Vec spot : JOYSTICK_SPOTS) {
        const float d = length(spot - tank);
        if (d > bestDist) {
            bestDist = d;
            best = spot;
        }
    }
    return best;
}

void TouchDriver::drive(const WorldView& view, long frame, Vec direction, float deflection) {
    const Vec tank = view.player + view.camera;
    if (state_ == Drag::active && length(tank - centre_) < JOYSTICK_KEEP_OUT + 30 &&
        length(pickJoystickCentre(tank) - centre_) > 1) {
        // The tank is coming under the joystick, where taps cannot reach it: take the drag up again
        // elsewhere.
        release();
    }
    if (state_ == Drag::up) {
        if (deflection <= 0) return;
        centre_ = pickJoystickCentre(tank);
        finger_ = centre_;
        input_.queueTouch(DRIVE_FINGER, engine::TouchPhase::Began, finger_.x, finger_.y);
        lastBeganFrame_ = frame;
        state_ = Drag::pressed;
        return;
    }
    if (state_ == Drag::pressed) {
        if (frame - lastBeganFrame_ < DRAG_WAIT_FRAMES) return;
        // Starts the drag with the knob centred; the deflection comes with the next move.
        input_.queueTouch(DRIVE_FINGER, engine::TouchPhase::Moved, finger_.x, finger_.y);
        state_ = Drag::active;
        return;
    }
    Vec target = centre_;
    const float len = length(direction);
    if (len > 1e-3f) {
        // A hold keeps a sliver of deflection along the hull, so the hull does not swing round.
        const float travel = deflection > 0 ? std::clamp(deflection, 0.0f, 1.0f) * KNOB_TRAVEL : 0.5f;
        target = centre_ + direction * (travel / len);
    }
    if (std::fabs(target.x - finger_.x) > 1e-4f || std::fabs(target.y - finger_.y) > 1e-4f) {
        finger_ = target;
        input_.queueTouch(DRIVE_FINGER, engine::TouchPhase::Moved, finger_.x, finger_.y);
    }
}

bool TouchDriver::tapToward(const WorldView& view, long frame, Vec aim) {
    // A tap while the drive finger waits to become a drag would restart its 100 ms.
    if (state_ == Drag::pressed) return false;
    const Vec tank = view.player + view.camera;
    for (float r = 160; r >= 24; r -= 4) {
        const Vec p = tank + aim * r;
        if (!spotIsFree(p)) continue;
        input_.queueTouch(FIRE_FINGER, engine::TouchPhase::Began, p.x, p.y);
        input_.queueTouch(FIRE_FINGER, engine::TouchPhase::Ended, p.x, p.y);
        if (state_ == Drag::up) lastBeganFrame_ = frame;
        return true;
    }
    return false;
}

void TouchDriver::release() {
    if (state_ == Drag::active)
        input_.queueTouch(DRIVE_FINGER, engine::TouchPhase::Ended, finger_.x, finger_.y);
    // A finger still waiting to become a drag is left down: lifting it would be a tap, and fire.
    if (state_ != Drag::pressed) state_ = Drag::up;
}

}  // namespace bot
