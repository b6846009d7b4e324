#pragma once
// Changes of scene that pass through the loading screen: the game enters every level from the menus
// this way, so the player sees one second of loading screen before the level slides in.

#include <string>

#include "engine/engine.h"

namespace screens::preloader {

/// How long the loading screen stands before the target scene is asked for, milliseconds. Its own
/// slide in is part of this time.
inline constexpr double LOADING_SCREEN_MS = 1000;

/// Takes every key from the moment the loading screen is asked for until the next scene has come in,
/// so no key can end the game or leave half way. Once per run, before any other key listener.
void ignoreKeysWhileLoading(engine::Engine& engine);

/// Changes to "sceneLoad" with `effect` now, and to `target` with the same effect LOADING_SCREEN_MS
/// later (a one-shot timer that is never cancelled). The caller has removed what it put outside its
/// own group, and its listeners, before calling.
void changeScene(engine::Engine& engine, const std::string& target, engine::SceneEffect effect);

}  // namespace screens::preloader
