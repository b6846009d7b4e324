/*
 * Runs the limiter over each block on the audio thread, then adds the block's frames to a count
 * under the mutex and wakes threads waiting for that count.
 */
#include "engine/private/mixed_output.h"

#include <chrono>
#include <cmath>

namespace engine {

void MixedOutput::process(int /*channel*/, void* stream, int bytes, void* self) {
    auto* out = static_cast<MixedOutput*>(self);
    const auto frames =
        static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(out->channels_);
    out->limiter_.process(static_cast<float*>(stream), frames);
    {
        std::lock_guard lock(out->mutex_);
        out->frames_ += static_cast<long>(frames);
    }
    out->played_.notify_all();
}

bool MixedOutput::waitUntilPlayed(double ms, int timeoutMs) const {
    // Rounded down to whole frames: at 44100 Hz, 10 ms asks for 441 and 0.5 ms for 22.
    const auto wanted = static_cast<long>(std::floor(ms * rate_ / 1000.0));
    std::unique_lock lock(mutex_);
    return played_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return frames_ >= wanted; });
}

}  // namespace engine
