#pragma once
// The last stage of the game's sound: one gain for the whole programme and a peak limiter, so that
// explosions that overlap never clip however many there are. Pure sample processing on the mixed
// output (interleaved float frames), kept apart from the mixer so it can be tested on its own.

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

/// Master gain and look-ahead peak limiter for interleaved float frames.
class OutputLimiter {
  public:
    /// The programme's gain, dB: the effects are mastered to stand out on their own, and the whole
    /// game played lands at about -24 LUFS, where a desktop game sits beside other programmes.
    static constexpr double MASTER_GAIN_DB = -5.5;
    /// Highest sample peak let out, dBFS: the 1.5 dB above the ceiling for true peaks (-1 dBTP)
    /// leave room for the peaks between samples.
    static constexpr double CEILING_DB = -2.5;
    /// How far ahead the gain sees a peak coming, in frames: it glides down over this many frames
    /// instead of jumping, and the output is delayed by one frame less (0.70 ms at 44.1 kHz).
    static constexpr int LOOKAHEAD_FRAMES = 32;
    /// Time constant of the gain's return once the peaks have passed, seconds.
    static constexpr double RELEASE_SECONDS = 0.08;

    /// `channels` interleaved channels at `rate` frames a second; the gain is the same on all of
    /// them, so the stereo image stays where it is.
    OutputLimiter(int channels, int rate, double gainDb = MASTER_GAIN_DB, double ceilingDb = CEILING_DB);

    /// Processes `frames` frames in place; the output lags the input by LOOKAHEAD_FRAMES - 1
    /// frames, and the state carries on across calls.
    void process(float* samples, std::size_t frames);

    /// The lowest gain the limiter applied on top of the master gain since it was made (1: it never
    /// had to act), linear.
    float deepestReduction() const { return deepest_; }

  private:
    int channels_;
    float gain_, ceiling_, release_;
    std::vector<float> delayed_;  // the input's last LOOKAHEAD_FRAMES frames, a ring
    std::vector<float> held_;     // the last LOOKAHEAD_FRAMES gains held, a ring
    // The gains needed in the look-ahead that a later frame's does not undercut, rising, with
    // their frames: a ring, so the audio thread allocates nothing as it runs.
    struct Needed {
        long frame;
        float gain;
    };
    std::array<Needed, LOOKAHEAD_FRAMES> window_{};
    std::size_t windowFirst_ = 0, windowCount_ = 0;
    long frame_ = 0;
    float lastHeld_ = 1.0f;
    double heldSum_ = LOOKAHEAD_FRAMES;
    float deepest_ = 1.0f;
};

}  // namespace engine
