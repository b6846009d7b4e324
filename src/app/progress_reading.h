#pragma once
// Opening the progress store and reading the saved progress on a thread of its own, so that the
// game's start does not wait for SQLite: the game begins it once its engine has named the documents
// folder, and start-up takes what was read where it opens the store, and puts it into the records
// there.
//
// Until start-up says the game is starting, the reading changes no file: a reading given up (one
// start-up did not ask for) leaves the store as it was, and has nothing to report about it.

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/progress.h"

namespace app {

class ProgressStore;

/// What a reading opens and reads; start-up takes a reading only when it was started for its own.
struct ProgressReadingPlan {
    /// The documents folder holding data.db, without a trailing separator.
    std::string folder;
    /// FLAG_ERASE_DB_CONTENTS_AT_START: the table is dropped before it is created.
    bool eraseAtStart = false;
    /// False under FLAG_DRAW_LEVEL: the store is opened, the progress neither read nor saved.
    bool readProgress = true;
    /// The levels of each pack, pack 1 first.
    std::vector<int> levelsPerPack;

    bool operator==(const ProgressReadingPlan&) const = default;
};

class ProgressReading {
  public:
    /// Starts opening the store and reading the progress as `plan` says, holding its console lines.
    explicit ProgressReading(ProgressReadingPlan plan);
    /// A reading never taken gives up (see `giveUp`) and waits for its thread.
    ~ProgressReading();
    ProgressReading(const ProgressReading&) = delete;
    ProgressReading& operator=(const ProgressReading&) = delete;

    const ProgressReadingPlan& plan() const { return plan_; }

    /// The game is starting: the reading may change files from now on (create the store, set a
    /// damaged one aside, save the new-levels reward).
    void mayChangeFiles();
    /// The reading ends at its first change to a file, without making it; `take` may not follow.
    void giveUp();

    struct Read {
        std::shared_ptr<ProgressStore> store;
        /// Empty when the plan reads no progress.
        std::optional<SavedProgress> progress;
        /// The store's console lines from the opening and the reading, to be printed by whoever
        /// takes it (`applySavedProgress` does); the store prints its later lines itself.
        std::string heldLines;
    };
    /// Lets the reading change files, waits for it and hands the store over to the calling thread.
    /// Call once, from one thread.
    Read take();

  private:
    void answer(bool goAhead);

    ProgressReadingPlan plan_;
    std::promise<bool> goAhead_;
    bool answered_ = false;
    std::future<Read> reading_;
};

}  // namespace app
