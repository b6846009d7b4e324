#pragma once
// The patrol check of a level being edited: the game's own executable run with --check-patrols on the
// level's working copy, as a child run (`custom::ChildRun`) that the editor polls each frame, so that
// it goes on at full frame rate meanwhile.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level_check/child_run.h"

namespace editor {

/// The game's own executable, which runs the check: this process's, when it is the game ("dunebolt");
/// empty in any other program (a test, a tool), which would take the check's arguments for its own.
std::filesystem::path gameExecutable();

class PatrolCheckRun {
  public:
    /// Starts the check of `levelFile` with the executable `program` (the game's own).
    PatrolCheckRun(const std::filesystem::path& program, const std::filesystem::path& levelFile);
    /// Stops a check still running (its child is killed and reaped) and removes its scratch folder.
    ~PatrolCheckRun();
    PatrolCheckRun(const PatrolCheckRun&) = delete;
    PatrolCheckRun& operator=(const PatrolCheckRun&) = delete;

    /// Whether the check has ended; then `failures` holds its lines. Never blocks.
    bool done();
    /// Blocks until the check has ended.
    void wait();
    /// Once done: one text for each patroller the check fails (as --check-patrols prints them), or
    /// the one line saying why the check could not run.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    /// Reads the child's lines once it has ended with `status`.
    void finish(int status);

    std::string scratch_;  ///< the folder of the child's output file
    std::unique_ptr<custom::ChildRun> child_;
    bool done_ = false;
    std::vector<std::string> failures_;
};

}  // namespace editor
