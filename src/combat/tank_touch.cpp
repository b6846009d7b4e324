#include "combat/tank_touch.h"

#include <algorithm>

#include "app/app.h"
#include "app/level_listeners.h"
#include "combat/joystick.h"
#include "combat/tank.h"
#include "engine/clock.h"

namespace combat {

namespace {

// How far inside the screen's edges the joystick's box must stay when a drag places it.
constexpr float JOYSTICK_EDGE_MARGIN = 10;

// Needed before alpha is set by hand, or a running fade would go on pulling the marker toward 0.
void cancelMarkerFade(app::App& app, PlayerTank& tank) {
    if (tank.markerFade) app.engine.cancelTween(tank.markerFade);
    tank.markerFade = 0;
}

void startDrag(app::App& app, PlayerTank& tank, Joystick& joystick, const engine::TouchEvent& touch) {
    if (auto& marker = tank.touchFeedback) {
        cancelMarkerFade(app, tank);
        marker->alpha = 0;
    }
    // A finger's drag begins centred under it. The mouse's begins where its button went down and
    // leans toward the pointer at once: a mouse moves as soon as it is pressed, and a base under the
    // pointer's later place left the tank standing until it moved again.
    const engine::Point base =
        touch.fromMouse ? engine::Point{touch.xStart, touch.yStart} : engine::Point{touch.x, touch.y};
    const float half = joystick.joystickOuter->width() / 2 + JOYSTICK_EDGE_MARGIN;
    joystick.x = std::clamp(base.x, half, engine::CONTENT_WIDTH - half);
    joystick.y = std::clamp(base.y, half, engine::CONTENT_HEIGHT - half);
    joystickStart(app, joystick);
    joystickBegin(app, joystick, touch);
    if (touch.fromMouse) joystickFollow(joystick, touch);
}

}  // namespace

void registerTouchControls(app::App& app, const std::shared_ptr<PlayerTank>& tank) {
    std::weak_ptr<PlayerTank> weak = tank;
    app::App* appPtr = &app;
    tank->touchHandler = app::addLevelTouchListener(app, [weak, appPtr](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? handleScreenTouch(*appPtr, *self, e) : true;
    });
}

bool handleScreenTouch(app::App& app, PlayerTank& tank, const engine::TouchEvent& touch) {
    // Touches during a pause are swallowed and leave the began time unchanged.
    if (app.game.paused) return true;
    const double now = app.engine.now();
    const std::shared_ptr<Joystick>& joystick = tank.joystick;
    // After a began event at 1000 ms, a move at 1080 still belongs to a tap and one at 1101 starts
    // a drag. The fingers share one began time, so a second touch restarts the delay.
    const bool startsDrag = joystick && !joystick->enabled && !tank.drivenByKeys &&
                            touch.phase == engine::TouchPhase::Moved &&
                            engine::moreThanElapsed(tank.lastTouchBeganMs, now, DRAG_DELAY_MS);
    if (touch.phase == engine::TouchPhase::Began) tank.lastTouchBeganMs = now;

    auto& marker = tank.touchFeedback;
    if (marker && (touch.phase == engine::TouchPhase::Began ||
                   (touch.phase == engine::TouchPhase::Moved && !startsDrag))) {
        cancelMarkerFade(app, tank);
        marker->x = touch.x;
        marker->y = touch.y;
        marker->alpha = 1;
    }
    if (touch.phase == engine::TouchPhase::Ended) {
        if (marker) {
            cancelMarkerFade(app, tank);
            engine::TweenOptions fade;
            fade.timeMs = MARKER_FADE_MS;
            engine::TweenTo fadeOut;
            fadeOut.alpha = 0.0f;
            tank.markerFade = app.engine.tweenTo(marker, fadeOut, fade);
        }
        rotateTurret(app, tank, touch.x, touch.y);
    }
    if (startsDrag) startDrag(app, tank, *joystick, touch);
    return true;
}

}  // namespace combat
