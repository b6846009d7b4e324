#include "engine/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>
#include <optional>
#include <string_view>

#include "engine/private/mixer_library.h"

namespace engine {

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int CHUNK_SAMPLES = 1024;
// The dummy driver (headless runs) plays nothing and sleeps a buffer at a time; closing waits for
// that sleep to end, so its buffers are short: a run ends in milliseconds instead of some 60.
constexpr int DUMMY_CHUNK_SAMPLES = 128;

// A failed load still gets an entry (so its plays can be recorded by file name); its id is negative.
SoundId failedId(std::size_t index) {
    return -static_cast<SoundId>(index) - 1;
}

}  // namespace

struct Audio::Impl {
    struct Sound {
        std::string file;
        bool stream = false;
        bool ok = false;
        std::string pendingPath;  ///< an effect found but not decoded yet (decoded on its first play)
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };

    /// The mixer library as its thread opened it, and why not when it could not.
    struct Opened {
        std::optional<MixerLibrary> mix;
        std::string why;
    };

    /// A play asked for while held, sounded when the device opens.
    struct QueuedPlay {
        SoundId sound;
        int loops;
        std::size_t record;  ///< its entry in `played`; past the end once the record was cleared
    };

    Impl(const AssetLocator& a, bool hold)
        : assets(a),
          holding(hold),
          opening(std::async(std::launch::async, [wanted = go.get_future()]() mutable {
              Opened opened;
              if (wanted.get()) opened.mix = openMixerLibrary(opened.why);
              return opened;
          })) {
        if (!hold) beginLoading();
    }

    /// Lets the library's thread load it (once).
    void beginLoading() {
        if (loadingBegun) return;
        loadingBegun = true;
        go.set_value(true);
    }

    std::promise<bool> go;  ///< whether the library's thread is to load it: set once
    bool loadingBegun = false;
    AssetLocator assets;
    bool holding;
    std::vector<QueuedPlay> queued;
    std::vector<PlayRecord> played;
    bool paused = false;
    std::future<Opened> opening;
    MixerLibrary mix;
    std::deque<Sound> sounds;  // kept in place: play records view their file names
    bool subsystem = false;
    bool device = false;
    float volume = 1;
    float musicVolume = 1;    // the player's music volume, under the master volume
    float effectsVolume = 1;  // and the effects'

    /// Keeps a play in the record, dropping the oldest half at the limit (never while plays wait for the
    /// device: they point at their entries).
    void record(PlayRecord entry) {
        if (played.size() >= PLAY_RECORD_LIMIT && queued.empty())
            played.erase(played.begin(), played.begin() + PLAY_RECORD_LIMIT / 2);
        played.push_back(std::move(entry));
    }

    /// Opens the device once the library is open (on the first call that needs either, on this
    /// thread), then sounds the plays that were held until then.
    void start() {
        if (!opening.valid()) return;
        beginLoading();
        holding = false;
        openDevice();
        for (const QueuedPlay& q : queued) {
            const int channel = sound(*find(q.sound), q.loops);
            if (q.record < played.size()) played[q.record].channel = channel;
        }
        queued.clear();
    }

