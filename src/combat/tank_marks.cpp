#include "combat/tank_marks.h"

#include <memory>
#include <string_view>

#include "combat/enemy_marks.h"
#include "combat/tank_ai.h"

namespace combat {

namespace {

std::shared_ptr<engine::Image> overlay(EnemyTank& tank, const MarkImage& mark) {
    auto image = std::make_shared<engine::Image>(mark.file, mark.w, mark.h);
    // Where the hull lies: its centre at (−1, −1).
    image->x = tank.hull ? tank.hull->x : -1;
    image->y = tank.hull ? tank.hull->y : -1;
    tank.insert(image);
    return image;
}

}  // namespace

void addEnemyMarks(EnemyTank& tank) {
    const EnemyMarks& marks = enemyMarksOf(tank.settings.type);
    overlay(tank, marks.tracks);
    tank.plates.clear();
    for (const MarkImage& plate : marks.plates)
        if (!std::string_view(plate.file).empty()) tank.plates.push_back(overlay(tank, plate));
    showLivesLeft(tank);
}

void showLivesLeft(EnemyTank& tank) {
    for (std::size_t i = 0; i < tank.plates.size(); ++i)
        tank.plates[i]->isVisible = static_cast<int>(i) < tank.lives;
}

}  // namespace combat
