#pragma once
// What the sound device is handed once SDL_mixer has mixed everything: the programme's gain and
// limiter (output_limiter.h), and a count of the frames put out, which a capture run follows.

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/private/output_limiter.h"

namespace engine {

/// The mixer's last stage, registered as SDL_mixer's effect on the mixed output (MIX_CHANNEL_POST),
/// so it runs on the audio thread after the music and every channel are summed (in float, which
/// has room past full scale) and before any post-mix callback. Lives while the device is open.
class MixedOutput {
  public:
    MixedOutput(int channels, int rate)
        : limiter_(channels, rate), channels_(std::max(1, channels)), rate_(rate) {}

    /// SDL_mixer's effect callback (Mix_EffectFunc_t): `stream` holds `bytes` of interleaved float
    /// frames; `self` is the MixedOutput.
    static void process(int channel, void* stream, int bytes, void* self);

    /// Waits until the device has been handed `ms` milliseconds of sound, or `timeoutMs` has
    /// passed (false then). For capture runs, whose frames would otherwise run far ahead of it.
    bool waitUntilPlayed(double ms, int timeoutMs) const;

  private:
    OutputLimiter limiter_;
    int channels_, rate_;
    mutable std::mutex mutex_;
    mutable std::condition_variable played_;
    long frames_ = 0;  // put out since the device opened; guarded by mutex_
};

}  // namespace engine
