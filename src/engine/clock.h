#pragma once
// The fixed-step simulation clock: every frame advances time by exactly 1000/30 ms.

#include <cstdint>

namespace engine {

/// Real milliseconds since SDL started (only for read-outs; the game runs on the fixed-step clock).
std::uint64_t wallClockMs();

/// Frames per second of the simulation.
inline constexpr int FRAMES_PER_SECOND = 30;
/// Length of one frame in milliseconds.
inline constexpr double FRAME_MS = 1000.0 / FRAMES_PER_SECOND;
/// How far two clock readings may differ and still count as the same time, ms. Frame times are
/// multiples of 1000/30 and carry rounding error: 12 frames after frame 27 are 399.99999999999994 ms.
inline constexpr double CLOCK_EPSILON_MS = 1e-6;

/// At least `intervalMs` lie between the clock readings `fromMs` and `toMs` (within the rounding).
inline bool atLeastElapsed(double fromMs, double toMs, double intervalMs) {
    return toMs - fromMs >= intervalMs - CLOCK_EPSILON_MS;
}
/// More than `intervalMs` lie between the readings: exactly `intervalMs` apart is not more.
inline bool moreThanElapsed(double fromMs, double toMs, double intervalMs) {
    return toMs - fromMs > intervalMs + CLOCK_EPSILON_MS;
}

class Clock {
  public:
    /// Milliseconds since start-up, in simulation time.
    double now() const { return now_; }
    /// Frames completed since start-up.
    long frame() const { return frame_; }
    /// Advances one frame.
    void advance() {
        ++frame_;
        now_ = frame_ * FRAME_MS;
    }

  private:
    double now_ = 0;
    long frame_ = 0;
};

}  // namespace engine
