#include "play/level_cleanup.h"

#include "app/app.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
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

}  // namespace

void cleanupLevel(LevelSession& session) {
    if (session.cleanedUp) return;
    session.cleanedUp = true;
    app::App& app = session.app;

    // 1. The stopwatch, and with it its updater.
    session.world.timeKeeper.reset();

    // 2. The HUD, the banner, the joystick and the touch marker (none of the HUD exists when drawing
    // the level art, but its banner does).
    removeHud(session.hud);
    if (session.levelIntroGroup) session.levelIntroGroup->removeSelf();
    if (const auto& tank = session.combat.player) {
        if (tank->joystick) tank->joystick->removeSelf();
        tank->joystick.reset();
        removeShown(tank->touchFeedback);
    }
    if (session.desktopControls) removeDesktopControls(*session.desktopControls);

    // 3. The explosion frame sets.
    for (auto* table : {&session.world.explosionTable, &session.world.barrelExplosionTable}) {
        for (auto& frame : *table) removeShown(frame);
        table->clear();
    }

    // 4. The tips (kept as an object until the level's timers are cancelled below).
    if (session.tips) removeTips(*session.tips);

    // 5. The hit flash, the letterbox bars and a popup the back key left open.
    if (session.redFlash) session.redFlash->removeSelf();
    screens::removeLetterboxBars(session.letterboxBars);
    screens::cleanup(app);

    // 6. Every app-wide listener and timer of the level.
    removeLevelListeners(app);

    // 7. The key handling.
    removeKeyHandling(session);

    // Nothing the combat code still holds calls into this level any more.
    session.combat.hooks = {};
}

}  // namespace play
