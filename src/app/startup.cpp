#include "app/startup.h"

#include <cstdio>
#include <iostream>

#include "app/app.h"
#include "app/options.h"
#include "app/outside_services.h"
#include "app/progress.h"
#include "app/progress_reading.h"
#include "levels/catalogue_reading.h"

namespace app {

App::App(engine::Engine& engine, DevFlags flags)
    : engine(engine), flags(flags), services(engine.platform().documentsDirectory()) {
    createRecords(*this);
}

App::~App() = default;

void createRecords(App& app) {
    GameRecord& game = app.game;
    game.numlevelpacks = NUM_LEVEL_PACKS;
    game.numlevels.assign(NUM_LEVEL_PACKS, 0);
    game.numLevelsUnlocked.assign(NUM_LEVEL_PACKS, NUM_LEVELS_UNLOCKED_INITIALLY);
    game.levels.assign(NUM_LEVEL_PACKS, {});
    app.scores.assign(NUM_LEVEL_PACKS, {});
    for (int pack = 1; pack <= NUM_LEVEL_PACKS; ++pack) {
        game.numlevels[pack] = NUM_TOTAL_LEVELS[static_cast<std::size_t>(pack - 1)];
        game.levels[pack].assign(game.numlevels[pack], {});
        app.scores[pack].assign(game.numlevels[pack], 0.0);
    }
}

namespace {

// Every level module of both packs; a descriptor is only built when its level starts. The level files
// are read once the first frame is out (nothing on the menu needs them, and on a machine of two cores
// their reading took time from the first frame), or sooner when a level is wanted: a module's `load`
// waits for the reading.
std::shared_ptr<levels::CatalogueReading> loadLevelModules(App& app, const StartupOptions& options) {
    const std::vector<int> perPack(NUM_TOTAL_LEVELS.begin(), NUM_TOTAL_LEVELS.end());
    auto reading = std::make_shared<levels::CatalogueReading>(options.levelsDir, perPack, std::cerr, false);
    for (int pack = 1; pack <= app.game.numlevelpacks; ++pack) {
        for (int level = 1; level <= app.game.numlevels[pack]; ++level) {
            LevelModule& module = app.game.levels[pack][level];
            module.name = "pack_" + std::to_string(pack) + "_level_" + std::to_string(level);
            module.load = [reading, pack, level] { return reading->catalogue().load(pack, level); };
            app.scores[pack][level] = 0;
        }
    }
    return reading;
}

// Begins the level files' reading once the first frame is out and takes it in the next frame, which
// reports the broken files (a frame later the reading is long done; headless, it may be waited for).
void readLevelsOnceStarted(App& app, const std::shared_ptr<levels::CatalogueReading>& reading) {
    engine::Engine& engine = app.engine;
    engine.atEndOfFrame(0, [reading] { reading->begin(); });
    engine.atEndOfFrame(1, [reading] { reading->catalogue(); });
    // A run that ends sooner reports them as it ends.
    engine.addExitListener([reading] { reading->catalogue(); });
}

// The frame-rate read-out: frames shown per wall-clock second, refreshed every half second.
void showPerformanceReadout(App& app) {
    auto text = app.engine.newText(&app.engine.screen(), "-- fps", "native.systemFont", 12);
    text->x = 240;
    text->y = 0;
    text->anchorY = 0;
    text->alpha = 0.6f;
    text->name = PERFORMANCE_READOUT_NAME;
    struct Counter {
        long frames = 0;
        std::uint64_t since = 0;
    };
    auto counter = std::make_shared<Counter>();
    std::weak_ptr<engine::Text> weak = text;
    app.engine.addEnterFrame([counter, weak](const engine::FrameEvent&) {
        auto readout = weak.lock();
        if (!readout) return;
        const std::uint64_t nowMs = engine::wallClockMs();
        if (counter->since == 0) counter->since = nowMs;
        ++counter->frames;
        if (nowMs - counter->since >= 500) {
            const double fps = counter->frames * 1000.0 / static_cast<double>(nowMs - counter->since);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f fps", fps);
            readout->setText(buf);
            counter->frames = 0;
            counter->since = nowMs;
        }
    });
}

}  // namespace

ProgressReadingPlan progressReadingPlan(const std::string& documentsDir, const DevFlags& flags) {
    return {documentsDir, flags.FLAG_ERASE_DB_CONTENTS_AT_START, !flags.FLAG_DRAW_LEVEL,
            std::vector<int>(NUM_TOTAL_LEVELS.begin(), NUM_TOTAL_LEVELS.end())};
}

std::shared_ptr<ProgressReading> startReadingProgress(const std::string& documentsDir,
                                                      const DevFlags& flags) {
    return std::make_shared<ProgressReading>(progressReadingPlan(documentsDir, flags));
}

void loadSounds(App& app) {
    auto& audio = app.engine.audio();
    app.audio.buttonClickSfx = audio.loadSoundOnFirstPlay("buttonClick.mp3");
    app.audio.playerExplosionSfx = audio.loadSoundOnFirstPlay("playerExp.mp3");
    app.audio.enemyExplosionSfx = audio.loadSoundOnFirstPlay("enemyExp.mp3");
    app.audio.nonFatalExplosionSfx = audio.loadSoundOnFirstPlay("nonFatalExplosion.mp3");
    app.audio.barrelExplosionSfx = audio.loadSoundOnFirstPlay("playerExp.mp3");
    app.audio.playerFireSfx = audio.loadSoundOnFirstPlay("playerFire.mp3");
    app.audio.enemyFireSfx = audio.loadSoundOnFirstPlay("enemyFire.mp3");
    app.audio.gameMusic = audio.loadStreamOnFirstPlay("music.wav");
}

namespace {

/// Banner ads only on Android; the service settings come from the documents folder.
void readPlatformSettings(App& app) {
    engine::Engine& engine = app.engine;
    app.platformName = engine.platform().name();
    app.SHOW_ADS = app.platformName == "Android";
    app.settings = loadServiceSettings(engine.platform().documentsDirectory(), app.platformName);
}

/// The physics world at 10 px per metre without gravity (the engine always takes several touches).
void startPhysics(App& app) {
    app.engine.physics().setGravity(0, 0);
    app.engine.physics().start();
}

/// The simulator shows a black placeholder where the banner would be; a device asks the ad network.
void showBannerAd(App& app) {
    engine::Engine& engine = app.engine;
    if (engine.platform().environment() == "simulator") {
        auto rect = engine.newRect(&engine.screen(), 320, 48);
        rect->anchorX = 0;
        rect->anchorY = 0;
        rect->x = 80;
        rect->y = 272;
        rect->fill = {0, 0, 0, 255};
        app.adRect = rect;
    } else {
        app.services.ads.init("inneractive", app.settings.INNERACTIVE_APP_ID);
    }
    util::showAd(app);
}

/// The reading of the store begun before start-up when it reads the store start-up opens, now
/// that the game is starting and it may change files; else a reading begun now (the other one is
/// given up untouched).
std::shared_ptr<ProgressReading> storeReadingForTheRun(App& app, std::shared_ptr<ProgressReading> begun) {
    const ProgressReadingPlan plan =
        progressReadingPlan(app.engine.platform().documentsDirectory(), app.flags);
    if (begun && begun->plan() == plan) {
        begun->mayChangeFiles();
        return begun;
    }
    if (begun) begun->giveUp();
    return std::make_shared<ProgressReading>(plan);
}

/// Takes the store and the saved progress as read, puts the progress into the records, and closes
/// the store when the application exits.
void openStoreForTheRun(App& app, ProgressReading& reading) {
    ProgressReading::Read read = reading.take();
    app.store = std::move(read.store);
    if (read.progress) {
        applySavedProgress(app, *read.progress, read.heldLines);
    } else {
        std::fputs(read.heldLines.c_str(), stderr);
    }
    app.engine.addExitListener([&app] { closeProgressStore(app); });
}

void applyDeveloperSwitches(App& app) {
    if (app.flags.FLAG_MEASURE_PERFORMANCE) showPerformanceReadout(app);
    if (app.flags.FLAG_DRAW_HYBRID_MODE) app.engine.physics().drawOutlines = true;
    if (app.flags.FLAG_UNLOCK_ALL_LEVELS) {
        for (int pack = 1; pack <= app.game.numlevelpacks; ++pack)
            app.game.numLevelsUnlocked[pack] = app.game.numlevels[pack];
        app.game.curlevelpack = app.game.numlevelpacks;
        app.game.curlevel = app.game.numlevels[app.game.curlevelpack];
    }
    if (app.flags.FLAG_MUTE_AUDIO) app.engine.audio().setVolume(0);
}

}  // namespace

void startUp(App& app, const StartupOptions& options) {
    const std::shared_ptr<ProgressReading> storeReading = storeReadingForTheRun(app, options.progressReading);
    readPlatformSettings(app);
    // There is no status bar to hide on the desktop.
    app.services.leaderboard.init("openfeint", app.settings.OF_PRODUCT_KEY, app.settings.OF_PRODUCT_SECRET,
                                  app.settings.OF_TITLE, app.settings.OF_APP_ID);
    startPhysics(app);
    createRecords(app);
    const auto levelReading = loadLevelModules(app, options);
    // Scenes live in the engine's scene view; the screen layer above it holds HUD and popups.
    if (options.defineScenes) options.defineScenes(app);
    if (app.SHOW_ADS) showBannerAd(app);
    app.services.analytics.init(app.settings.FLURRY_APP_KEY);
    openStoreForTheRun(app, *storeReading);
    readOptions(app);
    loadSounds(app);
    // The menu sounds only the button click, decoded once the first frame is out; the level's
    // effects are decoded as a level is entered (some 2 MB of samples the menu need not hold).
    app.engine.atEndOfFrame(0, [&app] { app.engine.audio().decodeEffect(app.audio.buttonClickSfx); });
    applyDeveloperSwitches(app);
    app.engine.scenes().gotoScene("menu", engine::SceneEffect::None);
    readLevelsOnceStarted(app, levelReading);
}

}  // namespace app
