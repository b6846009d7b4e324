/*
 * Takes a per-frame listener off the engine and the level's list, where an entry of another kind
 * with the same id stays.
 */
#include "app/level_listeners.h"

#include <vector>

#include "app/app.h"

namespace app {

void removeLevelFrameListener(App& app, engine::ListenerId id) {
    if (id == 0) return;
    app.engine.removeEnterFrame(id);
    std::erase_if(app.game.levelListeners,
                  [id](const LevelListener& l) { return l.kind == ListenerKind::EnterFrame && l.id == id; });
}

}  // namespace app
