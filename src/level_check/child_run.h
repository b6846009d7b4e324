#pragma once
// Another run of the game's own executable: started with an argument list (no shell between), its
// output (stdout, with stderr or without it) in a file, watched without blocking, stopped on demand.

#include <optional>
#include <string>
#include <vector>

namespace custom {

/// The game's own executable, as the running game reaches it.
inline constexpr const char* OWN_EXECUTABLE = "/proc/self/exe";

/// Where a run's error stream goes: into the output file with its output, or nowhere (for a run
/// whose output is read line by line as its answer).
enum class ChildErrors { withOutput, discarded };

/// Only this object reaps its child, and it kills it only before it has reaped it, so that a kill
/// never reaches an id the system has given to another process since.
class ChildRun {
  public:
    /// Starts `executable` (the game's own: /proc/self/exe) with `args` (without the program's name),
    /// its input from /dev/null and its output into `outputFile`. `started()` is false when it could
    /// not be started.
    ChildRun(const std::string& executable, const std::vector<std::string>& args,
             const std::string& outputFile, ChildErrors errors = ChildErrors::withOutput);
    /// Stops the run if it still goes on, and reaps it: no child is left behind.
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    bool started() const { return pid_ > 0; }
    /// The exit status once the run has ended (128 + the signal for one killed); nothing while it
    /// goes on. Never blocks.
    std::optional<int> poll();
    /// Blocks until the run has ended, and reaps it; its exit status (127 for one never started).
    int wait();
    /// Kills the run and reaps it.
    void stop();

  private:
    /// One wait for the child with `waitOptions`; records its status once it has ended.
    void reap(int waitOptions);

    int pid_ = -1;
    std::optional<int> status_;
};

/// The whole text of `file`, up to `maxBytes`; empty when it cannot be read.
std::string readSmallFile(const std::string& file, std::size_t maxBytes = 1 << 20);

/// A fresh folder under the system's temporary folder, e.g. /tmp/dunebolt_proof_XXXXXX; empty on failure.
std::string makeScratchFolder(const std::string& stem);

}  // namespace custom
