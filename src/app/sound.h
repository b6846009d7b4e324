#pragma once
// Sound as the player's switches allow it: effects while game.sfxOn, music while game.musicOn.

#include "engine/audio.h"

namespace app {

struct App;

/// Plays a loaded effect once while game.sfxOn.
void playSfx(App& app, engine::SoundId sound);
/// Starts the music looping while game.musicOn; a start while it plays changes nothing.
void playGameMusic(App& app);
/// Stops the music, whatever the switch says.
void stopGameMusic(App& app);

}  // namespace app
