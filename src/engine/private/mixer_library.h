#pragma once
// SDL_mixer, opened while the game starts instead of linked: the mixer and the decoder libraries it
// brings (FluidSynth, JACK, GLib, libsndfile and more) take milliseconds to load, which a thread of
// their own spends while the window and the renderer are made.

#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace engine {

/// The SDL_mixer functions the game's audio calls, from the library opened at run time.
struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV) loadWav = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
};

/// Opens SDL_mixer (it stays open for the process) and finds its functions; nothing when the library
/// or one of them is missing, with the reason in `why`. Safe on any thread.
std::optional<MixerLibrary> openMixerLibrary(std::string& why);

}  // namespace engine
