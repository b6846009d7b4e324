#pragma once
// The running level's app-wide listeners and timers. Each is registered through one of these calls,
// which records it in game.levelListeners or game.levelTimers, the lists the level's cleanup empties:
// so nothing the level registered outlives it.

#include <functional>

#include "engine/input.h"
#include "engine/listener_list.h"
#include "engine/timers.h"

namespace engine {
struct FrameEvent;
}

namespace app {

struct App;

/// A per-frame listener of the level, recorded for the cleanup.
engine::ListenerId addLevelFrameListener(App& app, std::function<void(const engine::FrameEvent&)> listener);
/// A screen-wide touch listener of the level, recorded for the cleanup.
engine::ListenerId addLevelTouchListener(App& app, engine::TouchListener listener);
/// A key listener of the level (true when it handled the key), recorded for the cleanup.
engine::ListenerId addLevelKeyListener(App& app, std::function<bool(const engine::KeyEvent&)> listener);
/// A timer of the level (`delayMs` milliseconds, `iterations` times, 0 for ever), recorded for the
/// cleanup.
engine::TimerId addLevelTimer(App& app, double delayMs, std::function<void()> fn, int iterations = 1);

/// Removes a per-frame listener the level registered and forgets it in game.levelListeners, so the
/// cleanup does not remove it a second time. An id of 0, or one already removed, does nothing.
void removeLevelFrameListener(App& app, engine::ListenerId id);

}  // namespace app
