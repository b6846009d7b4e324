#pragma once
// One-shot and repeating timers on the simulation clock.

#include <cstdint>
#include <functional>

#include "engine/kept_blocks.h"

namespace engine {

/// Identifies a timer; 0 is never a valid id.
using TimerId = std::uint64_t;

class TimerList {
  public:
    /// Calls `fn` after `delayMs`, then every `delayMs` again, `iterations` times in all
    /// (0 means forever). Fires at most once per frame; the schedule does not drift.
    TimerId performWithDelay(double nowMs, double delayMs, std::function<void()> fn, int iterations = 1);
    /// Cancels a timer, also from inside its own callback. Returns false for unknown or finished ids.
    bool cancel(TimerId id);
    bool isActive(TimerId id) const;
    /// Fires every timer that is due at `nowMs`. Timers started meanwhile wait for a later call.
    void update(double nowMs);
    std::size_t activeCount() const;
    /// Cancels every timer (from inside a callback too).
    void clear();

  private:
    struct Timer {
        TimerId id = 0;
        double dueMs = 0;
        double delayMs = 0;
        int remaining = 0;  // 0 = forever
        std::function<void()> fn;
        bool cancelled = true;
    };
    // Kept in place while callbacks start more, so a callback is called where it lies, never through
    // a copy (which allocates for any callback capturing more than two pointers); and the blocks stay
    // as timers come and go, so a steady game's short timers allocate nothing.
    KeptBlocks<Timer, 16> timers_;
    TimerId lastId_ = 0;
    bool updating_ = false;
};

}  // namespace engine
