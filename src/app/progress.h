#pragma once
// The game's side of the progress store: the keys it stores under, the one write operation
// `saveDbField`, the read `readDbField`, and start-up's reading of the saved progress with the reward
// for packs that grew since the last start. Yes/no switches are `bool` in the game and the
// texts "yes" and "no" in the store; they are converted here only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/db_value.h"
#include "app/one_based.h"
#include "app/progress_store.h"
#include "app/records.h"

namespace app {

struct App;

/// "level_score_{level}" for pack 1, "level_score_{pack}_{level}" for the others.
std::string getLevelScoreDbKey(int pack, int level);
/// "max_level_unlocked" for pack 1, "max_level_unlocked_{pack}" for the others.
std::string getNumLevelsUnlockedDbKey(int pack);
/// "num_levels_previously_available" for pack 1, "..._{pack}" for the others.
std::string getNumLevelsPreviouslyAvailableDbKey(int pack);

/// Upserts one key. A number is stored as its %.14g text, a text as it stands. Does nothing while
/// no store is open or the title screen's demonstration plays.
void saveDbField(App& app, const std::string& key, const DbValue& value);
/// Raises a number that only grows (a level's best, an unlocked count) and the global score that
/// counts it, against what the store holds inside the save's transaction (see DbRaise); without a
/// store, or while the demonstration plays, against the held numbers and saving nothing.
DbRaised raiseDbField(App& app, const DbRaise& raise);
/// The raise of a level's best score to `total`, whose gain goes to the global score.
DbRaise bestScoreRaise(int pack, int level, double total, double heldBest, double heldGlobalScore);
/// The unlock bonus of opening level `count` of `pack`: added to the global score when the stored
/// unlocked count is below `count`, which the unlock saved after it in the same batch then raises.
DbRaise unlockBonusRaise(int pack, int count, int heldCount, double heldGlobalScore);
/// The raise of a pack's unlocked count to `count`.
DbRaise unlockedCountRaise(int pack, int count, int heldCount);
/// Saves a yes/no switch as the text "yes" or "no".
void saveDbFlag(App& app, const std::string& key, bool on);
/// The stored value (a number or a text, by what the store holds), or `fallback`.
DbValue readDbField(App& app, const std::string& key, const DbValue& fallback);
/// All saved progress as start-up reads it, before it goes into game and scores: what may be read
/// on a thread of its own, away from the game's state.
struct SavedProgress {
    OneBased<int> numLevelsUnlocked;
    int curlevelpack = 1;
    int curlevel = 1;
    bool musicOn = true;
    bool sfxOn = true;
    Scores scores;
    double globalScore = 0;
    bool userFirstGame = true;
    bool userHasntWon = true;

    /// A global score the new-levels reward hands to the leaderboard, and how many characters of
    /// the store's held console lines came before it.
    struct LeaderboardScore {
        double score = 0;
        std::size_t heldLinesBefore = 0;
    };
    std::vector<LeaderboardScore> leaderboardScores;
};

/// Reads the saved progress of `packs` packs of numlevels[pack] levels from `store` (null: every
/// value its default), in the fixed order, and saves the new-levels reward, touching no game state.
/// A stored value that would break the game (a pack or level out of range, a count that is not a
/// whole number, a flag other than "yes"/"no") takes its key's default. `maySave`, when given, is
/// asked before the reward's saves; false stops the reading there with nothing saved.
std::optional<SavedProgress> readSavedProgress(ProgressStore* store, int packs,
                                               const OneBased<int>& numlevels,
                                               const std::function<bool()>& maySave);
/// Puts `saved` into game and scores, then prints `heldLines` (the store's console lines held while
/// it was read) with the leaderboard's submissions of the reward at their places among them.
void applySavedProgress(App& app, const SavedProgress& saved, const std::string& heldLines);
/// Closes the store; later saves do nothing.
void closeProgressStore(App& app);

/// The saves made while one lives reach the store together or not at all (a crash or kill in between
/// leaves the store as it was before them). For saves that only mean something together, such as a
/// level's best score and the global score that counts it. Nests.
class SaveBatch {
  public:
    /// `commitBehind`: the commit, which waits for the disk, runs behind the game (see
    /// ProgressStore::endBatch); ProgressStore::finishWrites() or the store's next use waits for it.
    explicit SaveBatch(App& app, bool commitBehind = false);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

  private:
    std::shared_ptr<ProgressStore> store_;
    bool commitBehind_;
};

}  // namespace app
