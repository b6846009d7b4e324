#include "screens/join_banner.h"

#include "app/app.h"
#include "app/second_player.h"
#include "engine/engine.h"

namespace screens {

void joinFromChooser(app::App& app, const engine::KeyEvent& event) {
    const auto join = app::joinRequestOf(app.players, event);
    if (!join) return;
    app::seatSecondPlayer(app.players, *join, app.secondPlayerBindings);
    showJoinBanner(app.engine);
}

engine::GroupPtr showJoinBanner(engine::Engine& engine) {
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

}  // namespace screens