    void openDevice() {
        Opened opened = opening.get();
        if (!opened.mix) {
            std::fprintf(stderr, "WARNING: No sound device (%s); the game plays silently\n",
                         opened.why.c_str());
            return;
        }
        mix = *opened.mix;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "WARNING: No sound device (%s); the game plays silently\n", SDL_GetError());
            return;
        }
        subsystem = true;
        // Effects are MP3; WAV needs no decoder library. A missing MP3 decoder shows up as a per-file line.
        mix.init(MIX_INIT_MP3);
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool dummy = driver && std::string_view(driver) == "dummy";
        if (mix.openAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS,
                          dummy ? DUMMY_CHUNK_SAMPLES : CHUNK_SAMPLES) != 0) {
            std::fprintf(stderr, "WARNING: No sound device (%s); the game plays silently\n", Mix_GetError());
            return;
        }
        device = true;
        mix.allocateChannels(EFFECT_CHANNELS);
        applyVolume();
        if (paused) {
            mix.pause(-1);
            mix.pauseMusic();
        }
    }

    Sound* find(SoundId id) {
        const std::size_t index =
            id >= 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-(id + 1));
        return index < sounds.size() ? &sounds[index] : nullptr;
    }

    SoundId load(const std::string& file, bool stream, bool deferDecoding = false) {
        // Put off decoding needs no device: only the file is looked up now.
        if (!deferDecoding) start();
        if (deferDecoding)
            for (std::size_t i = 0; i < sounds.size(); ++i)
                if (sounds[i].file == file && sounds[i].stream == stream && sounds[i].ok)
                    return static_cast<SoundId>(i);
        Sound s;
        s.file = file;
        s.stream = stream;
        const auto path = assets.find(file);
        if (!path) {
            std::fprintf(stderr, "WARNING: Sound \"%s\" not found\n", file.c_str());
        } else if (deferDecoding) {
            s.pendingPath = *path;
            s.ok = true;
        } else if (!device) {
            // The mixer cannot decode without an open device; the file exists, so plays are recorded.
            s.ok = true;
        } else if (stream) {
            s.music = mix.loadMusic(path->c_str());
            s.ok = s.music != nullptr;
        } else {
            s.chunk = mix.loadWav(path->c_str());
            s.ok = s.chunk != nullptr;
        }
        if (path && !s.ok)
            std::fprintf(stderr, "WARNING: Sound \"%s\" cannot be read: %s\n", file.c_str(), Mix_GetError());
        sounds.push_back(s);
        const std::size_t index = sounds.size() - 1;
        return s.ok ? static_cast<SoundId>(index) : failedId(index);
    }

    // Decodes a sound whose decoding was put off; a broken file gives its one line now and stays
    // silent. Without a device there is nothing to decode with, and the sound stays silent unread.
    void decodePending(Sound& s) {
        if (s.pendingPath.empty() || !device) {
            s.pendingPath.clear();
            return;
        }
        if (s.stream)
            s.music = mix.loadMusic(s.pendingPath.c_str());
        else
            s.chunk = mix.loadWav(s.pendingPath.c_str());
        if (!s.chunk && !s.music)
            std::fprintf(stderr, "WARNING: Sound \"%s\" cannot be read: %s\n", s.file.c_str(),
                         Mix_GetError());
        s.pendingPath.clear();
    }

    // Sounds a loaded sound now: the channel it plays on, or -1.
    int sound(Sound& s, int loops) {
        decodePending(s);
        int channel = -1;
        if (s.music) {
            // SDL_mixer counts plays for music (0 and 1 both mean once) but repeats for effects.
            if (mix.playMusic(s.music, loops <= 0 ? loops : loops + 1) == 0) channel = MUSIC_CHANNEL;
        } else if (s.chunk) {
            channel = mix.playChannel(-1, s.chunk, loops);
        }
        // Asked for while paused: it waits with the rest until the pause ends.
        if (paused && channel == MUSIC_CHANNEL) mix.pauseMusic();
        if (paused && channel >= 0 && channel < EFFECT_CHANNELS) mix.pause(channel);
        return channel;
    }

    void applyVolume() const {
        if (!device) return;
        auto level = [this](float part) {
            return static_cast<int>(std::lround(volume * part * MIX_MAX_VOLUME));
        };
        mix.volume(-1, level(effectsVolume));
        mix.volumeMusic(level(musicVolume));
    }
};

Audio::Audio(const AssetLocator& assets, bool holdPlaysUntilOpen)
    : impl_(std::make_unique<Impl>(assets, holdPlaysUntilOpen)) {}

