#pragma once
// The level scene "levelLoad": builds the level of game.curlevelpack / game.curlevel with its HUD,
// intro banner, keys, tips, hit flash, letterbox bars, camera and stopwatch, and connects the hooks
// by which the combat code reports a hit, a completion and a failure.

#include <memory>

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace play {

struct LevelSession;

/// Builds the current level and returns the scene's group, which holds the world group `localGroup`
/// (the camera moves that group inside it, the scene change moves the scene's group). The session
/// keeps everything the level put outside the group; its cleanup runs on every way out. A level that
/// cannot be loaded prints one console line and goes back to the menu.
engine::GroupPtr newLevelScene(app::App& app, std::shared_ptr<LevelSession>& session);

/// Registers "levelLoad" with the engine's scene manager. Each entry builds a fresh session; a
/// session still running (a scene change the level did not ask for) is cleaned up first. `app` must
/// outlive the scene manager's use of the scene.
void defineLevelScene(app::App& app);

}  // namespace play
