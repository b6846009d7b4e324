/*
 * Measures playing time as a sum of closed spans: start and resume mark where a span begins, and
 * pause adds its length to the total.
 */
#include "app/time_keeper.h"

#include "app/number_format.h"

namespace app {

TimeKeeper::~TimeKeeper() {
    if (updateTimer_) engine_.cancelTimer(updateTimer_);
}

void TimeKeeper::start() {
    idle_ = false;
    totalTime_ = 0;
    originalTime_ = engine_.now();
}

void TimeKeeper::pause() {
    idle_ = true;
    finalTime_ = engine_.now();
    // Started at 1000, paused at 4000, resumed at 9000 and paused at 10000, the total is 3000 +
    // 1000 = 4000 ms.
    totalTime_ += finalTime_ - originalTime_;
}

void TimeKeeper::resume() {
    idle_ = false;
    originalTime_ = engine_.now();
}

double TimeKeeper::stop() {
    pause();
    if (updateTimer_) {
        engine_.cancelTimer(updateTimer_);
        // Zero means no updater, which the destructor and hasUpdater test for.
        updateTimer_ = 0;
    }
    return totalTime_;
}

std::string TimeKeeper::getUpdatedTimeString() const {
    double total = totalTime_;
    // The open span goes into a local copy, so reading the time never changes the total.
    if (!idle_) total += engine_.now() - originalTime_;
    return app::millisToString(total);
}

bool TimeKeeper::registerTimeUpdater(std::function<void()> listener, double periodMs) {
    // One updater per keeper: a second registration replaces the first instead of leaking it.
    if (updateTimer_) engine_.cancelTimer(updateTimer_);
    updateTimer_ = engine_.performWithDelay(periodMs, std::move(listener), 0);
    return true;
}

}  // namespace app