Audio::~Audio() {
    // Never needed: the library's thread loads nothing it was not asked to, or is waited for, and
    // there is no device to close.
    if (impl_->opening.valid()) {
        if (!impl_->loadingBegun) {
            impl_->loadingBegun = true;
            impl_->go.set_value(false);
        }
        impl_->opening.wait();
        return;
    }
    const MixerLibrary& mix = impl_->mix;
    if (impl_->device) {
        mix.haltChannel(-1);
        mix.haltMusic();
    }
    for (auto& s : impl_->sounds) {
        if (s.chunk) mix.freeChunk(s.chunk);
        if (s.music) mix.freeMusic(s.music);
    }
    if (impl_->device) mix.closeAudio();
    if (impl_->subsystem) {
        mix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

SoundId Audio::loadSound(const std::string& file) {
    return impl_->load(file, false);
}

SoundId Audio::loadSoundOnFirstPlay(const std::string& file) {
    return impl_->load(file, false, true);
}

SoundId Audio::loadStream(const std::string& file) {
    return impl_->load(file, true);
}

SoundId Audio::loadStreamOnFirstPlay(const std::string& file) {
    return impl_->load(file, true, true);
}

void Audio::open() {
    impl_->start();
}

void Audio::loadInBackground() {
    impl_->beginLoading();
}

bool Audio::openIfLoaded() {
    Impl& im = *impl_;
    if (im.opening.valid() &&
        (!im.loadingBegun || im.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return false;
    im.start();
    return true;
}

int Audio::play(SoundId sound, int loops) {
    Impl::Sound* s = impl_->find(sound);
    if (!s) return -1;
    if (loops < -1) loops = -1;
    std::vector<PlayRecord>& played = impl_->played;
    if (impl_->holding && s->ok) {
        impl_->record({s->file, nowMs_, -1, loops});
        impl_->queued.push_back({sound, loops, played.size() - 1});
        return s->stream ? MUSIC_CHANNEL : -1;
    }
    impl_->start();
    const int channel = impl_->sound(*s, loops);
    impl_->record({s->file, nowMs_, channel, loops});
    return channel;
}

void Audio::stop(int channel) {
    impl_->start();
    if (!impl_->device) return;
    if (channel == MUSIC_CHANNEL) {
        impl_->mix.haltMusic();
    } else if (channel >= 0 && channel < EFFECT_CHANNELS) {
        impl_->mix.haltChannel(channel);
    }
}

void Audio::stopAll() {
    impl_->start();
    if (!impl_->device) return;
    impl_->mix.haltChannel(-1);
    impl_->mix.haltMusic();
}

bool Audio::isPlaying(int channel) const {
    impl_->start();
    if (!impl_->device) return false;
    if (channel == MUSIC_CHANNEL) return impl_->mix.playingMusic() != 0;
    if (channel >= 0 && channel < EFFECT_CHANNELS) return impl_->mix.playing(channel) != 0;
    return false;
}

void Audio::setVolume(float volume) {
    if (!impl_->holding) impl_->start();
    impl_->volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    impl_->applyVolume();
}

float Audio::volume() const {
    return impl_->volume;
}

namespace {
float clampedVolume(float v) {
    return std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
}
}  // namespace

void Audio::setMusicVolume(float volume) {
    if (!impl_->holding) impl_->start();
    impl_->musicVolume = clampedVolume(volume);
    impl_->applyVolume();
}

void Audio::setEffectsVolume(float volume) {
    if (!impl_->holding) impl_->start();
    impl_->effectsVolume = clampedVolume(volume);
    impl_->applyVolume();
}

int Audio::mixerMusicVolume() const {
    return impl_->device ? impl_->mix.volumeMusic(-1) : -1;
}

int Audio::mixerEffectsVolume() const {
    return impl_->device ? impl_->mix.volume(0, -1) : -1;
}

void Audio::setPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    // Held, the device opens later and starts out paused.
    if (!impl_->holding) impl_->start();
    if (!impl_->device) return;
    if (paused) {
        impl_->mix.pause(-1);
        impl_->mix.pauseMusic();
    } else {
        impl_->mix.resume(-1);
        impl_->mix.resumeMusic();
    }
}

bool Audio::hasDevice() const {
    impl_->start();
    return impl_->device;
}

bool Audio::isPaused() const {
    return impl_->paused;
}

const std::vector<PlayRecord>& Audio::played() const {
    return impl_->played;
}

void Audio::clearPlayed() {
    impl_->played.clear();
}

}  // namespace engine
