#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string_view>

#include "engine/private/mixed_output.h"

namespace engine {

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int CHUNK_SAMPLES = 1024;
// The dummy driver (headless runs) plays nothing and sleeps a buffer's length at a time, in whole
// milliseconds; closing waits for that sleep and then two more, so its buffers are as short as still
// sleep at all (1 ms): a run ends some 3 ms sooner than with 128 samples.
constexpr int DUMMY_CHUNK_SAMPLES = 64;
// A capture run's frame waits at most this long for the device to catch up with it.
constexpr int CAPTURE_WAIT_MS = 2000;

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
        bool chunkKept = false;  ///< `chunk` belongs to the decoded effects' store
        Mix_Music* music = nullptr;
    };

    /// A play asked for while held, sounded when the device opens.
    struct QueuedPlay {
        SoundId sound;
        int loops;
        std::size_t record;  ///< its entry in `played`; past the end once the record was cleared
    };

    Impl(const AssetLocator& a, bool hold, std::shared_ptr<DecodedEffects> kept, bool wanted)
        : assets(a), holding(hold), decoded(std::move(kept)), deviceWanted(wanted) {}

    AssetLocator assets;
    bool holding;
    std::shared_ptr<DecodedEffects> decoded;  ///< effects kept from game to game; null: none
    bool deviceWanted;                        ///< false: the run sounds nothing and opens no device
    std::vector<QueuedPlay> queued;
    std::vector<PlayRecord> played;
    bool paused = false;
    bool started = false;      // the device was asked for (it may have failed to open)
    std::deque<Sound> sounds;  // kept in place: play records view their file names
    bool subsystem = false;
    bool device = false;
    float volume = 1;
    std::unique_ptr<MixedOutput> output;  ///< the mixed output's last stage, while the device is open
    bool followsOutput = false;  ///< a capture (SDL's disk driver): the frames keep pace with the sound
    std::optional<double> followedFromMs;
    float musicVolume = 1;    // the player's music volume, under the master volume
    float effectsVolume = 1;  // and the effects'

    /// Keeps a play in the record, dropping the oldest half at the limit (never while plays wait for the
    /// device: they point at their entries).
    void record(PlayRecord entry) {
        if (played.size() >= PLAY_RECORD_LIMIT && queued.empty())
            played.erase(played.begin(), played.begin() + PLAY_RECORD_LIMIT / 2);
        played.push_back(std::move(entry));
    }

    /// Opens the device on the first call that needs it, then sounds the plays that were held until then.
    void start() {
        if (started) return;
        started = true;
        holding = false;
        if (deviceWanted) openDevice();
        for (const QueuedPlay& q : queued) {
            const int channel = sound(*find(q.sound), q.loops);
            if (q.record < played.size()) played[q.record].channel = channel;
        }
        queued.clear();
    }

    void openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "WARNING: No sound device (%s); the game plays silently\n", SDL_GetError());
            return;
        }
        subsystem = true;
        // Effects are MP3; WAV needs no decoder library. A missing MP3 decoder shows up as a per-file line.
        Mix_Init(MIX_INIT_MP3);
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool dummy = driver && std::string_view(driver) == "dummy";
        // SDL_mixer has one device a process: a second engine at once (tests make several) shares the
        // first one's, whose output stage already runs on it.
        int sharedRate = 0, sharedChannels = 0;
        Uint16 sharedFormat = 0;
        const bool shared = Mix_QuerySpec(&sharedRate, &sharedFormat, &sharedChannels) != 0;
        // Mixed in float, which has room past full scale: overlapping sounds sum without clipping
        // and the output stage brings them under it.
        if (Mix_OpenAudio(SAMPLE_RATE, AUDIO_F32SYS, OUTPUT_CHANNELS,
                          dummy ? DUMMY_CHUNK_SAMPLES : CHUNK_SAMPLES) != 0) {
            std::fprintf(stderr, "WARNING: No sound device (%s); the game plays silently\n", Mix_GetError());
            return;
        }
        device = true;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        if (!shared) {
            output = std::make_unique<MixedOutput>(channels, rate);
            if (format != AUDIO_F32SYS ||
                Mix_RegisterEffect(MIX_CHANNEL_POST, &MixedOutput::process, nullptr, output.get()) == 0) {
                std::fprintf(stderr, "WARNING: The sound is played without its limiter: %s\n",
                             Mix_GetError());
                output.reset();
            }
        }
        followsOutput = output && driver && std::string_view(driver) == "disk";
        Mix_AllocateChannels(EFFECT_CHANNELS);
        applyVolume();
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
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
            s.music = Mix_LoadMUS(path->c_str());
            s.ok = s.music != nullptr;
        } else {
            decodeEffect(s, *path);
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
            s.music = Mix_LoadMUS(s.pendingPath.c_str());
        else
            decodeEffect(s, s.pendingPath);
        if (!s.chunk && !s.music)
            std::fprintf(stderr, "WARNING: Sound \"%s\" cannot be read: %s\n", s.file.c_str(),
                         Mix_GetError());
        s.pendingPath.clear();
    }

    void decodeEffect(Sound& s, const std::string& path) {
        s.chunkKept = decoded != nullptr;
        s.chunk = decoded ? decoded->decode(path) : Mix_LoadWAV(path.c_str());
    }

    // Sounds a loaded sound now: the channel it plays on, or -1.
    int sound(Sound& s, int loops) {
        decodePending(s);
        int channel = -1;
        if (s.music) {
            // SDL_mixer counts plays for music (0 and 1 both mean once) but repeats for effects.
            if (Mix_PlayMusic(s.music, loops <= 0 ? loops : loops + 1) == 0) channel = MUSIC_CHANNEL;
        } else if (s.chunk) {
            channel = Mix_PlayChannel(-1, s.chunk, loops);
        }
        // Asked for while paused: it waits with the rest until the pause ends.
        if (paused && channel == MUSIC_CHANNEL) Mix_PauseMusic();
        if (paused && channel >= 0 && channel < EFFECT_CHANNELS) Mix_Pause(channel);
        return channel;
    }

    void applyVolume() const {
        if (!device) return;
        auto level = [this](float part) {
            return static_cast<int>(std::lround(volume * part * MIX_MAX_VOLUME));
        };
        Mix_Volume(-1, level(effectsVolume));
        Mix_VolumeMusic(level(musicVolume));
    }
};

