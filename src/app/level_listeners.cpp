/*
 * Registers callbacks with the engine and notes each returned id in the level's lists on app.game.
 * The id exists only once the engine has taken the callback, so registration comes first and the
 * record second. Listener records carry a kind beside the id, while timers have a list of their
 * own.
 */
#include "app/level_listeners.h"

#include <utility>
#include <vector>

#include "app/app.h"

namespace app {

engine::ListenerId addLevelFrameListener(App& app, std::function<void(const engine::FrameEvent&)> listener) {
    const engine::ListenerId id = app.engine.addEnterFrame(std::move(listener));
    app.game.levelListeners.push_back({ListenerKind::EnterFrame, id});
    return id;
}

engine::ListenerId addLevelTouchListener(App& app, engine::TouchListener listener) {
    const engine::ListenerId id = app.engine.input().addScreenTouchListener(std::move(listener));
    app.game.levelListeners.push_back({ListenerKind::ScreenTouch, id});
    return id;
}

engine::ListenerId addLevelKeyListener(App& app, std::function<bool(const engine::KeyEvent&)> listener) {
    const engine::ListenerId id = app.engine.input().addKeyListener(std::move(listener));
    app.game.levelListeners.push_back({ListenerKind::Key, id});
    return id;
}

engine::TimerId addLevelTimer(App& app, double delayMs, std::function<void()> fn, int iterations) {
    const engine::TimerId id = app.engine.performWithDelay(delayMs, std::move(fn), iterations);
    app.game.levelTimers.push_back(id);
    return id;
}

// Kind and id must both match for a record to be dropped, so a touch or key record with an equal
// id stays listed.
void removeLevelFrameListener(App& app, engine::ListenerId id) {
    if (id == 0) return;
    app.engine.removeEnterFrame(id);
    std::erase_if(app.game.levelListeners,
                  [id](const LevelListener& l) { return l.kind == ListenerKind::EnterFrame && l.id == id; });
}

}  // namespace app
