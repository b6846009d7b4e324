/*
 * Runs a level's per-frame steps and hooks them to the frame event. Input comes first and the
 * camera last, so the view follows the tanks that the earlier steps of the same frame left in
 * play. The steps share the session, and cleanedUp is read again after each key step because that
 * step may have ended the level.
 */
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
#include "world/shared_view.h"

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
    updatePartnerLives(session.partnerLives, app, session.combat);
    if (session.devicePrompt && session.desktopControls)
        updateDevicePrompt(app, session.tips.get(), *session.devicePrompt,
                           session.desktopControls->lastDevice);
    if (app.flags.FLAG_DRAW_LEVEL) return;
    const combat::LevelCombat& combat = session.combat;
    // With both tanks out of play, the branch below still picks player 1's, and does nothing if
    // there is none.
    if (combat::isInPlay(combat.player) && combat::isInPlay(combat.partner)) {
        world::followTanks(app, session.world, {combat.player.get(), combat.partner.get()});
        for (const auto& tank : {combat.player, combat.partner}) world::holdInView(app, session.world, *tank);
    } else if (const auto& followed = combat::isInPlay(combat.partner) ? combat.partner : combat.player) {
        // One tank: player 1's, or the partner's once player 1's is out.
        world::followPlayer(app, session.world, *followed);
    }
}

void startLevelUpdate(LevelSession& session) {
    // A weak pointer keeps the listener from holding the session alive. The session must already
    // be owned by a shared_ptr, or the lock always fails and no frame runs.
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    app::addLevelFrameListener(session.app, [weak](const engine::FrameEvent&) {
        if (auto s = weak.lock()) updateLevel(*s);
    });
}

}  // namespace play
