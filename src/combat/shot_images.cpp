/*
 * Prepares the shell images of the player's tank and the enemies, then the flash image, so the
 * tanks must be built before it runs.
 */
#include "combat/shot_images.h"

#include "app/app.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"

namespace combat {

void prepareShotImages(app::App& app, const LevelCombat& level) {
    if (level.player) app.engine.prepareImage(level.player->bullet.location);
    for (const auto& enemy : level.enemies)
        if (enemy) app.engine.prepareImage(enemy->bullet.location);
    app.engine.prepareImage(BULLET_FLASH_IMAGE);
}

}  // namespace combat
