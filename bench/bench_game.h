#pragma once
// The whole game started in-process, headless on the real engine, for the benchmarks: every scene
// (menus and the level scene), a fresh documents folder removed at the end, and the ways in that a
// player takes (taps on the menu, a level entered through Start).

#include <memory>
#include <string>

#include "app/app.h"
#include "play/level_scene.h"

namespace bench {

/// A fresh, empty folder under the system's temporary folder, named after `tag` and the process.
std::string freshDocs(const std::string& tag);

class BenchGame {
  public:
    /// Starts the game (the whole start-up) in a headless screen of `width` × `height` pixels, with
    /// the build's assets, and runs its first frame (the first worstFrameMs()); the menu is then shown.
    /// `docs` is the documents folder to use and keep; empty: a fresh one, removed at the end.
    explicit BenchGame(int width, int height, app::DevFlags flags = {}, const std::string& docs = "");
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    engine::Engine& engine() { return *engine_; }
    app::App& app() { return *app_; }
    /// The level scene's session: null before the first level.
    play::LevelSession* session() const { return currentLevel_->session.get(); }

    /// Runs `n` frames, drawn or not.
    void frames(int n, bool draw);
    /// A touch that begins and ends at a content point within the next frame (not run here).
    void queueTap(float x, float y, int id = 0);
    /// Makes pack `pack`, level `level` the player's current, unlocked level, taps Start on the menu
    /// and runs (drawn or not) until the level has slid in. False when the level scene was not reached.
    bool enterFromMenu(int pack, int level, bool draw);
    /// Wins the running level as play does (every enemy destroyed by the combat code, the door
    /// sequence over, the tank driven out through the opening) and runs until the completion popup
    /// has settled. False when the "Level Completed!" popup did not come.
    bool winLevel(bool draw);
    /// The slowest frame run through frames() or winLevel() since the last reset, in milliseconds.
    double worstFrameMs() const { return worstFrameMs_; }
    void resetWorstFrame() { worstFrameMs_ = 0; }

  private:
    void step(bool draw);
    double worstFrameMs_ = 0;
    bool ownsDocs_;
    std::string docs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<app::App> app_;
    std::shared_ptr<const play::CurrentLevel> currentLevel_;
};

/// Saves in the store of documents folder `docs` that pack `pack`, level `level` is the player's
/// current, unlocked level, so the menu's Start button enters it.
void seedCurrentLevel(const std::string& docs, int pack, int level);

}  // namespace bench