Audio::Audio(const AssetLocator& assets, bool holdPlaysUntilOpen, std::shared_ptr<DecodedEffects> decoded,
             bool openDevice)
    : impl_(std::make_unique<Impl>(assets, holdPlaysUntilOpen, std::move(decoded), openDevice)) {}

Audio::~Audio() {
    if (impl_->device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& s : impl_->sounds) {
        if (s.chunk && !s.chunkKept) Mix_FreeChunk(s.chunk);
        if (s.music) Mix_FreeMusic(s.music);
    }
    // The device outlives this engine while another engine shares it: its stage goes first.
    if (impl_->output) Mix_UnregisterEffect(MIX_CHANNEL_POST, &MixedOutput::process);
    if (impl_->device) Mix_CloseAudio();
    if (impl_->subsystem) {
        Mix_Quit();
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

void Audio::setTime(double nowMs) {
    nowMs_ = nowMs;
    // A capture's frames follow what the device has been handed, as a player's follow the clock.
    Impl& im = *impl_;
    if (!im.followsOutput) return;
    if (!im.followedFromMs) im.followedFromMs = nowMs;
    if (!im.output->waitUntilPlayed(nowMs - *im.followedFromMs, CAPTURE_WAIT_MS)) im.followsOutput = false;
}

void Audio::open() {
    impl_->start();
}

void Audio::decodeEffects() {
    impl_->start();
    for (Impl::Sound& s : impl_->sounds)
        if (!s.stream) impl_->decodePending(s);
}

void Audio::decodeEffect(SoundId sound) {
    Impl::Sound* s = impl_->find(sound);
    if (!s || s->stream) return;
    impl_->start();
    impl_->decodePending(*s);
}

std::size_t Audio::effectsNotDecoded() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->sounds.begin(), impl_->sounds.end(),
                      [](const Impl::Sound& s) { return !s.stream && !s.pendingPath.empty(); }));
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
        Mix_HaltMusic();
    } else if (channel >= 0 && channel < EFFECT_CHANNELS) {
        Mix_HaltChannel(channel);
    }
}

void Audio::stopAll() {
    impl_->start();
    if (!impl_->device) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

void Audio::silenceForExit() {
    impl_->queued.clear();
    if (!impl_->device) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (!impl_->followsOutput) return;
    if (impl_->output) Mix_UnregisterEffect(MIX_CHANNEL_POST, &MixedOutput::process);
    impl_->output.reset();
    Mix_CloseAudio();
    impl_->device = false;
}

bool Audio::isPlaying(int channel) const {
    impl_->start();
    if (!impl_->device) return false;
    if (channel == MUSIC_CHANNEL) return Mix_PlayingMusic() != 0;
    if (channel >= 0 && channel < EFFECT_CHANNELS) return Mix_Playing(channel) != 0;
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
    return impl_->device ? Mix_VolumeMusic(-1) : -1;
}

int Audio::mixerEffectsVolume() const {
    return impl_->device ? Mix_Volume(0, -1) : -1;
}

void Audio::setPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    // Held, the device opens later and starts out paused.
    if (!impl_->holding) impl_->start();
    if (!impl_->device) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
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
