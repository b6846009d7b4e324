#include "play/second_player.h"

#include <cmath>

#include "app/app.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
#include "play/level_session.h"
#include "world/partner_spawn.h"

namespace play {

engine::GroupPtr showJoinBanner(app::App& app) {
    engine::Engine& engine = app.engine;
    auto group = engine.newGroup(&engine.screen());
    group->name = JOIN_BANNER_NAME;
    auto box = engine.newRect(group.get(), 150, 26);
    box->fill = {0, 0, 0, 255};
    box->alpha = 140.0f / 255.0f;
    box->x = 240;
    box->y = 60;
    // Drawn at twice its size and shown at half scale, as the level's intro banner is.
    auto line = engine.newText(group.get(), PLAYER_2_JOINED_TEXT, "Helvetica-Bold", 32);
    line->xScale = line->yScale = 0.5f;
    line->color = {255, 255, 255, 230};
    line->x = 240;
    line->y = 60;
    engine::TweenTo to;
    to.alpha = 0;
    engine::TweenOptions options;
    options.delayMs = JOIN_BANNER_MS;
    options.timeMs = JOIN_BANNER_FADE_MS;
    // The tween holds the group while it runs.
    options.onComplete = [shown = group.get()] { shown->removeSelf(); };
    engine.tweenTo(group, to, std::move(options));
    return group;
}

void addPartner(LevelSession& session) {
    app::App& app = session.app;
    combat::LevelCombat& combat = session.combat;
    const world::LevelWorld& world = session.world;
    if (app.players.size() < 2 || combat.partner || app.flags.FLAG_DRAW_LEVEL || app.game.ended) return;
    if (world.plan.players.empty() || !world.playerGroup) return;
    const world::PlanPoint at = world::partnerSpawn(world.desc.cells, world.plan.players.front());
    auto tank = combat::newTank(app, combat, {world.playerGroup.get(), at.x, at.y, 2});
    // Player 1's tank shows its number while two play.
    if (combat.player && combat.player->hull) combat.player->hull->file = combat::NUMBERED_HULL_IMAGE;
    tank->unhurtUntilMs = app.engine.now() + combat::PARTNER_ARRIVAL_MS;
    session.secondPlayer.controls = installDesktopControls(app, 1);
}

void updateSecondPlayer(LevelSession& session) {
    app::App& app = session.app;
    SecondPlayer& second = session.secondPlayer;
    if (auto join = std::exchange(second.joinPending, std::nullopt); join && app.players.size() == 1) {
        app::seatSecondPlayer(app.players, *join);
        if (second.banner) second.banner->removeSelf();
        second.banner = showJoinBanner(app);
        addPartner(session);
    }
    const auto& tank = session.combat.partner;
    if (!combat::isInPlay(tank)) return;
    const double now = app.engine.now();
    const bool blinking = now < tank->unhurtUntilMs;
    const bool dim = blinking && std::fmod(now, ARRIVAL_BLINK_PERIOD_MS) < ARRIVAL_BLINK_PERIOD_MS / 2;
    tank->alpha = dim ? 0.3f : 1.0f;
}

void removeSecondPlayer(app::App& app, SecondPlayer& second) {
    if (second.banner) second.banner->removeSelf();
    second.banner.reset();
    if (second.controls) removeDesktopControls(app, *second.controls);
    second.joinPending.reset();
}

}  // namespace play
