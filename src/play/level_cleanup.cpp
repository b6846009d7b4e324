#include "play/level_cleanup.h"

#include "app/app.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
#include "play/device_prompt.h"
#include "play/hud.h"
#include "play/level_keys.h"
#include "play/level_session.h"
#include "play/tutorial_tips.h"
#include "screens/popup_menu.h"

namespace play {

namespace {

void removeShown(engine::DisplayPtr& shown) {
    if (shown) shown->removeSelf();
    shown.reset();
}

/// The HUD, the intro banner and the desktop controls' reticle (none of the HUD exists when drawing
/// the level art, but its banner does).
void removeHudAndBanner(LevelSession& session) {
    removeHud(session.hud);
    removeEnemyCount(session.enemyCount);
    removePartnerLives(session.partnerLives);
    if (session.levelIntroGroup) session.levelIntroGroup->removeSelf();
    if (session.desktopControls) removeDesktopControls(session.app, *session.desktopControls);
    removeSecondPlayer(session.app, session.secondPlayer);
}

/// The hit flash, the letterbox bars and a popup the back key left open.
void removeOverlays(LevelSession& session) {
    if (session.redFlash) session.redFlash->removeSelf();
    screens::removeLetterboxBars(session.letterboxBars);
    screens::cleanup(session.app);
}

}  // namespace

void removeLevelListeners(app::App& app) {
    engine::Engine& engine = app.engine;
    // Taken out first: removing a listener may run code that edits the list.
    const std::vector<app::LevelListener> listeners = std::move(app.game.levelListeners);
    app.game.levelListeners.clear();
    for (const app::LevelListener& l : listeners) {
        switch (l.kind) {
            case app::ListenerKind::EnterFrame:
                engine.removeEnterFrame(l.id);
                break;
            case app::ListenerKind::ScreenTouch:
                engine.input().removeScreenTouchListener(l.id);
                break;
            case app::ListenerKind::Key:
                engine.input().removeKeyListener(l.id);
                break;
        }
    }
    const std::vector<engine::TimerId> timers = std::move(app.game.levelTimers);
    app.game.levelTimers.clear();
    for (engine::TimerId id : timers) engine.cancelTimer(id);
}

void removeTouchControls(combat::PlayerTank* tank) {
    if (!tank) return;
    if (tank->joystick) tank->joystick->removeSelf();
    tank->joystick.reset();
    removeShown(tank->touchFeedback);
}

void removeExplosionFrames(world::LevelWorld& world) {
    for (auto* table : {&world.explosionTable, &world.barrelExplosionTable}) {
        for (auto& frame : *table) removeShown(frame);
        table->clear();
    }
}

void cleanupLevel(LevelSession& session) {
    if (session.cleanedUp) return;
    session.cleanedUp = true;
    app::App& app = session.app;

    // The stopwatch first, and with it its updater.
    session.world.timeKeeper.reset();
    removeHudAndBanner(session);
    removeTouchControls(session.combat.player.get());
    removeExplosionFrames(session.world);
    // The tips stay an object until the level's timers are cancelled below.
    if (session.tips) removeTips(*session.tips);
    if (session.devicePrompt) removeDevicePrompt(*session.devicePrompt);
    removeOverlays(session);
    removeLevelListeners(app);
    removeKeyHandling(session);
    // Nothing the combat code still holds calls into this level any more.
    session.combat.hooks = {};
}

}  // namespace play
