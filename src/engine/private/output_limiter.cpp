#include "engine/private/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float fromDb(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

}  // namespace

OutputLimiter::OutputLimiter(int channels, int rate, double gainDb, double ceilingDb)
    : channels_(std::max(1, channels)),
      gain_(fromDb(gainDb)),
      ceiling_(fromDb(ceilingDb)),
      release_(static_cast<float>(1.0 - std::exp(-1.0 / (RELEASE_SECONDS * std::max(1, rate))))),
      delayed_(static_cast<std::size_t>(LOOKAHEAD_FRAMES * channels_), 0.0f),
      held_(LOOKAHEAD_FRAMES, 1.0f) {}

// For each frame t: the gain it needs alone, the lowest of those over the last LOOKAHEAD_FRAMES
// (rising back at the release rate once they have passed), and the average of the last
// LOOKAHEAD_FRAMES of these is the gain of frame t - LOOKAHEAD_FRAMES + 1. Each gain averaged there
// covers that frame, so it lands at or under the ceiling, and the gain glides rather than jumps.
void OutputLimiter::process(float* samples, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f, ++frame_) {
        float* frame = samples + f * channels;
        float loudest = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            frame[c] *= gain_;
            loudest = std::max(loudest, std::fabs(frame[c]));
        }
        const float needed = loudest > ceiling_ ? ceiling_ / loudest : 1.0f;
        // The window holds at most LOOKAHEAD_FRAMES frames: the oldest leaves before one comes in.
        if (windowCount_ > 0 && window_[windowFirst_].frame <= frame_ - LOOKAHEAD_FRAMES) {
            windowFirst_ = (windowFirst_ + 1) % LOOKAHEAD_FRAMES;
            --windowCount_;
        }
        while (windowCount_ > 0 &&
               window_[(windowFirst_ + windowCount_ - 1) % LOOKAHEAD_FRAMES].gain >= needed)
            --windowCount_;
        window_[(windowFirst_ + windowCount_) % LOOKAHEAD_FRAMES] = {frame_, needed};
        ++windowCount_;
        const float held = std::min(window_[windowFirst_].gain, lastHeld_ + release_ * (1.0f - lastHeld_));
        lastHeld_ = held;

        const auto slot = static_cast<std::size_t>(frame_ % LOOKAHEAD_FRAMES);
        heldSum_ += held - held_[slot];
        held_[slot] = held;
        const float applied = std::min(1.0f, static_cast<float>(heldSum_ / LOOKAHEAD_FRAMES));
        deepest_ = std::min(deepest_, applied);

        // In the ring, the slot after this frame's holds the frame LOOKAHEAD_FRAMES - 1 back.
        float* in = &delayed_[slot * channels];
        float* out = &delayed_[((slot + 1) % LOOKAHEAD_FRAMES) * channels];
        for (std::size_t c = 0; c < channels; ++c) in[c] = frame[c];
        for (std::size_t c = 0; c < channels; ++c) frame[c] = out[c] * applied;
    }
}

}  // namespace engine
