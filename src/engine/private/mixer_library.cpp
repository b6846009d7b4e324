/*
 * Fills a table of function pointers by looking up each name in a library opened at run time. The
 * caller gets either a complete table or nullopt with a reason in `why`.
 */
#include "engine/private/mixer_library.h"

#include <dlfcn.h>

namespace engine {

namespace {

constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

}  // namespace

std::optional<MixerLibrary> openMixerLibrary(std::string& why) {
    // The handle is never closed, since the returned pointers are valid only while the library
    // stays loaded.
    void* library = dlopen(MIXER_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, which must not be assigned to a std::string.
        const char* error = dlerror();
        why = error ? error : MIXER_LIBRARY;
        return std::nullopt;
    }
    MixerLibrary mix;
    bool complete = true;
    // The cast takes its type from the field passed in. Lookups go on after a failure, but `why`
    // keeps the first missing name.
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && complete) {
            why = std::string(MIXER_LIBRARY) + " has no " + name;
            complete = false;
        }
    };
    find(mix.init, "Mix_Init");
    find(mix.quit, "Mix_Quit");
    find(mix.openAudio, "Mix_OpenAudio");
    find(mix.closeAudio, "Mix_CloseAudio");
    find(mix.allocateChannels, "Mix_AllocateChannels");
    find(mix.loadWav, "Mix_LoadWAV");
    find(mix.loadMusic, "Mix_LoadMUS");
    find(mix.freeChunk, "Mix_FreeChunk");
    find(mix.freeMusic, "Mix_FreeMusic");
    find(mix.playChannel, "Mix_PlayChannel");
    find(mix.playMusic, "Mix_PlayMusic");
    find(mix.haltChannel, "Mix_HaltChannel");
    find(mix.haltMusic, "Mix_HaltMusic");
    find(mix.pause, "Mix_Pause");
    find(mix.pauseMusic, "Mix_PauseMusic");
    find(mix.resume, "Mix_Resume");
    find(mix.resumeMusic, "Mix_ResumeMusic");
    find(mix.playing, "Mix_Playing");
    find(mix.playingMusic, "Mix_PlayingMusic");
    find(mix.volume, "Mix_Volume");
    find(mix.volumeMusic, "Mix_VolumeMusic");
    if (!complete) return std::nullopt;
    return mix;
}

}  // namespace engine
