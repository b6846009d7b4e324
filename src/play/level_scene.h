#pragma once
// The level scene "levelLoad": builds the level of game.curlevelpack / game.curlevel with its HUD,
// intro banner, keys, tips, hit flash, letterbox bars, camera and stopwatch, and connects the hooks
// by which the combat code reports a hit, a completion and a failure.

#include <memory>

#include "engine/display_object.h"
#include "play/level_phase.h"

namespace app {
struct App;
}

namespace play {

struct LevelSession;

/// Readies the shared records for a level about to be built: no level listeners or timers recorded,
/// the level neither ended, paused nor delaying its failure, the camera offset at (0, 0), fresh level
/// records with NUM_LIVES lives, a fresh score, and the physics world running whatever the way out of
/// the last level left it in. The level scene runs it on every entry; whatever builds a level without
/// the scene (test rigs, tools) runs the same.
void resetLevelState(app::App& app, LevelPhase& phase);

/// Builds the current level and returns the scene's group, which holds the world group `localGroup`
/// (the camera moves that group inside it, the scene change moves the scene's group). The session
/// keeps everything the level put outside the group; its cleanup runs on every way out. A level that
/// cannot be loaded prints one console line and goes back to the menu.
engine::GroupPtr newLevelScene(app::App& app, std::shared_ptr<LevelSession>& session);

/// The level scene's session, shared by the scene's entries and by whoever watches the running level
/// (the automatic player, tests, tools): null before the first level; once a level is left, its
/// cleaned-up session until the next level starts.
struct CurrentLevel {
    std::shared_ptr<LevelSession> session;
};

/// Registers "levelLoad" with the engine's scene manager. Each entry builds a fresh session; a
/// session still running (a scene change the level did not ask for) is cleaned up first. `app` must
/// outlive the scene manager's use of the scene. Returns the scene's current level, which must not
/// outlive the engine (the session's stopwatch cancels its timer with it).
std::shared_ptr<const CurrentLevel> defineLevelScene(app::App& app);

}  // namespace play
