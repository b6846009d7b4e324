#include "play/level_scene.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/app.h"
#include "app/outside_services.h"
#include "app/time_keeper.h"
#include "combat/arena_factories.h"
#include "combat/shot_images.h"
#include "combat/tank.h"
#include "engine/scene_images.h"
#include "play/desktop_controls.h"
#include "play/device_prompt.h"
#include "play/hit_flash.h"
#include "play/level_art_capture.h"
#include "play/level_cleanup.h"
#include "play/level_flow.h"
#include "play/level_intro.h"
#include "play/level_keys.h"
#include "play/level_phase.h"
#include "play/level_session.h"
#include "play/level_update.h"
#include "play/second_player.h"
#include "play/tutorial_tips.h"
#include "screens/popup_menu.h"
#include "screens/scenes.h"

namespace play {

void resetLevelState(app::App& app, LevelPhase& phase) {
    app.game.levelListeners.clear();
    app.game.levelTimers.clear();
    startPhase(app, phase);
    app.game.x = 0;
    app.game.y = 0;
    app.level = app::LevelRecord{};
    app.level.lives = app::NUM_LIVES;
    app.levelScore = app::LevelScoreRecord{};
    if (!app.engine.physics().isRunning()) app.engine.physics().resume();
}

namespace {

/// A fresh descriptor of the current level; none, with its console line, when it cannot be played.
std::optional<levels::LevelDesc> loadCurrentLevel(app::App& app) {
    if (app.game.customLevel) return app.game.customLevel->desc;
    const int pack = app.game.curlevelpack;
    const int level = app.game.curlevel;
    std::optional<levels::LevelDesc> desc;
    if (app.game.testPlay) return app.game.testPlay->desc;
    if (app.game.levels.has(pack) && app.game.levels[pack].has(level) && app.game.levels[pack][level].load) {
        desc = app.game.levels[pack][level].load();
    }
    if (!desc) {
        std::fprintf(stderr, "ERROR: Level %d in level pack %d cannot be played; back to the menu\n", level,
                     pack);
    }
    return desc;
}

/// A level that cannot be played: nothing of its session acts, and the menu comes back with its ad.
void backToMenu(LevelSession& session) {
    session.cleanedUp = true;
    app::util::showAd(session.app);
    session.app.engine.scenes().gotoScene(screens::SCENE_MENU, engine::SceneEffect::SlideFromLeft);
}

/// Pack 1 level 1 always teaches; every start is counted, and a start by two once more.
void noteLevelStart(app::App& app) {
    // A custom level or a test-play is nobody's tutorial, and no event of the shipped levels.
    if (app.game.customLevel || app.game.testPlay) return;
    const int pack = app.game.curlevelpack;
    const int level = app.game.curlevel;
    if (pack == 1 && level == 1) app.game.showTutorial = true;
    const std::string text = "Level " + std::to_string(level) + " in level pack " + std::to_string(pack);
    app::util::logAnalyticsEvent(app, text + " started");
    if (app.players.size() >= 2) app::util::logAnalyticsEvent(app, text + " started by two players");
}

/// The pause button, scoreboard, time label, life icons and the enemies left; none when drawing the
/// level art.
void addHud(LevelSession& session) {
    if (session.app.flags.FLAG_DRAW_LEVEL) return;
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    session.hud = newHud(session.app, [weak](const engine::TouchEvent& e) {
        if (auto live = weak.lock()) return pauseGame(*live, e);
        return true;
    });
    session.enemyCount = newEnemyCount(session.app);
    session.partnerLives = newPartnerLives(session.app);
}

/// Explosion frames, walls, door, props, the player and the enemies, with the level's counters (the
/// builder sets the enemy totals and the hits required), and the life icons to match.
void fillArena(LevelSession& session) {
    app::App& app = session.app;
    world::buildArena(app, session.world, combat::combatFactories(app, session.combat));
    app.level.numEnemiesAlive = app.level.numEnemiesTotal;
    updateLifeLabels(session.hud, app.level.lives);
    updateEnemyCount(session.enemyCount, app.level.numEnemiesAlive);
}

/// Keys, with the keyboard's and pads' controls seeing them first.
void addControls(LevelSession& session) {
    session.desktopControls = installDesktopControls(session.app);
    installKeyHandling(session);
    addPartner(session);
    watchPads(session);
}

/// The tutorial tips, for pack 1 level 1 and a first game; none in a custom level or the title
/// screen's demo, which nobody reads.
void addTips(LevelSession& session) {
    app::App& app = session.app;
    // A custom level plays the same whatever the store holds, so that its proof replays exactly.
    if (!app.game.customLevel && !app.game.testPlay && !app.playingDemo &&
        (app.game.showTutorial || app.game.userFirstGame))
        session.tips = setUpTips(app);
    // Always there, so that every level holds the same listeners; hidden without tips.
    if (session.desktopControls) session.devicePrompt = installDevicePrompt(app);
    app.game.showTutorial = false;
}

/// The camera follows the player in the level's frame; when drawing the level art, the capture sets
/// the camera itself, saves the arena tile by tile on taps, then walks on to the next level.
void startCapture(LevelSession& session) {
    app::App& app = session.app;
    if (!app.flags.FLAG_DRAW_LEVEL) return;
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    startLevelArtCapture(
        app, session.world,
        [weak] {
            if (auto live = weak.lock(); live && !live->cleanedUp) goToNextLevel(*live);
        },
        std::cout);
}

/// The stopwatch, with the time label's updater.
void startStopwatch(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    session.world.timeKeeper = std::make_unique<app::TimeKeeper>(session.app.engine);
    session.world.timeKeeper->start();
    session.world.timeKeeper->registerTimeUpdater(
        [weak] {
            if (auto live = weak.lock();
                live && !live->cleanedUp && !live->app.flags.FLAG_DRAW_LEVEL && live->world.timeKeeper)
                updateTime(live->hud, *live->world.timeKeeper);
        },
        TIME_LABEL_PERIOD_MS);
}

/// The hooks the combat code calls, bound to this session only.
void connectHooks(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    connectPhase(session.app, session.world, session.combat, session.phase);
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
        if (auto s = weak.lock(); s && !s->cleanedUp) {
            updateLifeLabels(s->hud, s->app.level.lives);
            updatePartnerLives(s->partnerLives, s->app, s->combat);
        }
    };
    hooks.enemyDestroyed = [weak] {
        if (auto s = weak.lock(); s && !s->cleanedUp)
            updateEnemyCount(s->enemyCount, s->app.level.numEnemiesAlive);
    };
}

/// The images the level shows only during play, made while it is entered so that no frame of play
/// decodes a file: those its display keeps hidden (explosion frames, pressed looks, the touch
/// marker), the shells and the popups. The tiles of the floor are drawn when the camera reaches them.
void prepareImagesShownLater(LevelSession& session, const engine::Group& sceneGroup) {
    app::App& app = session.app;
    engine::ImageFiles hidden;
    engine::addHiddenImageFiles(sceneGroup, hidden);
    engine::addHiddenImageFiles(app.engine.screen(), hidden);
    // Every level keeps the barrels' explosion frames hidden; one without barrels never shows them.
    const world::LevelWorld& world = session.world;
    if (!world.barrelGroup || world.barrelGroup->children().empty()) {
        for (const engine::DisplayPtr& frame : world.barrelExplosionTable)
            if (auto image = std::dynamic_pointer_cast<const engine::Image>(frame)) hidden.erase(image->file);
    }
    for (const std::string& file : hidden) app.engine.prepareImage(file);
    combat::prepareShotImages(app, session.combat);
    screens::prepareInGamePopupImages(app);
}

}  // namespace

