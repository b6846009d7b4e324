#include "play/level_update.h"

#include <memory>

#include "app/app.h"
#include "app/level_listeners.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
#include "play/device_prompt.h"
#include "play/level_keys.h"
#include "play/level_session.h"
#include "world/camera.h"

namespace play {

void updateLevel(LevelSession& session) {
    app::App& app = session.app;
    if (session.cleanedUp) return;
    if (session.desktopControls) updateDesktopControls(app, session.combat, *session.desktopControls);
    keyBack(session);
    if (session.cleanedUp) return;
    keyMenu(session);
    if (session.cleanedUp) return;
    if (session.devicePrompt && session.desktopControls)
        updateDevicePrompt(app, session.tips.get(), *session.devicePrompt,
                           session.desktopControls->lastDevice);
    if (!app.flags.FLAG_DRAW_LEVEL && session.combat.player)
        world::followPlayer(app, session.world, *session.combat.player);
}

void startLevelUpdate(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    app::addLevelFrameListener(session.app, [weak](const engine::FrameEvent&) {
        if (auto s = weak.lock()) updateLevel(*s);
    });
}

}  // namespace play
