#pragma once
// The HUD's count of the enemies left: a plate right of the scoreboard, beside the time, with an
// enemy's badge and the number, rewritten at every kill. Fixed on the screen layer; removed by the
// level's cleanup.

#include <memory>

#include "engine/display_object.h"
#include "screens/ui_label.h"

namespace app {
struct App;
}

namespace play {

/// The plate's top-left corner and size, content pixels: right of the scoreboard (which ends at 98).
inline constexpr float ENEMY_COUNT_LEFT = 100;
inline constexpr float ENEMY_COUNT_WIDTH = 46;
inline constexpr float ENEMY_COUNT_HEIGHT = 24;

/// Names of its objects on the screen layer, by which tests and tools find them.
inline constexpr const char* ENEMY_COUNT_NAME = "enemyCount";
inline constexpr const char* ENEMY_COUNT_LABEL_NAME = "enemyCountLabel";

struct EnemyCount {
    std::shared_ptr<engine::Image> plate;
    std::shared_ptr<screens::Label> label;
};

/// Puts the plate and its number (0 until updateEnemyCount) on the screen layer.
EnemyCount newEnemyCount(app::App& app);

/// Shows `alive` enemies left; nothing without the label.
void updateEnemyCount(EnemyCount& count, int alive);

/// Removes the plate and its number; safe twice.
void removeEnemyCount(EnemyCount& count);

}  // namespace play
