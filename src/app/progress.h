#pragma once
// The game's side of the progress store: opening it at start-up, the one write operation
// `saveDbField`, the start-up read `readDbField`, and `loadSavedProgress` with the reward for packs
// that grew since the last start.

#include <string>


namespace app {

struct App;

/// Opens "data.db" in the documents directory (dropping its table first under
/// FLAG_ERASE_DB_CONTENTS_AT_START) and creates the table when needed.
void openProgressStore(App& app);
/// Reads all saved progress into game and scores, in the fixed order, with the new-levels reward.
void loadSavedProgress(App& app);
/// Closes the store; later saves do nothing.
void closeProgressStore(App& app);

}  // namespace app
