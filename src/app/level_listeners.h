#pragma once
// The running level's app-wide per-frame listeners, kept in game.levelListeners so that the level's
// cleanup can remove whatever is still registered.

#include "engine/listener_list.h"

namespace app {

struct App;

/// Removes a per-frame listener the level registered and forgets it in game.levelListeners, so the
/// cleanup does not remove it a second time. An id of 0, or one already removed, does nothing.
void removeLevelFrameListener(App& app, engine::ListenerId id);

}  // namespace app
