#pragma once
// The patrol check of a level being edited: the game's own executable run with --check-patrols on the
// level's working copy, in a child process that a thread of its own waits for, so that the editor
// goes on at full frame rate meanwhile.

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace editor {

/// The game's own executable, which runs the check: this process's, when it is the game ("dunebolt");
/// empty in any other program (a test, a tool), which would take the check's arguments for its own.
std::filesystem::path gameExecutable();

class PatrolCheckRun {
  public:
    /// Starts the check of `levelFile` with the executable `program` (the game's own).
    PatrolCheckRun(std::filesystem::path program, std::filesystem::path levelFile);
    /// Stops a check still running (its child is killed) and waits for its thread.
    ~PatrolCheckRun();
    PatrolCheckRun(const PatrolCheckRun&) = delete;
    PatrolCheckRun& operator=(const PatrolCheckRun&) = delete;

    /// Whether the check has ended; then `failures` holds its lines.
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Blocks until the check has ended.
    void wait();
    /// Once done: one text for each patroller the check fails (as --check-patrols prints them), or
    /// the one line saying why the check could not run.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    void run(std::filesystem::path program, std::filesystem::path levelFile);

    std::mutex mutex_;
    pid_t child_ = 0;                    ///< guarded by mutex_: the child, until it has exited
    bool exited_ = false;                ///< guarded by mutex_
    std::vector<std::string> failures_;  ///< written by the thread before done_
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace editor
