#include "play/level_update.h"

#include <memory>

#include "app/app.h"
#include "app/level_listeners.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
#include "play/device_prompt.h"
#include "play/level_keys.h"
#include "play/level_session.h"
#include "play/second_player.h"
#include "world/camera.h"

namespace play {

void updateLevel(LevelSession& session) {
    app::App& app = session.app;
    if (session.cleanedUp) return;
    if (session.desktopControls) updateDesktopControls(app, session.combat, *session.desktopControls);
    if (session.secondPlayer.controls)
        updateDesktopControls(app, session.combat, *session.secondPlayer.controls);
    keyBack(session);
    if (session.cleanedUp) return;
    keyMenu(session);
    if (session.cleanedUp) return;
    updateSecondPlayer(session);
    if (session.devicePrompt && session.desktopControls)
        updateDevicePrompt(app, session.tips.get(), *session.devicePrompt,
                           session.desktopControls->lastDevice);
    // Player 1's tank, or the partner's once player 1's is out.
    const bool partnerOnly =
        !combat::isInPlay(session.combat.player) && combat::isInPlay(session.combat.partner);
    const auto& followed = partnerOnly ? session.combat.partner : session.combat.player;
    if (!app.flags.FLAG_DRAW_LEVEL && followed) world::followPlayer(app, session.world, *followed);
}

void startLevelUpdate(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    app::addLevelFrameListener(session.app, [weak](const engine::FrameEvent&) {
        if (auto s = weak.lock()) updateLevel(*s);
    });
}

}  // namespace play
