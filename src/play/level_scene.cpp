#include "play/level_scene.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/app.h"
#include "app/outside_services.h"
#include "app/time_keeper.h"
#include "combat/arena_factories.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
#include "play/hit_flash.h"
#include "play/level_art_capture.h"
#include "play/level_cleanup.h"
#include "play/level_flow.h"
#include "play/level_intro.h"
#include "play/level_keys.h"
#include "play/level_session.h"
#include "play/tutorial_tips.h"
#include "screens/scenes.h"
#include "world/camera.h"

namespace play {

void resetLevelState(app::App& app) {
    app.game.levelListeners.clear();
    app.game.levelTimers.clear();
    app.game.ended = false;
    app.game.paused = false;
    app.game.delayingLevelFailed = false;
    app.game.x = 0;
    app.game.y = 0;
    app.level = app::LevelRecord{};
    app.level.lives = app::NUM_LIVES;
    app.levelScore = app::LevelScoreRecord{};
    if (!app.engine.physics().isRunning()) app.engine.physics().resume();
}

namespace {

/// The hooks the combat code calls, bound to this session only.
void connectHooks(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    combat::LevelHooks& hooks = session.combat.hooks;
    hooks.levelCompleted = [weak] {
        if (auto s = weak.lock()) levelCompleted(*s);
    };
    hooks.levelFailed = [weak] {
        if (auto s = weak.lock()) levelFailed(*s);
    };
    hooks.flashRed = [weak] {
        if (auto s = weak.lock(); s && !s->cleanedUp) flashRed(s->app, s->redFlash);
    };
    hooks.livesChanged = [weak] {
        if (auto s = weak.lock(); s && !s->cleanedUp) updateLifeLabels(s->hud, s->app.level.lives);
    };
}

}  // namespace

engine::GroupPtr newLevelScene(app::App& app, std::shared_ptr<LevelSession>& session) {
    engine::Engine& engine = app.engine;
    if (session) cleanupLevel(*session);
    session = std::make_shared<LevelSession>(app);
    LevelSession& s = *session;
    std::weak_ptr<LevelSession> weak = session;

    // 1. No banner ad while a level is built or played.
    app::util::hideAd(app);

    // 2. The scene's group, holding the world group and its ten layers.
    auto sceneGroup = std::make_shared<engine::Group>();
    world::addWorldGroups(app, s.world, *sceneGroup);

    // 3. Fresh level records.
    resetLevelState(app);

    // 4. A fresh descriptor of the current level.
    const int pack = app.game.curlevelpack;
    const int level = app.game.curlevel;
    std::optional<levels::LevelDesc> desc;
    if (app.game.levels.has(pack) && app.game.levels[pack].has(level) && app.game.levels[pack][level].load) {
        desc = app.game.levels[pack][level].load();
    }
    if (!desc) {
        std::fprintf(stderr, "ERROR: Level %d in level pack %d cannot be played; back to the menu\n", level,
                     pack);
        s.cleanedUp = true;
        app::util::showAd(app);
        engine.scenes().gotoScene(screens::SCENE_MENU, engine::SceneEffect::SlideFromLeft);
        return sceneGroup;
    }
    s.world.desc = std::move(*desc);

    // 5. and 6.
    if (pack == 1 && level == 1) app.game.showTutorial = true;
    app::util::logAnalyticsEvent(
        app, "Level " + std::to_string(level) + " in level pack " + std::to_string(pack) + " started");

    // 7. The arena's size and floor.
    world::layFloor(app, s.world, std::cerr);

    // 8. The HUD.
    if (!app.flags.FLAG_DRAW_LEVEL) {
        s.hud = newHud(app, [weak](const engine::TouchEvent& e) {
            if (auto live = weak.lock()) return pauseGame(*live, e);
            return true;
        });
    }

    // 9. and 10. Explosion frames, walls, door, props, the player and the enemies, with the level's
    // counters (the builder sets the enemy totals and the hits required).
    world::buildArena(app, s.world, combat::combatFactories(app, s.combat));
    app.level.numEnemiesAlive = app.level.numEnemiesTotal;
    updateLifeLabels(s.hud, app.level.lives);

    // 11. The intro banner.
    s.levelIntroGroup = newLevelIntro(app);

    // 12. Keys, with the keyboard's and pads' controls seeing them first.
    s.desktopControls = installDesktopControls(app, s.combat);
    installKeyHandling(s);

    // 13. The tutorial tips.
    if (app.game.showTutorial || app.game.userFirstGame) s.tips = setUpTips(app);
    app.game.showTutorial = false;

    // 14. The hit flash and the letterbox bars.
    s.redFlash = newHitFlash(app);
    s.letterboxBars = screens::addLetterboxBars(engine);

    // 15. The camera follows the player (level-art capture sets the camera itself).
    if (!app.flags.FLAG_DRAW_LEVEL) {
        world::startFollowingPlayer(app, s.world, s.combat.player);
    } else {
        // Level-art capture: saves the arena tile by tile on taps, then walks on to the next level.
        startLevelArtCapture(
            app, s.world,
            [weak] {
                if (auto live = weak.lock(); live && !live->cleanedUp) goToNextLevel(*live);
            },
            std::cout);
    }

    // 16. The stopwatch, with the time label's updater.
    s.world.timeKeeper = std::make_unique<app::TimeKeeper>(engine);
    s.world.timeKeeper->start();
    s.world.timeKeeper->registerTimeUpdater(
        [weak] {
            if (auto live = weak.lock();
                live && !live->cleanedUp && !live->app.flags.FLAG_DRAW_LEVEL && live->world.timeKeeper)
                updateTime(live->hud, *live->world.timeKeeper);
        },
        TIME_LABEL_PERIOD_MS);

    connectHooks(s);
    // 17.
    return sceneGroup;
}

std::shared_ptr<const CurrentLevel> defineLevelScene(app::App& app) {
    auto current = std::make_shared<CurrentLevel>();
    app.engine.scenes().define(screens::SCENE_LEVEL,
                               [&app, current] { return newLevelScene(app, current->session); });
    return current;
}

}  // namespace play
