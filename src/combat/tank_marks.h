#pragma once
// Puts an enemy's marks (combat/enemy_marks.h) on its tank and keeps its armour plates in step with
// its lives.

namespace combat {

struct EnemyTank;

/// Inserts the tank's track mark and its plates into the tank's group, after whatever it holds (the
/// hull) and before the turret is inserted; the plates go into `tank.plates`, showing its lives.
void addEnemyMarks(EnemyTank& tank);

/// Shows plates 1 … lives and hides the rest (a heavy tank's second plate goes at its first hit).
void showLivesLeft(EnemyTank& tank);

}  // namespace combat
