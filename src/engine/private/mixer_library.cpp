/*
 * Fills a table of function pointers by looking up each SDL_mixer function by name in a library
 * opened at run time, and returns the table only if the library object then reports success.
 */
#include "engine/private/mixer_library.h"

#include "engine/private/runtime_library.h"

namespace engine {

namespace {

// The name carries the ABI version, as runtime packages install it; the plain .so name usually
// comes only with development packages.
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

}  // namespace

std::optional<MixerLibrary> openMixerLibrary(std::string& why) {
    RuntimeLibrary library(MIXER_LIBRARY);
    MixerLibrary mix;
    // The compiler cannot check that a member and its name belong together, so each pair must be
    // matched by hand.
    library.find(mix.init, "Mix_Init");
    library.find(mix.quit, "Mix_Quit");
    library.find(mix.openAudio, "Mix_OpenAudio");
    library.find(mix.closeAudio, "Mix_CloseAudio");
    library.find(mix.allocateChannels, "Mix_AllocateChannels");
    library.find(mix.loadWav, "Mix_LoadWAV");
    library.find(mix.loadMusic, "Mix_LoadMUS");
    library.find(mix.freeChunk, "Mix_FreeChunk");
    library.find(mix.freeMusic, "Mix_FreeMusic");
    library.find(mix.playChannel, "Mix_PlayChannel");
    library.find(mix.playMusic, "Mix_PlayMusic");
    library.find(mix.haltChannel, "Mix_HaltChannel");
    library.find(mix.haltMusic, "Mix_HaltMusic");
    library.find(mix.pause, "Mix_Pause");
    library.find(mix.pauseMusic, "Mix_PauseMusic");
    library.find(mix.resume, "Mix_Resume");
    library.find(mix.resumeMusic, "Mix_ResumeMusic");
    library.find(mix.playing, "Mix_Playing");
    library.find(mix.playingMusic, "Mix_PlayingMusic");
    library.find(mix.volume, "Mix_Volume");
    library.find(mix.volumeMusic, "Mix_VolumeMusic");
    library.find(mix.querySpec, "Mix_QuerySpec");
    library.find(mix.registerEffect, "Mix_RegisterEffect");
    // One test after all the lookups covers them together; on failure the partly filled table is
    // discarded.
    if (!library.ok()) {
        why = library.why();
        return std::nullopt;
    }
    return mix;
}

}  // namespace engine
