/*
 * Builds player 2's lives display once, hidden, and then only switches its visibility. The frame's
 * update derives what shows from the seated players and the partner's tank, so no count is stored
 * here that could drift from the tank's. Removal empties the record, which the update takes as
 * nothing to show.
 */
#include "play/partner_lives.h"

#include "app/app.h"
#include "app/config.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "play/hud.h"

namespace play {

namespace {

/// The "2" at the plate's left; the icons follow, spaced as player 1's on the scoreboard.
constexpr float NUMBER_WIDTH = 16;
constexpr float ICON_WIDTH = 8;
constexpr float ICON_HEIGHT = 15;

}  // namespace

PartnerLives newPartnerLives(app::App& app) {
    engine::Engine& engine = app.engine;
    engine::Group& screen = engine.screen();
    PartnerLives lives;
    // The scoreboard's leather and trim, with player 2's disc under the "2" and a well for the icons.
    lives.plate = engine.newImage(&screen, "PartnerLives.png", PARTNER_LIVES_WIDTH, PARTNER_LIVES_HEIGHT);
    lives.plate->name = PARTNER_LIVES_NAME;
    lives.plate->anchorX = 0;
    lives.plate->anchorY = 0;
    lives.plate->x = PARTNER_LIVES_LEFT;
    lives.plate->y = 0;

    lives.number = newHudLabel(
        app, engine::Rect{PARTNER_LIVES_LEFT + 1, 0, NUMBER_WIDTH, PARTNER_LIVES_HEIGHT}, "2", "2");
    for (int i = 1; i <= app::NUM_LIVES; ++i) {
        auto icon = engine.newImage(&screen, "Life.png", ICON_WIDTH, ICON_HEIGHT);
        icon->name = PARTNER_LIFE_ICON_NAME;
        icon->anchorX = 0;
        icon->anchorY = 0;
        // Icons touch edge to edge after the number: icon 1 starts at 148 + 1 + 16 = 165, icon 2
        // at 173.
        icon->x = PARTNER_LIVES_LEFT + 1 + NUMBER_WIDTH + ICON_WIDTH * static_cast<float>(i - 1);
        // Centred in the plate's height: (24 - 15) / 2 = 4.5.
        icon->y = (PARTNER_LIVES_HEIGHT - ICON_HEIGHT) / 2;
        lives.icons.push_back(icon);
    }
    lives.plate->isVisible = false;
    lives.number->isVisible = false;
    for (auto& icon : lives.icons) icon->isVisible = false;
    return lives;
}

void updatePartnerLives(PartnerLives& lives, const app::App& app, const combat::LevelCombat& combat) {
    // An empty record, as in level-art capture or after removal, has no plate.
    if (!lives.plate || lives.plate->isRemoved()) return;
    const auto& tank = combat.partner;
    const bool shown = app.players.size() >= 2 && tank;
    const int left = shown ? tank->lives : 0;
    lives.plate->isVisible = shown;
    if (lives.number) lives.number->isVisible = shown;
    // Entry i stands for life i + 1: with 2 lives left, entries 0 and 1 show and the rest hide.
    for (std::size_t i = 0; i < lives.icons.size(); ++i)
        if (auto& icon = lives.icons[i]) icon->isVisible = shown && static_cast<int>(i) < left;
}

void removePartnerLives(PartnerLives& lives) {
    if (lives.plate) lives.plate->removeSelf();
    if (lives.number) lives.number->removeSelf();
    for (auto& icon : lives.icons)
        if (icon) icon->removeSelf();
    // Dropping the pointers makes a second removal, or a later update, find nothing to act on.
    lives = PartnerLives{};
}

}  // namespace play
