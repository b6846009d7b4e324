#pragma once
// Puts an enemy's marks (combat/enemy_marks.h) on its tank and shows the one for its lives left.

namespace combat {

struct EnemyTank;

/// Inserts the tank's overlays into the tank's group, after whatever it holds (the hull) and before
/// the turret is inserted, into `tank.marks`, and shows the one for its lives.
void addEnemyMarks(EnemyTank& tank);

/// Shows the overlay for the tank's lives left (a heavy tank's second plate goes at its first hit);
/// with none left, the one-life look stays until the tank goes.
void showLivesLeft(EnemyTank& tank);

}  // namespace combat
