#pragma once
// Best scores of the player's own levels, keyed by file name: "custom_level_score_{file name}". They
// sit beside the packs' keys and never enter the global score.

#include <string>

namespace app {

struct App;

/// The store key of the custom level `fileName`'s best score.
std::string getCustomLevelScoreDbKey(const std::string& fileName);

/// The custom level's best score as stored; 0 when none is.
double readCustomLevelBest(App& app, const std::string& fileName);

/// Stores `total` as the custom level's best when it beats the stored one; returns whether it did.
bool saveCustomLevelBest(App& app, const std::string& fileName, double total);

}  // namespace app
