#pragma once
// Sound: effects loaded whole, one streamed music file played looping, stop, master volume.
// Every play is recorded, so tests can assert what sounded even with no sound device.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/decoded_effects.h"
#include "engine/renderer.h"

namespace engine {

/// A loaded effect or stream; negative when loading failed.
using SoundId = int;

/// One play request, as the game made it.
struct PlayRecord {
    /// The file name given to loadSound/loadStream: the Audio's own copy, valid while the Audio lives
    /// (a record then costs no copy of the name).
    std::string_view file;
    double timeMs = 0;  ///< clock reading (setTime) when play was called, milliseconds
    int channel = -1;   ///< the channel it sounds on; -1 when nothing sounded
    int loops = 0;      ///< repeats after the first play; -1: forever
};

/// Plays sounds through SDL_mixer. One instance at a time: the mixer and its channels are process-wide.
class Audio {
  public:
    /// The channel number that stands for the one music stream, so stop() and isPlaying() treat music
    /// like any effect channel. Effect channels are 0 … EFFECT_CHANNELS - 1.
    static constexpr int MUSIC_CHANNEL = 1000;
    static constexpr int EFFECT_CHANNELS = 16;

    /// Opens the audio device (the dummy driver when headless) when first needed; carries on silently
    /// without one. `assets` is copied; files are looked up through it when loaded. With
    /// `holdPlaysUntilOpen`, play requests (and volume and pause) made before open() wait for it
    /// instead of opening the device: each is recorded when asked for and sounds once the device is
    /// open, so a start need not wait for the device. Any other call still opens it at once. With
    /// `decoded`, effects are taken from that store and decoded into it (see DecodedEffects). Without
    /// `openDevice`, no device is ever opened, silently: the plays are recorded and nothing sounds.
    explicit Audio(const AssetLocator& assets, bool holdPlaysUntilOpen = false,
                   std::shared_ptr<DecodedEffects> decoded = nullptr, bool openDevice = true);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Loads a whole effect (MP3, WAV, OGG); a missing or broken file gives one console line and an
    /// id < 0. Without a device the file is only looked up, since the mixer cannot decode then.
    SoundId loadSound(const std::string& file);
    /// Like loadSound, but only looks the file up: it is decoded when first played, so start-up does not
    /// wait for effects that may never sound. A file that turns out broken gives its one console line
    /// on that first play, which then plays nothing (and is still recorded). Loading the same file
    /// again this way gives the same id, so it is decoded once.
    SoundId loadSoundOnFirstPlay(const std::string& file);
    /// Decodes now, whole, every effect loaded with loadSoundOnFirstPlay and not decoded yet (opening
    /// the device if it is not open): a level calls it as it is entered, so that no frame of play
    /// decodes a file. Streams are left to their first play (music streams from its file). A broken
    /// file gives its one console line here.
    void decodeEffects();
    /// The same for one effect (the menu's own, once the first frame is out); nothing for a stream.
    void decodeEffect(SoundId sound);
    /// How many effects loaded with loadSoundOnFirstPlay wait to be decoded.
    std::size_t effectsNotDecoded() const;
    /// Opens a music stream, with the same failure rules as loadSound.
    SoundId loadStream(const std::string& file);
    /// Like loadStream, but only looks the file up: the stream is opened when first played, with the
    /// same rules as loadSoundOnFirstPlay.
    SoundId loadStreamOnFirstPlay(const std::string& file);
    /// Opens the device now if it is not open yet, and sounds the plays held until then.
    void open();

    /// Plays a sound or stream: loops is the number of repeats after the first play, -1 forever.
    /// Effects take a free channel; a stream plays on MUSIC_CHANNEL and replaces any music playing.
    /// Returns the channel, or -1 when nothing sounds (no device, no free channel, a sound whose file
    /// failed to load, an unknown id). Every call with an id from loadSound/loadStream is recorded,
    /// also those that play nothing (channel -1), so the game's requests can be checked anywhere.
    /// A play held until open() returns MUSIC_CHANNEL for a stream and -1 for an effect; its record
    /// gets the channel it sounds on when the device opens.
    int play(SoundId sound, int loops = 0);
    /// Silences a channel (MUSIC_CHANNEL stops the music); unknown channels are ignored.
    void stop(int channel);
    /// Silences every effect and the music.
    void stopAll();
    /// The last call before the process ends without destroying the audio: silences every effect and
    /// the music at once, and drops the plays still held, without waiting for the device's thread
    /// (the process's end takes it and the device). A capture (SDL's disk driver) is closed whole, so
    /// that its file holds all that was played. Opens no device.
    void silenceForExit();
    /// Whether something is sounding on the channel now (always false without a device).
    bool isPlaying(int channel) const;

    /// Master volume 0..1 (clamped) for effects and music; kept when no device is open.
    void setVolume(float volume);
    float volume() const;
    /// The music's and the effects' own volumes 0..1 (clamped), under the master volume; kept when no
    /// device is open, applied when it opens.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    /// The mixer's volume of the music and of the effect channels now, 0..128 (SDL_mixer's scale);
    /// -1 without a device.
    int mixerMusicVolume() const;
    int mixerEffectsVolume() const;

    /// Holds every effect and the music where they are (true) or lets them go on (false). Sounds asked
    /// for while paused start paused.
    void setPaused(bool paused);
    bool isPaused() const;

    /// Sets the clock reading stamped on play records. With SDL's disk driver (a capture of the
    /// sound), it first waits until the device has been handed the sound up to this time since it
    /// opened, so the captured sound keeps the game's time however fast the frames run.
    void setTime(double nowMs);
    /// The play requests kept: at most PLAY_RECORD_LIMIT, the newest, oldest first. The oldest half goes
    /// when the limit is reached, so a long session does not grow the record without end.
    static constexpr std::size_t PLAY_RECORD_LIMIT = 4096;
    const std::vector<PlayRecord>& played() const;
    void clearPlayed();
    /// Whether an audio device (the dummy driver counts) was opened.
    bool hasDevice() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double nowMs_ = 0;
};

}  // namespace engine
