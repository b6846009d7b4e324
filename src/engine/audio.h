#pragma once
// Sound: effects loaded whole, one streamed music file played looping, stop, master volume.
// Every play is recorded, so tests can assert what sounded even with no sound device.

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"

namespace engine {

/// A loaded effect or stream; negative when loading failed.
using SoundId = int;

struct PlayRecord {
    std::string file;
    double timeMs = 0;
    int channel = -1;
    int loops = 0;  ///< -1: forever
};

class Audio {
public:
    /// Opens the audio device (the dummy driver when headless); carries on silently without one.
    explicit Audio(const AssetLocator& assets);
    ~Audio();

    /// Loads a whole effect; a missing or broken file gives one console line and an id < 0.
    SoundId loadSound(const std::string& file);
    /// Opens a music stream.
    SoundId loadStream(const std::string& file);

    /// Plays a sound or stream; loops -1 repeats forever. Returns the channel, or -1.
    int play(SoundId sound, int loops = 0);
    void stop(int channel);
    void stopAll();
    bool isPlaying(int channel) const;

    /// Master volume 0..1 for effects and music.
    void setVolume(float volume);
    float volume() const;

    /// Sets the clock reading stamped on play records.
    void setTime(double nowMs) { nowMs_ = nowMs; }
    const std::vector<PlayRecord>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    bool hasDevice() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<PlayRecord> played_;
    double nowMs_ = 0;
};

}  // namespace engine
