/*
 * Owns the engine and application context a test runs on. start() defines the scenes in a callback
 * handed to startUp, and frames() and tap() then step the engine by hand.
 */
#include "support/game_fixture.h"

#include "app/startup.h"
#include "play/level_scene.h"
#include "screens/scenes.h"

namespace testing_support {

std::string levelsDir() {
    return std::string(DUNEBOLT_SOURCE_DIR) + "/levels";
}

GameRig::GameRig(app::DevFlags flags, const std::string& documentsDir) {
    // The temporary folder lives as long as the rig, so the engine is gone before the folder is
    // removed.
    if (documentsDir.empty()) {
        ownDir_ = std::make_unique<TempDir>();
        docs_ = ownDir_->str();
    } else {
        docs_ = documentsDir;
    }
    engine_ = std::make_unique<engine::Engine>(headlessConfig(docs_));
    app_ = std::make_unique<app::App>(*engine_, flags);
}

GameRig::~GameRig() {
    engine_->shutdown();
    currentLevel_.reset();  // the session's stopwatch cancels its timer with the engine
    // The context was built on the engine, so it has to go first.
    app_.reset();
    engine_.reset();
}

void GameRig::start(const std::string& levels) {
    app::startUp(*app_, {levels, [this](app::App& a) {
                             screens::defineScenes(a);
                             currentLevel_ = play::defineLevelScene(a);
                         }});
}

void GameRig::frames(int n, bool draw) {
    for (int i = 0; i < n; ++i) engine_->step(draw);
}

void GameRig::tap(float x, float y, int id) {
    // Both phases are queued before the single frame that follows.
    engine_->input().queueTouch(id, engine::TouchPhase::Began, x, y);
    engine_->input().queueTouch(id, engine::TouchPhase::Ended, x, y);
    frames(1);
}

}  // namespace testing_support
