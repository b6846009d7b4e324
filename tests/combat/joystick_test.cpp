#include "combat/joystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/game_fixture.h"

namespace {

using engine::TouchPhase;

// The joystick exactly as the player's tank builds it, with a drive rule that records what it saw.
struct JoystickRig {
    testing_support::GameRig rig;
    std::shared_ptr<combat::Joystick> joy;
    std::vector<std::optional<double>> seenVectors;

    JoystickRig() {
        combat::JoystickOptions o;
        o.outerImage = "JoystickOuter.png";
        o.innerImage = "JoystickInner.png";
        o.position_x = 25;
        o.position_y = 70;
        o.joystickAlpha = 0;
        o.joystickFade = true;
        o.maxDistanceMult = 2;
        o.onMove = [this](const combat::Joystick& j) { seenVectors.push_back(j.joyVector); };
        joy = combat::newJoystick(rig.app(), o);
        combat::joystickStop(rig.app(), *joy);
        rig.frames(20);  // let the stop's fade (none: already at rest) settle
        seenVectors.clear();
    }

    // Starts a drag of touch `id` with the joystick centred at (cx, cy), as the touch handler does.
    void grab(float cx, float cy, int id = 1) {
        joy->x = cx;
        joy->y = cy;
        combat::joystickStart(rig.app(), *joy);
        engine::TouchEvent began{id, TouchPhase::Began, cx, cy, cx, cy, 0, nullptr};
        combat::joystickBegin(rig.app(), *joy, began);
    }
    void touch(int id, TouchPhase phase, float x, float y) {
        rig.engine().input().dispatchTouch(id, phase, x, y, rig.engine().now());
    }
    engine::Point knob() const { return {joy->joystickInner->x, joy->joystickInner->y}; }
};

TEST(Joystick, BuiltWithTheGamesSizesAndTravel) {
    JoystickRig j;
    EXPECT_FLOAT_EQ(j.joy->joyMax, 32);  // (40.5 − 24.5) × 2
    EXPECT_FLOAT_EQ(j.joy->joystickOuter->width(), 81);
    EXPECT_FLOAT_EQ(j.joy->joystickInner->width(), 49);
    EXPECT_FLOAT_EQ(j.joy->joystickTouch->radius, 40.5f);
    EXPECT_FLOAT_EQ(j.joy->x, 25);
    EXPECT_FLOAT_EQ(j.joy->y, 70);
    EXPECT_FALSE(j.joy->enabled);
    EXPECT_FLOAT_EQ(j.joy->alpha, 0);
    EXPECT_FLOAT_EQ(j.joy->joystickTouch->alpha, 0.01f);
}

struct DeflectionCase {
    const char* what;
    float dx, dy;  // finger offset from the centre
    double vector, angle, x, y;
    float knobX, knobY;
    float slideY;  // how far the whole joystick moved
};

TEST(Joystick, DeflectionFromTheFingersOffset) {
    const DeflectionCase cases[] = {
        {"12 right, 16 down", 12, 16, 0.625, 143.1301, 0.375, 0.5, 12, 16, 0},
        {"60 straight up slides 12", 0, -60, 1, 0, 0, -1, 0, -32, -12},
        {"on the centre", 0, 0, 0, 90, 0, 0, 0, 0, 0},
        {"40 left: full deflection, no slide", -40, 0, 1, 270, -1, 0, -32, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JoystickRig j;
        j.grab(240, 160);
        j.touch(1, TouchPhase::Moved, 240 + c.dx, 160 + c.dy);
        ASSERT_TRUE(j.joy->joyVector);
        EXPECT_NEAR(*j.joy->joyVector, c.vector, 1e-4);
        EXPECT_NEAR(*j.joy->joyAngle, c.angle, 1e-3);
        EXPECT_NEAR(*j.joy->joyX, c.x, 1e-4);
        EXPECT_NEAR(*j.joy->joyY, c.y, 1e-4);
        EXPECT_FLOAT_EQ(j.knob().x, c.knobX);
        EXPECT_FLOAT_EQ(j.knob().y, c.knobY);
        EXPECT_FLOAT_EQ(j.joy->y, 160 + c.slideY);
        EXPECT_FLOAT_EQ(j.joy->x, 240);
    }
}

TEST(Joystick, SlidesAfterTheFingerButStopsAtTheClamp) {
    JoystickRig j;
    j.grab(60, 300);
    // 60 left and 60 down of the centre: it would slide to x 48 and beyond the bottom edge.
    j.touch(1, TouchPhase::Moved, 0, 360);
    EXPECT_FLOAT_EQ(j.joy->x, 51);
    EXPECT_FLOAT_EQ(j.joy->y, 269);
    EXPECT_NEAR(*j.joy->joyVector, 1, 1e-9);
    // From the clamped centre the finger lies 51 left and 91 down.
    EXPECT_NEAR(*j.joy->joyAngle, 360 + std::atan2(-51.0, -91.0) * 180 / 3.14159265358979323846, 1e-3);
}

TEST(Joystick, FadesInOver300msAndOutOver500ms) {
    JoystickRig j;
    j.grab(240, 160);
    EXPECT_FLOAT_EQ(j.joy->joystickTouch->alpha, 1);
    j.rig.frames(5);  // 5 frames past the start: 166.7 of 300 ms
    EXPECT_NEAR(j.joy->alpha, 5 * (1000.0 / 30) / 300, 0.04);
    j.rig.frames(5);
    EXPECT_FLOAT_EQ(j.joy->alpha, 1);

    j.touch(1, TouchPhase::Ended, 240, 160);
    EXPECT_FALSE(j.joy->enabled);
    j.rig.frames(8);  // 266.7 of 500 ms
    EXPECT_NEAR(j.joy->alpha, 1 - 8 * (1000.0 / 30) / 500, 0.04);
    j.rig.frames(8);
    EXPECT_FLOAT_EQ(j.joy->alpha, 0);
}

TEST(Joystick, DrivesEveryFrameWhileRunningAndOnceMoreWhenStopped) {
    JoystickRig j;
    j.grab(240, 160);
    j.touch(1, TouchPhase::Moved, 240, 130);
    j.rig.frames(3);
    ASSERT_EQ(j.seenVectors.size(), 3u);
    EXPECT_NEAR(*j.seenVectors.back(), 30.0 / 32, 1e-6);

    j.touch(1, TouchPhase::Ended, 240, 130);
    ASSERT_EQ(j.seenVectors.size(), 4u);  // the stop's own call sees the idle joystick
    EXPECT_FALSE(j.seenVectors.back());
    EXPECT_FALSE(j.joy->joyAngle || j.joy->joyX || j.joy->joyY);
    EXPECT_FLOAT_EQ(j.knob().x, 0);
    EXPECT_FLOAT_EQ(j.knob().y, 0);
    EXPECT_FLOAT_EQ(j.joy->joystickTouch->x, 0);
    EXPECT_FLOAT_EQ(j.joy->joystickTouch->alpha, 0.01f);

    j.rig.frames(3);
    EXPECT_EQ(j.seenVectors.size(), 4u);  // no per-frame calls while stopped
    // The per-frame registration is gone from the level's records as well.
    const auto& listeners = j.rig.app().game.levelListeners;
    EXPECT_TRUE(std::none_of(listeners.begin(), listeners.end(), [&](const app::LevelListener& l) {
        return l.id == j.joy->frameListener && l.id;
    }));
    EXPECT_EQ(j.joy->frameListener, 0u);
}

TEST(Joystick, OwnsItsTouchByIdWhileOtherFingersGoElsewhere) {
    JoystickRig j;
    int screenTouches = 0;
    j.rig.engine().input().addScreenTouchListener(
        [&](const engine::TouchEvent&) { return ++screenTouches, true; });
    j.touch(1, TouchPhase::Began, 240, 160);  // the drag's touch, before the joystick takes it
    j.grab(240, 160, 1);
    screenTouches = 0;

    j.touch(2, TouchPhase::Began, 400, 60);  // a second finger away from the joystick
    j.touch(1, TouchPhase::Moved, 252, 176);
    j.touch(2, TouchPhase::Moved, 410, 60);
    j.touch(2, TouchPhase::Ended, 410, 60);
    EXPECT_EQ(screenTouches, 3);  // all of finger 2, none of finger 1
    EXPECT_NEAR(*j.joy->joyVector, 0.625, 1e-6);

    // The drag's touch wanders far off the touch area: the joystick still gets it, wherever it is.
    j.touch(1, TouchPhase::Moved, 470, 10);
    EXPECT_EQ(screenTouches, 3);
    j.touch(1, TouchPhase::Ended, 470, 10);
    EXPECT_EQ(screenTouches, 3);
    EXPECT_FALSE(j.joy->enabled);
    EXPECT_EQ(j.rig.engine().input().focusOf(1), nullptr);

    // Stopped, the joystick takes no touches: they reach the screen again.
    j.touch(3, TouchPhase::Began, j.joy->x, j.joy->y);
    EXPECT_EQ(screenTouches, 4);
}

}  // namespace