engine::GroupPtr newLevelScene(app::App& app, std::shared_ptr<LevelSession>& session) {
    if (session) cleanupLevel(*session);
    session = std::make_shared<LevelSession>(app);
    LevelSession& s = *session;

    // No banner ad while a level is built or played.
    app::util::hideAd(app);
    auto sceneGroup = std::make_shared<engine::Group>();
    world::addWorldGroups(app, s.world, *sceneGroup);
    resetLevelState(app, s.phase);
    std::optional<levels::LevelDesc> desc = loadCurrentLevel(app);
    if (!desc) {
        backToMenu(s);
        return sceneGroup;
    }
    s.world.desc = std::move(*desc);
    noteLevelStart(app);

    // In this order: the screen layer stacks what each step puts on it, and listeners run in the
    // order they were added.
    world::layFloor(app, s.world, std::cerr);
    addHud(s);
    fillArena(s);
    s.levelIntroGroup = newLevelIntro(app);
    addControls(s);
    addTips(s);
    s.redFlash = newHitFlash(app);
    s.letterboxBars = screens::addLetterboxBars(app.engine);
    startLevelUpdate(s);
    startCapture(s);
    startStopwatch(s);
    connectHooks(s);
    prepareImagesShownLater(s, *sceneGroup);
    // Every effect whole before play, not in the frame of play that first sounds each.
    app.engine.audio().decodeEffects();
    return sceneGroup;
}

std::shared_ptr<const CurrentLevel> defineLevelScene(app::App& app) {
    auto current = std::make_shared<CurrentLevel>();
    app.engine.scenes().define(screens::SCENE_LEVEL,
                               [&app, current] { return newLevelScene(app, current->session); });
    return current;
}

}  // namespace play
