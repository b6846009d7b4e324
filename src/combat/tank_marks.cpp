/*
 * Gives a tank one overlay image for each of its marks that names a file, then keeps a single one
 * visible, chosen by the lives left.
 */
#include "combat/tank_marks.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "combat/enemy_marks.h"
#include "combat/tank_ai.h"

namespace combat {

void addEnemyMarks(EnemyTank& tank) {
    tank.marks.clear();
    for (const MarkImage& mark : enemyMarksOf(tank.settings.type).byLives) {
        if (std::string_view(mark.file).empty()) continue;
        auto image = std::make_shared<engine::Image>(mark.file, mark.w, mark.h);
        // Where the hull lies: its centre at (−1, −1).
        image->x = tank.hull ? tank.hull->x : -1;
        image->y = tank.hull ? tank.hull->y : -1;
        tank.insert(image);
        tank.marks.push_back(image);
    }
    showLivesLeft(tank);
}

void showLivesLeft(EnemyTank& tank) {
    if (tank.marks.empty()) return;
    // With three marks, 2 lives show the second, 0 lives still show the first and 5 show the
    // third.
    const int shown = std::clamp(tank.lives, 1, static_cast<int>(tank.marks.size()));
    for (std::size_t i = 0; i < tank.marks.size(); ++i)
        tank.marks[i]->isVisible = static_cast<int>(i) + 1 == shown;
}

}  // namespace combat
