#pragma once
// A headless engine and a fresh application context with a temporary documents folder: the real
// engine (offscreen SDL, software renderer, dummy audio, Box2D) and the real progress store.

#include <memory>

#include "app/app.h"
#include "play/level_scene.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

/// Folder holding the real level files.
std::string levelsDir();

class GameRig {
  public:
    /// Creates engine and context; `startUp` runs only when asked for with start().
    explicit GameRig(app::DevFlags flags = {}, const std::string& documentsDir = "");
    ~GameRig();

    engine::Engine& engine() { return *engine_; }
    app::App& app() { return *app_; }
    const std::string& docs() const { return docs_; }

    /// Runs the whole start-up, with every scene of the game, reading the level files in `levels`.
    void start(const std::string& levels = levelsDir());
    /// Runs `n` frames without drawing (draw = true renders them).
    void frames(int n, bool draw = false);
    /// Taps (began + ended) at a content point and lets a frame pass.
    void tap(float x, float y, int id = 0);
    /// The level scene's session (see play::CurrentLevel): null before start() and before the first
    /// level.
    play::LevelSession* session() const { return currentLevel_ ? currentLevel_->session.get() : nullptr; }
    /// The level scene's current level, set by start().
    const std::shared_ptr<const play::CurrentLevel>& currentLevel() const { return currentLevel_; }

  private:
    std::unique_ptr<TempDir> ownDir_;
    std::string docs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<app::App> app_;
    std::shared_ptr<const play::CurrentLevel> currentLevel_;
};

}  // namespace testing_support
