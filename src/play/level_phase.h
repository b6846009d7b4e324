#pragma once
// A level's phase: where it stands between its start and the way out, with the transitions between
// phases and what each phase allows. The shared flags game.paused, game.ended and
// game.delayingLevelFailed, which the handlers of every layer test, are written here only: each
// transition writes them together with the physics world's and the stopwatch's state. The world
// and combat code ask for their transitions through the hooks connectPhase fills in.

namespace app {
struct App;
}
namespace combat {
struct LevelCombat;
}
namespace world {
struct LevelWorld;
}

namespace play {

enum class LevelPhase {
    Running,         ///< play goes on
    Paused,          ///< the pause popup (or Options opened from it) holds the level
    DoorSequence,    ///< the door's pans and slides, play halted
    FailurePending,  ///< the player's tank is destroyed and its explosion still plays
    Failed,          ///< "Level Failed" is up
    Completed,       ///< scored, the completion popup is up
    Left,            ///< left for the menu or a retry by a popup row or the back key
};

/// The pause button, the menu key and a focus loss pause only a running level.
bool mayPause(LevelPhase phase);
/// The player's controls and the enemies' timers act only while the level runs.
bool tanksMove(LevelPhase phase);
/// The stopwatch counts while the level runs and while the player's explosion plays.
bool stopwatchRuns(LevelPhase phase);

/// The level start: game.ended, game.paused and game.delayingLevelFailed cleared, the level running.
void startPhase(app::App& app, LevelPhase& phase);

/// Running → Paused: the physics world, game.paused and the stopwatch pause.
void pauseLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase);
/// Paused → Running ("Resume"): the stopwatch resumes; the popup row's end resumes the rest.
void resumeLevel(world::LevelWorld& world);
/// What every popup row does after its own action: the physics world resumes and game.paused clears,
/// on whatever level now runs. A paused level runs again; an ended one stays ended.
void endPopupRow(app::App& app, LevelPhase& phase);

/// Running → DoorSequence: the physics world, game.paused and the stopwatch pause. A level that has
/// already ended is held the same way and keeps its phase.
void beginDoorSequence(app::App& app, world::LevelWorld& world, LevelPhase& phase);
/// DoorSequence → Running: the physics world, game.paused and the stopwatch resume.
void endDoorSequence(app::App& app, world::LevelWorld& world, LevelPhase& phase);

/// → FailurePending: the player's tank is destroyed; game.ended, game.paused and
/// game.delayingLevelFailed are set together, while physics and the stopwatch run on.
void beginFailurePending(app::App& app, LevelPhase& phase);
/// → Failed: the physics world pauses, game.paused and game.ended are set, the stopwatch stops.
void failLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase);
/// → Completed: the same as failLevel.
void completeLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase);
/// → Left: game.ended is set and the stopwatch stops, before the level is cleaned up and left.
void leaveLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase);

/// Fills the world's and the combat code's phase requests (the door sequence's begin and end, the
/// player's destruction) with the transitions above on `phase`. The three must outlive the level's
/// callbacks, as the level's session does.
void connectPhase(app::App& app, world::LevelWorld& world, combat::LevelCombat& combat, LevelPhase& phase);

}  // namespace play
