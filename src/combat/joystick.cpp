/*
 * Turns a finger's drag into a deflection and an angle, and hands them to a callback on each level
 * frame. A touch on the area takes the focus in joystickBegin, its moves go through followFinger,
 * which writes the four values and places the knob, and its end goes to joystickStop. The frame
 * listener reads those values separately, so the callback keeps running while the finger holds
 * still. Stopping removes both the frame listener and the touch handler, so joystickStart has to
 * run before another drag can be followed.
 */
#include "combat/joystick.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"

namespace combat {

namespace {

constexpr float RING_SIZE = 81;
constexpr float KNOB_SIZE = 49;
constexpr float RESTING_TOUCH_ALPHA = 0.01f;  // keeps the unseen touch area receiving touches
constexpr double FADE_IN_MS_PER_ALPHA = 300;
constexpr double FADE_OUT_MS_PER_ALPHA = 500;
constexpr float FOLLOW_MARGIN = 3;  // how close the sliding joystick may come to the screen edge

// Empty values mean idle, which differs from a deflection of 0 with the finger resting on the
// centre.
void clearValues(Joystick& j) {
    j.joyVector.reset();
    j.joyAngle.reset();
    j.joyX.reset();
    j.joyY.reset();
}

void centreKnob(Joystick& j) {
    j.joystickInner->x = j.joyCentreX;
    j.joystickInner->y = j.joyCentreY;
}

// The finger's position in the joystick's parent (the screen layer).
engine::Point inParent(const Joystick& j, const engine::TouchEvent& e) {
    return j.parent() ? j.parent()->contentToLocal({e.x, e.y}) : engine::Point{e.x, e.y};
}

// The area is a child of the joystick, so the joystick's own position is subtracted. This has to
// be done again whenever the joystick moves under a still finger.
void placeTouchAreaUnderFinger(Joystick& j, engine::Point finger) {
    j.joystickTouch->x = finger.x - j.x;
    j.joystickTouch->y = finger.y - j.y;
}

// A running fade is cancelled first, so that two tweens never pull the opacity in different
// directions.
void fadeTo(app::App& app, Joystick& j, float alpha, double ms) {
    if (j.tween) app.engine.cancelTween(j.tween);
    engine::TweenOptions options;
    options.timeMs = ms;
    engine::TweenTo to;
    to.alpha = alpha;
    j.tween = app.engine.tweenTo(j.shared_from_this(), to, options);
}

void fadeIn(app::App& app, Joystick& j) {
    if (!j.fadeEffect) return;
    // The time shrinks with the distance left, so the pace stays the same: from opacity 0 the fade
    // takes 300 ms, from 0.5 only 150 ms.
    fadeTo(app, j, 1, (1 - j.alpha) * FADE_IN_MS_PER_ALPHA);
}

void fadeOut(app::App& app, Joystick& j) {
    if (!j.fadeEffect || j.alpha == j.fadeEffectAlpha) return;
    fadeTo(app, j, j.fadeEffectAlpha, std::abs(j.alpha - j.fadeEffectAlpha) * FADE_OUT_MS_PER_ALPHA);
}

void registerFrameCallback(app::App& app, Joystick& j) {
    // The check of frameListener makes a repeated call harmless: newJoystick registers the
    // callback, and a joystickStart straight after it must not add a second one.
    if (!j.onMove || j.frameListener) return;
    std::weak_ptr<Joystick> weak = std::static_pointer_cast<Joystick>(j.shared_from_this());
    j.frameListener = app::addLevelFrameListener(app, [weak](const engine::FrameEvent&) {
        auto self = weak.lock();
        if (self && !self->isRemoved() && self->onMove) self->onMove(*self);
    });
}

void unregisterFrameCallback(app::App& app, Joystick& j) {
    if (!j.frameListener) return;
    // The stored id is set to 0 before the removal runs, so a later start sees the joystick as
    // unregistered and can register it again.
    app::removeLevelFrameListener(app, std::exchange(j.frameListener, 0));
}

// Follows the finger: the touch area sits under it; beyond 1.5 × joyMax the whole joystick slides
// after it, clamped near the screen's edges; the knob shows the deflection, limited to joyMax.
void followFinger(Joystick& j, engine::Point finger) {
    placeTouchAreaUnderFinger(j, finger);
    const float follow = 1.5f * j.joyMax;
    float dx = j.joystickTouch->x - j.joyCentreX;
    float dy = j.joystickTouch->y - j.joyCentreY;
    const float away = std::sqrt(dx * dx + dy * dy);
    if (away > follow) {
        // Only the excess is slid. With joyMax 32 the limit is 48, so a finger 60 px to the right
        // moves the joystick 12 px and ends 48 px from its centre.
        const float slide = away - follow;
        j.x += dx / away * slide;
        j.y += dy / away * slide;
        // With joyMax 32 the centre stays at least 51 px from each screen edge. When this clamp
        // holds the joystick back, the finger may remain further away than the limit.
        const float edge = follow + FOLLOW_MARGIN;
        j.x = std::clamp(j.x, edge, engine::CONTENT_WIDTH - edge);
        j.y = std::clamp(j.y, edge, engine::CONTENT_HEIGHT - edge);
        placeTouchAreaUnderFinger(j, finger);
        dx = j.joystickTouch->x - j.joyCentreX;
        dy = j.joystickTouch->y - j.joyCentreY;
    }
    // The components come straight from the offset, not from the sine and cosine of the angle, so
    // the axis directions give exact zeros and the floored knob stays on its axis.
    const double reach = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // The deflection stops at joyMax however far the finger is, so joyVector never passes 1.
    const double d = std::min<double>(reach, j.joyMax);
    double angle = 90;  // the finger exactly on the centre
    if (reach > 0) {
        // Swapping the arguments and negating dy puts 0 at the top and counts clockwise. A finger
        // to the right gives 90; one to the left gives −90, which becomes 270 below.
        angle = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
        if (angle < 0) angle += 360.0;
    }
    j.joyVector = d / j.joyMax;
    j.joyAngle = angle;
    // The direction is scaled by the limited distance. An offset of 48 to the right with joyMax 32
    // gives 48 / 48 × 32 / 32 = 1. A reach of 0 is kept apart to avoid dividing by it.
    j.joyX = reach > 0 ? dx / reach * d / j.joyMax : 0.0;
    j.joyY = reach > 0 ? dy / reach * d / j.joyMax : 0.0;
    // The floor rounds towards the left and the top: a knob offset of 10.3 becomes 10, but −10.3
    // becomes −11.
    j.joystickInner->x = j.joyCentreX + static_cast<float>(std::floor(*j.joyX * j.joyMax));
    j.joystickInner->y = j.joyCentreY + static_cast<float>(std::floor(*j.joyY * j.joyMax));
}

void attachTouchHandler(app::App& app, Joystick& j) {
    // One handler at a time; a second would process every touch event twice.
    if (j.touchListener) return;
    std::weak_ptr<Joystick> weak = std::static_pointer_cast<Joystick>(j.shared_from_this());
    app::App* appPtr = &app;
    j.touchListener = j.joystickTouch->addTouchListener([weak, appPtr](const engine::TouchEvent& e) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return true;
        auto& area = *self->joystickTouch;
        switch (e.phase) {
            case engine::TouchPhase::Began:
                joystickBegin(*appPtr, *self, e);
                break;
            case engine::TouchPhase::Moved:
                // Moves count only after a touch has begun on the area, not when a finger merely
                // slides across it.
                if (area.isFocus) joystickFollow(*self, e);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                if (area.isFocus) joystickStop(*appPtr, *self);
                break;
        }
        return true;
    });
}

void detachTouchHandler(Joystick& j) {
    if (!j.touchListener) return;
    j.joystickTouch->removeTouchListener(j.touchListener);
    j.touchListener = 0;
}

engine::DisplayPtr ringOrKnob(app::App& app, Joystick& j, const std::string& image, float size, float radius,
                              engine::Color fill, float alpha) {
    engine::DisplayPtr part;
    if (!image.empty()) {
        part = app.engine.newImage(&j, image, size, size);
    } else {
        auto circle = app.engine.newCircle(&j, radius);
        circle->fill = fill;
        part = circle;
    }
    part->alpha = alpha;
    return part;
}

}  // namespace

