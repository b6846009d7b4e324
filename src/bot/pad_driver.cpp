/*
 * Turns driving and aiming decisions into queued pad events, with both sticks going through one
 * helper that remembers their last queued positions.
 */
#include "bot/pad_driver.h"

#include <cmath>

#include "engine/input.h"
#include "play/desktop_controls.h"

namespace bot {

void PadDriver::lean(const char* x, const char* y, Vec to, Vec& held) {
    if (to.x != held.x) input_.queuePadAxis(x, to.x, pad_);
    if (to.y != held.y) input_.queuePadAxis(y, to.y, pad_);
    held = to;
}

void PadDriver::drive(Vec direction, float deflection) {
    const float len = std::hypot(direction.x, direction.y);
    // A zero direction has no heading and would divide by zero below, so it also centres the
    // stick.
    if (deflection <= 0 || len == 0) {
        lean("leftx", "lefty", {0, 0}, left_);
        return;
    }
    // Past the dead zone by the deflection asked for: the controls stretch it back to 0..1.
    const auto zone = static_cast<float>(play::PAD_DEAD_ZONE);
    // Were the zone 0.2, a deflection of 0.5 would give 0.2 + 0.5 * 0.8 = 0.6.
    const float reach = zone + std::min(1.0f, deflection) * (1 - zone);
    lean("leftx", "lefty", {direction.x / len * reach, direction.y / len * reach}, left_);
}

bool PadDriver::fireToward(Vec aim) {
    lean("rightx", "righty", aim, right_);
    // Down and Up are queued together, after the aim, so release() has only sticks to let go.
    input_.queuePadButton("a", engine::KeyPhase::Down, pad_);
    input_.queuePadButton("a", engine::KeyPhase::Up, pad_);
    return true;
}

void PadDriver::pressStart() {
    input_.queuePadButton("start", engine::KeyPhase::Down, pad_);
    input_.queuePadButton("start", engine::KeyPhase::Up, pad_);
}

void PadDriver::release() {
    lean("leftx", "lefty", {0, 0}, left_);
    lean("rightx", "righty", {0, 0}, right_);
}

}  // namespace bot
