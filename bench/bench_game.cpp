/*
 * Starts the game headless and plays it from code through the engine's own frames and touch queue.
 * The constructor builds the engine, then the app on it, and lets the start-up define the scenes;
 * enterFromMenu() taps its way into a level, and winLevel() then needs the session this created.
 * Frames run by this class pass through step(), which keeps the slowest time.
 */
#include "bench_game.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/config.h"
#include "app/progress.h"
#include "app/startup.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "play/level_session.h"
#include "screens/popup_menu.h"
#include "screens/preloader.h"
#include "screens/scenes.h"

namespace bench {

namespace {

// Content point of the menu's Start button, which has to match the menu's layout for
// enterFromMenu() to work.
constexpr float START_BUTTON_X = 240;
constexpr float START_BUTTON_Y = 155;
// The loading screen, the level's slide in and some slack.
constexpr int ENTER_LEVEL_FRAMES = 60;
// The door's opening sequence and the completion popup's own entrance.
constexpr int SETTLE_FRAMES = 600;

engine::EngineConfig config(const std::string& docs, int width, int height) {
    engine::EngineConfig c;
    c.headless = true;
    c.drawHeadlessFrames = true;  // as the game's drawn headless runs: images decode ahead
    c.windowWidth = width;
    c.windowHeight = height;
    c.assetDirs = {DUNEBOLT_BENCH_ASSET_DIR};
    c.platform.documentsDir = docs;
    c.platform.openLinks = false;
    return c;
}

// The first text of a group, depth first (a popup's title), or "".
std::string firstText(const engine::Group& group) {
    for (const auto& child : group.children()) {
        // An empty text ends the search of its own group, but the caller one level up takes "" as
        // nothing found and tries its next child.
        if (auto text = std::dynamic_pointer_cast<engine::Text>(child)) return text->text();
        if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) {
            if (std::string found = firstText(*inner); !found.empty()) return found;
        }
    }
    return "";
}

}  // namespace

std::string freshDocs(const std::string& tag) {
    static int serial = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("dunebolt-bench-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // The process id and serial keep live folders apart; one left by an earlier process with the
    // same id is cleared here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The initializers rely on the order in which the header declares the members: docs_ reads
// ownsDocs_, the engine's configuration reads docs_, and the app is built on the engine.
BenchGame::BenchGame(int width, int height, app::DevFlags flags, const std::string& docs)
    : ownsDocs_(docs.empty()),
      docs_(ownsDocs_ ? freshDocs("game") : docs),
      engine_(std::make_unique<engine::Engine>(config(docs_, width, height))),
      app_(std::make_unique<app::App>(*engine_, flags)) {
    // The scene callback also keeps the level scene's handle, which session() dereferences without
    // a check.
    app::startUp(*app_, {std::string(DUNEBOLT_SOURCE_DIR) + "/levels", [this](app::App& a) {
                             screens::defineScenes(a);
                             currentLevel_ = play::defineLevelScene(a);
                         }});
    step(true);
}

BenchGame::~BenchGame() {
    // Shutdown comes while the app still exists, and the app goes before the engine it was built
    // on. The folder is removed last, once nothing here uses it.
    engine_->shutdown();
    currentLevel_.reset();  // the session's stopwatch cancels its timer with the engine
    app_.reset();
    engine_.reset();
    if (ownsDocs_) std::filesystem::remove_all(docs_);
}

void BenchGame::frames(int n, bool draw) {
    for (int i = 0; i < n; ++i) step(draw);
}

// The loading frames of enterFromMenu() count towards the worst time as well, so call
// resetWorstFrame() after entering to judge play alone.
void BenchGame::step(bool draw) {
    const auto started = std::chrono::steady_clock::now();
    engine_->step(draw);
    worstFrameMs_ = std::max(
        worstFrameMs_,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
}

void BenchGame::queueTap(float x, float y, int id) {
    engine_->input().queueTouch(id, engine::TouchPhase::Began, x, y);
    engine_->input().queueTouch(id, engine::TouchPhase::Ended, x, y);
}

bool BenchGame::enterFromMenu(int pack, int level, bool draw) {
    app::App& a = *app_;
    a.game.curlevelpack = pack;
    a.game.curlevel = level;
    // Only ever raises the unlocked level: with 5 open, asking for level 3 leaves 5.
    if (a.game.numLevelsUnlocked[pack] < level) a.game.numLevelsUnlocked[pack] = level;
    queueTap(START_BUTTON_X, START_BUTTON_Y);
    const int loadingFrames = static_cast<int>(screens::preloader::LOADING_SCREEN_MS / engine::FRAME_MS);
    frames(loadingFrames + ENTER_LEVEL_FRAMES, draw);
    // Being the current scene is not enough: a level still sliding in gives false.
    return engine_->scenes().currentScene() == screens::SCENE_LEVEL && !engine_->scenes().isChanging();
}

bool BenchGame::winLevel(bool draw) {
    app::App& a = *app_;
    play::LevelSession* s = session();
    if (!s) return false;
    for (const auto& enemy : s->combat.enemies) {
        if (enemy->destroyed) continue;
        if (auto group = enemy->dispGroup.lock()) combat::destroyTank(a, s->combat, *enemy, *group);
    }
    // Stops as soon as the game is no longer paused, and goes on after 600 frames even if it still
    // is.
    for (int i = 0; i < SETTLE_FRAMES && a.game.paused; ++i) step(draw);
    const auto& tank = s->combat.player;
    const auto top = s->world.door.top, bottom = s->world.door.bottom;
    if (!tank || !top || !bottom) return false;
    const world::LevelPlan& arena = s->world.plan;
    const engine::Point out = world::pointBeyondDoor(s->world.door, arena.levelWidth, arena.levelHeight);
    // The tank is placed outside directly, not driven; the frames that follow let the game notice
    // it and bring up the popup.
    tank->x = out.x;
    tank->y = out.y;
    frames(SETTLE_FRAMES / 4, draw);
    auto popup = screens::shownPopup(a);
    return popup && firstText(*popup) == "Level Completed!";
}

// `docs` must not be empty, or BenchGame would use a folder of its own and delete it, saved fields
// included, on return.
void seedCurrentLevel(const std::string& docs, int pack, int level) {
    BenchGame game(480, 320, {}, docs);
    app::saveDbField(game.app(), app::DB_CUR_LEVEL_PACK_KEY, pack);
    app::saveDbField(game.app(), app::DB_CUR_LEVEL_KEY, level);
    // The start makes the highest open level current when the saved one lies beyond it.
    if (game.app().game.numLevelsUnlocked[pack] < level)
        app::saveDbField(game.app(), app::getNumLevelsUnlockedDbKey(pack), level);
}

}  // namespace bench
