#pragma once
// The game's side of the progress store: the keys it stores under, opening it at start-up, the one
// write operation `saveDbField`, the start-up read `readDbField`, and `loadSavedProgress` with the
// reward for packs that grew since the last start. Yes/no switches are `bool` in the game and the
// texts "yes" and "no" in the store; they are converted here only.

#include <memory>
#include <string>

#include "app/db_value.h"

namespace app {

struct App;
class ProgressStore;

/// "level_score_{level}" for pack 1, "level_score_{pack}_{level}" for the others.
std::string getLevelScoreDbKey(int pack, int level);
/// "max_level_unlocked" for pack 1, "max_level_unlocked_{pack}" for the others.
std::string getNumLevelsUnlockedDbKey(int pack);
/// "num_levels_previously_available" for pack 1, "..._{pack}" for the others.
std::string getNumLevelsPreviouslyAvailableDbKey(int pack);

/// Opens "data.db" in the documents directory (dropping its table first under
/// FLAG_ERASE_DB_CONTENTS_AT_START) and creates the table when needed.
void openProgressStore(App& app);
/// Upserts one key. A number is stored as its %.14g text, a text as it stands. Does nothing while
/// no store is open.
void saveDbField(App& app, const std::string& key, const DbValue& value);
/// Saves a yes/no switch as the text "yes" or "no".
void saveDbFlag(App& app, const std::string& key, bool on);
/// The stored value (a number or a text, by what the store holds), or `fallback`.
DbValue readDbField(App& app, const std::string& key, const DbValue& fallback);
/// Reads all saved progress into game and scores, in the fixed order, with the new-levels reward.
/// A stored value that would break the game (a pack or level out of range, a count that is not a
/// whole number, a flag other than "yes"/"no") takes its key's default.
void loadSavedProgress(App& app);
/// Closes the store; later saves do nothing.
void closeProgressStore(App& app);

/// The saves made while one lives reach the store together or not at all (a crash or kill in between
/// leaves the store as it was before them). For saves that only mean something together, such as a
/// level's best score and the global score that counts it. Nests.
class SaveBatch {
  public:
    explicit SaveBatch(App& app);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

  private:
    std::shared_ptr<ProgressStore> store_;
};

}  // namespace app