DriveCommand driveCommandOf(const Joystick& joystick) {
    return {joystick.joyVector, joystick.joyAngle, joystick.joyX, joystick.joyY};
}

std::shared_ptr<Joystick> newJoystick(app::App& app, const JoystickOptions& options) {
    auto j = std::make_shared<Joystick>();
    app.engine.screen().insert(j);

    // These widths must match what ringOrKnob draws: the fixed image size, or twice the radius for
    // a circle. The touch area, the default position and the knob's travel are all derived from
    // them.
    const float ringWidth = options.outerImage.empty() ? options.outerRadius * 2 : RING_SIZE;
    const float knobWidth = options.innerImage.empty() ? options.innerRadius * 2 : KNOB_SIZE;

    if (!options.backgroundImage.empty()) {
        auto bg = app.engine.newImage(j.get(), options.backgroundImage, 0, 0);
        // Without a size of its own the background takes the file's size at drawing time.
        if (auto size = app.engine.renderer().imageSize(options.backgroundImage)) {
            bg->w = size->x;
            bg->h = size->y;
        }
        bg->x = options.background_x;
        bg->y = options.background_y;
        bg->alpha = options.backgroundAlpha;
        j->joystickBackground = bg;
    }
    j->joystickOuter = ringOrKnob(app, *j, options.outerImage, RING_SIZE, options.outerRadius,
                                  {255, 255, 255, 255}, options.outerAlpha);
    j->joystickInner = ringOrKnob(app, *j, options.innerImage, KNOB_SIZE, options.innerRadius, {0, 0, 0, 255},
                                  options.innerAlpha);
    auto area = std::make_shared<JoystickTouchArea>(ringWidth / 2);
    area->fill = {255, 255, 255, static_cast<std::uint8_t>(std::clamp(options.ghost, 0, 255))};
    area->alpha = RESTING_TOUCH_ALPHA;
    // The joystick rests fully transparent; hit-testable so a finger can still land on its touch area.
    area->isHitTestable = true;
    j->isHitTestable = true;
    j->insert(area);
    j->joystickTouch = area;

    j->x = options.position_x;
    j->y = options.position_y.value_or(engine::CONTENT_HEIGHT - 15 - ringWidth);
    j->alpha = options.joystickAlpha;
    // With both images and a multiplier of 2 this is (40.5 − 24.5) × 2 = 32, so the knob may
    // travel beyond the ring's inner edge.
    j->joyMax = (ringWidth / 2 - knobWidth / 2) * options.maxDistanceMult;
    j->fadeEffect = options.joystickFade;
    j->fadeEffectAlpha = options.joystickAlpha;
    j->onMove = options.onMove;
    j->enabled = true;

    registerFrameCallback(app, *j);
    attachTouchHandler(app, *j);
    centreKnob(*j);
    return j;
}

