#include "play/enemy_count.h"

#include <string>

#include "app/app.h"
#include "play/hud.h"

namespace play {

namespace {

/// The plate's well for the number, from its left edge (the badge takes the rest).
constexpr float WELL_LEFT = 19;
constexpr float WELL_WIDTH = 24;

}  // namespace

EnemyCount newEnemyCount(app::App& app) {
    engine::Group& screen = app.engine.screen();
    EnemyCount count;
    count.plate = app.engine.newImage(&screen, "EnemyCount.png", ENEMY_COUNT_WIDTH, ENEMY_COUNT_HEIGHT);
    count.plate->name = ENEMY_COUNT_NAME;
    count.plate->anchorX = 0;
    count.plate->anchorY = 0;
    count.plate->x = ENEMY_COUNT_LEFT;
    count.plate->y = 0;

    // Set as the time label is, so the two read as one scoreboard.
    count.label =
        newHudLabel(app, engine::Rect{ENEMY_COUNT_LEFT + WELL_LEFT, 0, WELL_WIDTH, ENEMY_COUNT_HEIGHT}, "0",
                    "0123456789");
    count.label->name = ENEMY_COUNT_LABEL_NAME;
    return count;
}

void updateEnemyCount(EnemyCount& count, int alive) {
    if (!count.label || count.label->isRemoved()) return;
    count.label->setText(screens::LabelText(std::to_string(alive < 0 ? 0 : alive)));
}

void removeEnemyCount(EnemyCount& count) {
    if (count.plate) count.plate->removeSelf();
    if (count.label) count.label->removeSelf();
    count = EnemyCount{};
}

}  // namespace play
