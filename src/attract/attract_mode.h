#pragma once
// The title screen's attract mode: after 30 s with no input on the main menu, the automatic player
// plays one of the player's unlocked levels (another one each time) under a small "Demo" banner,
// with the music and effects at half volume. Any key, pad button, click, touch, pointer move, stick
// push, pad plugged in or window event ends it at once: the menu comes back as it was, and the
// input that woke it reaches nothing (nor does the rest of its press), and a key player's outline is
// on the button it was on. The demo's own end (won,
// lost, or its time up) comes back to the menu too, whose idle wait then starts again.
//
// Nothing of a demo lasts: while it plays nothing is saved, logged or submitted (app.playingDemo),
// and the records it played in (game, level, levelScore, scores) are put back as they were when it
// began. The demo's touches are marked as the game's own, so a recording leaves them out (its
// replay plays the demo again by itself).

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/records.h"
#include "engine/input.h"
#include "engine/scene_manager.h"

namespace app {
struct App;
}
namespace bot {
class Autoplayer;
}
namespace play {
struct CurrentLevel;
struct LevelSession;
}  // namespace play

namespace attract {

/// How long the menu waits with no input before a demo starts, milliseconds.
inline constexpr double ATTRACT_IDLE_MS = 30000;
/// The banner's text and the name of its group on the screen layer.
inline constexpr const char* DEMO_BANNER_TEXT = "Demo";
inline constexpr const char* DEMO_BANNER_NAME = "demoBanner";
/// The share of the set music and effects volumes a demo plays at.
inline constexpr float DEMO_VOLUME_SHARE = 0.5f;
/// How long a demo's completion or failure popup stays before the menu comes back, milliseconds.
inline constexpr double DEMO_POPUP_MS = 2000;
/// A demo ends after this many times its level's target time (the automatic player is stuck).
inline constexpr double DEMO_TARGET_TIMES = 4;
/// A pad stick or trigger pushed this far (of 1) is a person; less may be a stick's drift.
inline constexpr float ATTRACT_STICK_WAKE = 0.3f;

struct DemoLevel {
    int pack = 0;
    int level = 0;
    bool operator==(const DemoLevel&) const = default;
};

/// The levels a demo may play: every unlocked level of every pack, in pack and level order.
std::vector<DemoLevel> unlockedLevels(const app::GameRecord& game);
/// The level the next demo plays: the unlocked level after `last` (none yet: after the current
/// level) in that order, round to the first; so every demo differs from the one before while two
/// or more are unlocked. None when no level is unlocked.
std::optional<DemoLevel> nextDemoLevel(const app::GameRecord& game, std::optional<DemoLevel> last);

/// Watches the menu and plays the demos. One per run, made after start-up; `app` and `level` (the
/// level scene's) must outlive it. While it lives it is the input's gate; a demo still playing when
/// it goes is left as it is (the run is ending).
class AttractMode {
  public:
    AttractMode(app::App& app, const play::CurrentLevel& level);
    ~AttractMode();
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    /// Before each frame's input phase: the automatic player's touches while a demo plays.
    void beforeFrame(long frame);
    /// After each frame: starts a demo once the menu has been idle long enough, ends one whose
    /// level has ended.
    void afterFrame(long frame);

    bool demoRunning() const { return running_; }
    int demosStarted() const { return demosStarted_; }
    /// The level of the demo playing or played last.
    std::optional<DemoLevel> lastDemo() const { return lastDemo_; }

  private:
    /// The records a demo plays in, as they were before it.
    struct HeldRecords {
        app::GameRecord game;
        app::LevelRecord level;
        app::LevelScoreRecord levelScore;
        app::Scores scores;
        bool fullScreen = false;
    };

    bool onQueued(const engine::Input::Queued& q);
    bool swallowsRestOfPress(const engine::Input::Queued& q);
    void holdRestOfPress(const engine::Input::Queued& q);
    bool menuWaits() const;
    void startDemo();
    void endDemo(engine::SceneEffect effect);

    app::App& app_;
    const play::CurrentLevel& level_;
    double idleSinceMs_ = 0;
    bool focused_ = true;
    bool minimized_ = false;
    bool running_ = false;
    int demosStarted_ = 0;
    std::optional<DemoLevel> lastDemo_;
    std::optional<HeldRecords> held_;
    std::unique_ptr<bot::Autoplayer> player_;
    std::weak_ptr<play::LevelSession> session_;
    engine::DisplayPtr banner_;
    std::optional<engine::Point> keyFocusAt_;  // the centre of the menu's outlined button
    long demoFrames_ = 0;
    double endAtMs_ = -1;  // the demo's popup is up: the menu comes back then
    // The presses that woke a demo, whose rest (key up, touch moves and end) reaches nothing.
    std::set<std::string> heldKeys_;
    std::set<std::pair<int, std::string>> heldPadButtons_;
    std::set<int> heldTouches_;  // touch ids; the mouse as -1
};

}  // namespace attract