void joystickStart(app::App& app, Joystick& joystick) {
    joystick.enabled = true;
    clearValues(joystick);
    registerFrameCallback(app, joystick);
    attachTouchHandler(app, joystick);
}

void joystickBegin(app::App& app, Joystick& joystick, const engine::TouchEvent& touch) {
    auto& area = *joystick.joystickTouch;
    app.engine.input().setFocus(joystick.joystickTouch, touch.id);
    area.isFocus = true;
    // A further finger landing on the area is recorded too. The first of them to lift stops the
    // joystick, and joystickStop then releases them all.
    area.ownedIds.push_back(touch.id);
    area.alpha = 1;
    fadeIn(app, joystick);
}

void joystickFollow(Joystick& joystick, const engine::TouchEvent& touch) {
    followFinger(joystick, inParent(joystick, touch));
}

void joystickStop(app::App& app, Joystick& joystick) {
    joystick.enabled = false;
    auto& area = *joystick.joystickTouch;
    // A touch is released only if this area still has its focus, so one that has since been given
    // to another object is left alone.
    for (int id : area.ownedIds)
        if (app.engine.input().focusOf(id) == joystick.joystickTouch)
            app.engine.input().setFocus(nullptr, id);
    area.ownedIds.clear();
    area.isFocus = false;
    area.x = joystick.joyCentreX;
    area.y = joystick.joyCentreY;
    area.alpha = RESTING_TOUCH_ALPHA;
    detachTouchHandler(joystick);
    // The values must be empty before the last onMove below, or the callback would be handed the
    // final deflection and go on driving.
    clearValues(joystick);
    unregisterFrameCallback(app, joystick);
    // One last call, so the tank sees the idle joystick and lets itself glide to a halt.
    if (joystick.onMove) joystick.onMove(joystick);
    centreKnob(joystick);
    fadeOut(app, joystick);
}

}  // namespace combat
