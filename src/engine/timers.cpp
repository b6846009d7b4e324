#include "engine/timers.h"

#include <algorithm>

#include "engine/clock.h"

namespace engine {

TimerId TimerList::performWithDelay(double nowMs, double delayMs, std::function<void()> fn, int iterations) {
    timers_.push_back({++lastId_, nowMs + std::max(0.0, delayMs), std::max(0.0, delayMs),
                       std::max(0, iterations), std::move(fn), false});
    return lastId_;
}

bool TimerList::cancel(TimerId id) {
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.id == id && !t.cancelled) {
            t.cancelled = true;
            return true;
        }
    }
    return false;
}

bool TimerList::isActive(TimerId id) const {
    for (std::size_t i = 0; i < timers_.size(); ++i)
        if (timers_[i].id == id && !timers_[i].cancelled) return true;
    return false;
}

std::size_t TimerList::activeCount() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) n += timers_[i].cancelled ? 0 : 1;
    return n;
}

void TimerList::update(double nowMs) {
    const TimerId lastAtStart = lastId_;
    updating_ = true;
    // Index loop: callbacks may start timers (push_back) while we walk the list.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].cancelled || timers_[i].id > lastAtStart) continue;
        // A timer due at 1000 ms fires on the frame whose clock reads 999.9999999.
        if (timers_[i].dueMs > nowMs + CLOCK_EPSILON_MS) continue;
        Timer& t = timers_[i];
        if (t.remaining == 1) {
            t.cancelled = true;
        } else {
            if (t.remaining > 1) --t.remaining;
            t.dueMs += std::max(t.delayMs, 1e-3);
        }
        t.fn();  // may cancel itself or start timers: neither moves nor frees it
    }
    updating_ = false;
    timers_.keepOnly([](const Timer& t) { return !t.cancelled; });
}

void TimerList::clear() {
    if (!updating_) {
        timers_.clear();
        return;
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i].cancelled = true;
}

}  // namespace engine
