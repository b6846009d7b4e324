#pragma once
// Proving a level winnable: the automatic player plays the level file in runs of the game's own
// executable, headless, one seed after another, on a worker thread, while the game goes on. A win
// makes the level proven; the fastest win's recording is kept beside the level as its proof
// (NAME.proof for NAME.level), with the content it proves in its header, so a changed level is no
// longer proven by it and anyone can play the proof again with --level 3 N --script NAME.proof.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "level_check/child_run.h"

namespace custom {

/// Seeds a proof tries, in this order, until one wins; then the rest are tried for a faster win.
inline constexpr unsigned PROOF_SEEDS[] = {1, 2, 3, 4};
/// The speed score's target for a custom level that gives none (targetTime 0) and has no proof,
/// seconds; the automatic player gives up at ten times the target.
inline constexpr int DEFAULT_CUSTOM_TARGET_TIME = 60;

/// What a proof file says: the level content it proves, the seed it needs, the time it won in and
/// the score the win made (which a replay of the proof makes again).
struct ProofMark {
    std::string contentHash;
    unsigned seed = 0;
    double seconds = 0;
    double score = 0;
};

/// The proof file of the level file `level`: NAME.proof beside NAME.level.
std::filesystem::path proofPathFor(const std::filesystem::path& level);

/// The proof beside `level` when it proves the content `levelText` (its header names that content's
/// hash); nothing otherwise.
std::optional<ProofMark> validProof(const std::filesystem::path& level, const std::string& levelText);

/// Drops the proof of the level file `level`: what an editor calls on every change to it.
void clearProof(const std::filesystem::path& level);

/// The target time a custom level is played against: its own when it gives one (above 0), else its
/// proof's time rounded up, else DEFAULT_CUSTOM_TARGET_TIME.
int effectiveTargetTime(int ownTargetTime, const std::optional<ProofMark>& proof);

/// One proof of one level file. Begins on construction; the worker thread only runs the children and
/// writes the proof file; everything it reports is read through the calls below, from any thread.
class LevelProof {
  public:
    /// Proves the level file `level` (its content as read now: later edits are not part of it),
    /// running the game's `executable` with `childArgs` first (e.g. {"--assets", dir}, may be empty).
    LevelProof(std::filesystem::path level, std::vector<std::string> childArgs = {},
               std::string executable = OWN_EXECUTABLE);
    /// Proves `levelText` as the content of the level file `level`, whatever the file holds now (an
    /// editor proves the level as it stands, saved or not); the proof is kept beside `level`.
    LevelProof(std::filesystem::path level, std::string levelText, std::vector<std::string> childArgs,
               std::string executable);
    /// Cancels and waits for the worker (a running child is killed).
    ~LevelProof();
    LevelProof(const LevelProof&) = delete;
    LevelProof& operator=(const LevelProof&) = delete;

    /// 0 to 1: how much of the proof is done (seeds finished, and the share of the running one's
    /// time budget gone by).
    double progress() const;
    /// Whether the worker has finished (won, lost every seed, failed or cancelled).
    bool done() const { return done_.load(); }
    /// Blocks until the worker has finished (a headless run that must show the same screen for the
    /// same input waits for the proof).
    void wait() {
        if (worker_.joinable()) worker_.join();
    }
    /// Asks the worker to stop as soon as it can; the proof file is left as it was.
    void cancel() { cancelled_.store(true); }
    /// Once done: the proof written, or nothing (`failure()` says why).
    std::optional<ProofMark> result() const;
    std::string failure() const;

  private:
    void run();
    void finish(std::optional<ProofMark> mark, std::string failure);

    std::filesystem::path level_;
    /// The content to prove when it is not the file's.
    std::optional<std::string> levelText_;
    std::vector<std::string> childArgs_;
    std::string executable_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::atomic<double> progress_{0};
    mutable std::mutex mutex_;
    std::optional<ProofMark> result_;
    std::string failure_;
    std::thread worker_;
};

}  // namespace custom
