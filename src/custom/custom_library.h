#pragma once
// The player's levels folder as the Custom list shows it: every level file in name order with what
// its checks found, the checks that run meanwhile (in runs of the game's own executable, as the
// command line checks one), the proofs and the runs that watch them, and the files the list makes
// (New Level, a copy of a shipped level). Lives for the whole run; the list's scene polls it each
// frame while it is shown.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "custom/custom_level_pick.h"
#include "level_check/child_run.h"
#include "level_check/level_proof.h"

namespace custom {

/// Where the list finds the player's levels, the shipped ones, and how the game's own runs are started.
struct CustomLibraryOptions {
    std::filesystem::path dataDir;           ///< the player's data folder (levels/ is inside it)
    std::filesystem::path shippedLevelsDir;  ///< pack_{P}_level_{L}.level, never written
    std::vector<std::string> childArgs;      ///< given to every run first, e.g. {"--assets", dir}
    /// The game runs headless: a watched proof does too, and the list waits for its checks.
    bool headless = false;
    std::string executable = OWN_EXECUTABLE;  ///< the game's executable the runs start
};

/// Size of the arena New Level makes, cells: the smallest the rules allow (one screen).
inline constexpr int NEW_LEVEL_WIDTH = 48;
inline constexpr int NEW_LEVEL_HEIGHT = 32;
/// Checks that run at once, and the wall time after which a check is stopped and its level refused
/// (a huge arena's checks can take that long; a sound level's take a fraction of a second).
inline constexpr std::size_t MAX_RUNNING_CHECKS = 2;
inline constexpr std::chrono::seconds CHECK_TIME_LIMIT{60};

/// One entry of the list.
struct CustomEntry {
    CustomLevelChoice choice;
    std::string contentHash;
    /// The design checks and the patrol run have not answered yet: not startable meanwhile.
    bool checking = false;
    /// Its proof, when the one beside it proves its current content.
    std::optional<ProofMark> proof;
};

class CustomLibrary {
  public:
    explicit CustomLibrary(CustomLibraryOptions options);
    ~CustomLibrary();
    CustomLibrary(const CustomLibrary&) = delete;
    CustomLibrary& operator=(const CustomLibrary&) = delete;

    std::filesystem::path levelsDir() const;
    const CustomLibraryOptions& options() const { return options_; }

    /// Reads the folder again (made when missing): the entries, in name order. Levels whose content
    /// was checked before keep that answer; the others are queued for checking.
    void refresh();
    const std::vector<CustomEntry>& entries() const { return entries_; }

    /// Starts queued checks, takes finished ones and finished proofs; true when an entry changed.
    bool poll();

    /// Makes a new level file (an empty walled arena with a door and a player start) and returns its
    /// name; empty when it cannot be written.
    std::string newLevel();
    /// Copies the shipped pack `pack`, level `level` into the folder (the shipped file is only read)
    /// and returns the copy's name; empty when it cannot be copied.
    std::string copyShippedLevel(int pack, int level);

    /// Proves entry `index`; a proof already running for it goes on.
    void prove(std::size_t index);
    /// Stops the running proof of entry `index`, if any (its end is taken by the next poll).
    void cancelProof(std::size_t index);
    /// The running proof of entry `index`, if any.
    const LevelProof* proofOf(std::size_t index) const;
    /// The last proof of `fileName` that ended without a proof, and why; empty otherwise.
    std::string proofFailure(const std::string& fileName) const;
    /// Plays entry `index`'s proof in a run of its own (a window, or headless when the game is).
    bool watch(std::size_t index);

    /// The entry after `index` that can be played, in name order.
    std::optional<std::size_t> nextPlayable(std::size_t index) const;

  private:
    struct RunningCheck {
        std::string contentHash;
        std::string scratch;
        std::unique_ptr<ChildRun> child;
        std::chrono::steady_clock::time_point begun;
    };
    struct Watcher {
        std::string scratch;
        std::unique_ptr<ChildRun> child;
    };

    /// The entry for `file` as read now, judged.
    CustomEntry read(const levels::CustomLevelFile& file);
    /// Takes what the checks said of the entry's content, or queues it for checking.
    void judge(CustomEntry& entry);
    void startChecks();
    bool takeChecks();
    /// The file names whose proofs ended.
    std::vector<std::string> takeProofs();
    void reapWatchers();
    std::string freeName(const std::string& stem) const;

    CustomLibraryOptions options_;
    std::vector<CustomEntry> entries_;
    /// What the design checks and patrol run said of each content checked, by content hash; an
    /// empty text is a pass.
    std::map<std::string, std::string> checked_;
    std::vector<std::string> queued_;
    std::map<std::string, std::string> queuedText_;
    std::vector<RunningCheck> running_;
    std::map<std::string, std::unique_ptr<LevelProof>> proofs_;  ///< by file name
    std::map<std::string, std::string> proofFailures_;
    std::vector<Watcher> watchers_;
};

/// The text of the level New Level makes: W × H cells, walled, a 3 × 3 pillar in the middle, the door
/// in the middle of the right edge, the player's start near the left edge, no target time of its own
/// (0: the proof's).
std::string newLevelText(int width, int height);

}  // namespace custom
