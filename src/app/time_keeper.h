#pragma once
// The pausable level stopwatch. It runs from the level's start, stands still while play is paused,
// feeds the time label through a repeating updater and gives the scoring the playing time.

#include <functional>
#include <string>

#include "engine/engine.h"

namespace app {

class TimeKeeper {
  public:
    /// A new keeper has no fields set: `start` must come first.
    explicit TimeKeeper(engine::Engine& engine) : engine_(engine) {}
    /// Cancels the updater, so it can never outlive the keeper.
    ~TimeKeeper();
    TimeKeeper(const TimeKeeper&) = delete;
    TimeKeeper& operator=(const TimeKeeper&) = delete;

    void start();
    /// Adds the span since the last start or resume to the total (not checked to be running).
    void pause();
    void resume();
    /// As pause; then cancels the updater. Returns the total in milliseconds.
    double stop();
    /// The total of closed spans, in seconds with fraction; the running span is not included.
    double getTimeSeconds() const { return totalTime_ / 1000.0; }
    /// The total, plus the running span while running, as "mm:ss".
    std::string getUpdatedTimeString() const;
    /// Calls `listener` every `periodMs` (500 by default) until `stop`. Returns true.
    bool registerTimeUpdater(std::function<void()> listener, double periodMs = 500);

    bool isIdle() const { return idle_; }
    double totalTime() const { return totalTime_; }
    bool hasUpdater() const { return updateTimer_ != 0; }

  private:
    engine::Engine& engine_;
    bool idle_ = true;
    double totalTime_ = 0;
    double originalTime_ = 0;
    double finalTime_ = 0;
    engine::TimerId updateTimer_ = 0;
};

}  // namespace app
