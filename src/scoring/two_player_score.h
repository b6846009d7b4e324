#pragma once
// A level won by two: scored by the one formula over both (accuracy from both players' shells,
// health as both tanks' lives out of twice NUM_LIVES), its best kept under keys of its own, apart
// from every single-player key: it raises no global score, reaches no leaderboard and opens no level.

#include <string>

#include "scoring/score.h"

namespace app {
struct App;
}

namespace scoring {

/// "two_player_score_{pack}_{level}": the best two-player score of a level.
std::string twoPlayerScoreDbKey(int pack, int level);

/// The level's best two-player score in the store; 0 when none (or no store).
double twoPlayerBest(app::App& app, int pack, int level);

/// The finish of the level just played by two in `time`: both tanks' lives (level.lives and
/// `partnerLives`) out of 2 × NUM_LIVES, no unlock.
LevelFinish twoPlayerFinish(const app::App& app, LevelTime time, int partnerLives, double heldBest);

/// Scores the level just won by two into levelScore and raises its two-player best in the store.
void calcAndStoreTwoPlayerScore(app::App& app, LevelTime time, int partnerLives);

}  // namespace scoring
