/*
 * Creates one full-screen rectangle ahead of time and then only switches its visibility, so a hit
 * costs a timer rather than a new display object.
 */
#include "play/hit_flash.h"

#include "app/app.h"

namespace play {

engine::DisplayPtr newHitFlash(app::App& app) {
    auto flash = app.engine.newRect(&app.engine.screen(), engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
    flash->name = HIT_FLASH_NAME;
    flash->fill = {239, 42, 44, 255};
    flash->alpha = 0.15f;
    flash->x = engine::CONTENT_WIDTH / 2;
    flash->y = engine::CONTENT_HEIGHT / 2;
    flash->isVisible = false;
    return flash;
}

void flashRed(app::App& app, const engine::DisplayPtr& redFlash) {
    if (!redFlash || redFlash->isRemoved()) return;
    redFlash->isVisible = true;
    // The timer holds only a weak reference, so a pending one cannot keep the rectangle alive. A
    // second hit 100 ms after the first is hidden by the first timer, 50 ms later.
    std::weak_ptr<engine::DisplayObject> weak = redFlash;
    app.game.levelTimers.push_back(app.engine.performWithDelay(HIT_FLASH_MS, [weak] {
        if (auto flash = weak.lock()) unflashRed(flash);
    }));
}

void unflashRed(const engine::DisplayPtr& redFlash) {
    if (redFlash) redFlash->isVisible = false;
}

}  // namespace play
