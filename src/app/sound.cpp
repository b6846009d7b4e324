/*
 * Plays effects and music through the engine's audio as the player's switches allow, remembering
 * the music's channel so that a later start can test it and a stop can find it.
 */
#include "app/sound.h"

#include "app/app.h"

namespace app {

void playSfx(App& app, engine::SoundId sound) {
    if (app.game.sfxOn) app.engine.audio().play(sound, 0);
}

void playGameMusic(App& app) {
    if (!app.game.musicOn) return;
    auto& audio = app.engine.audio();
    // Already playing: leave it, so it neither restarts nor doubles.
    if (app.audio.gameMusicChannel && audio.isPlaying(*app.audio.gameMusicChannel)) return;
    const int channel = audio.play(app.audio.gameMusic, -1);
    // A negative result is not remembered as a channel.
    if (channel >= 0) app.audio.gameMusicChannel = channel;
}

void stopGameMusic(App& app) {
    if (app.audio.gameMusicChannel) app.engine.audio().stop(*app.audio.gameMusicChannel);
}

}  // namespace app
