#include "play/hit_flash.h"

#include "app/app.h"
#include "app/level_listeners.h"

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
    // The timer finds the flash by a weak handle, given back once it has run (a weak_ptr in the
    // callback would take a heap block on every hit).
    const engine::WeakHandles::Ticket handle = app.handles.take(redFlash);
    app::addLevelTimer(app, HIT_FLASH_MS, [appPtr = &app, handle] {
        if (auto flash = appPtr->handles.lock(handle)) unflashRed(flash);
        appPtr->handles.giveBack(handle);
    });
}

void unflashRed(const engine::DisplayPtr& redFlash) {
    if (redFlash) redFlash->isVisible = false;
}

}  // namespace play
