#pragma once
// Each player's kills and accuracy beside the completion popup of a level won by two: player 1's to
// the left of the popup's frame, player 2's to the right, moving nothing the popup places.

#include <string>

namespace app {
struct App;
}
namespace combat {
struct LevelCombat;
struct PlayerTank;
}  // namespace combat

namespace play {

/// Name of each player's tally group inside the popup ("playerTally1", "playerTally2").
std::string playerTallyName(int player);

/// A tank's accuracy: its hits on enemies out of the shells it fired, in whole percent; 100 when it
/// fired none.
int tankAccuracyPercent(const combat::PlayerTank& tank);

/// Puts both players' tallies into the popup shown now (they go with it); nothing without one.
void showPlayerTallies(app::App& app, const combat::LevelCombat& combat);

}  // namespace play
