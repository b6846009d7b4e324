/*
 * Builds the banner from a translucent box and two text lines, then leaves its fade to a level
 * timer. The text comes from the test-play, the custom level, or the current pack and level
 * numbers. The timer holds the group weakly, so it neither keeps the banner alive nor fades one
 * that is gone.
 */
#include "play/level_intro.h"

#include <string>

#include "app/app.h"
#include "app/config.h"
#include "app/level_listeners.h"
#include "levels/custom_levels.h"

namespace play {

namespace {

/// The intro of a custom level: the list's name above the level's, cut to fit the banner.
constexpr const char* CUSTOM_PACK_TITLE = "Custom";
constexpr std::size_t CUSTOM_TITLE_BYTES = 12;

/// One banner line: drawn at twice its size and shown at half scale, so it stays sharp.
void bannerLine(app::App& app, engine::Group& group, const std::string& text, float y) {
    auto line = app.engine.newText(&group, text, "Helvetica-Bold", 32);
    line->xScale = line->yScale = 0.5f;
    line->color = {255, 255, 255, 230};
    line->x = 240;
    line->y = y;
}

}  // namespace

engine::GroupPtr newLevelIntro(app::App& app) {
    engine::Engine& engine = app.engine;
    auto group = engine.newGroup(&engine.screen());
    group->name = LEVEL_INTRO_NAME;
    auto box = engine.newRect(group.get(), 135, 64);
    box->fill = {0, 0, 0, 255};
    // About 0.55, set on the box alone, so the text keeps its own opacity.
    box->alpha = 140.0f / 255.0f;
    box->x = 240;
    box->y = 160;

    // A test-play is asked for first: its name wins if a custom level is set too.
    if (app.game.testPlay) {
        bannerLine(app, *group, "Test Play", 148);
        bannerLine(app, *group, app.game.testPlay->name, 170);
    } else if (app.game.customLevel) {
        bannerLine(app, *group, CUSTOM_PACK_TITLE, 148);
        bannerLine(app, *group, levels::levelTitle(app.game.customLevel->fileName, CUSTOM_TITLE_BYTES), 170);
    } else {
        // Packs count from 1 and the table from 0, so pack 2 reads entry 1. A pack out of range
        // leaves the upper line empty.
        const int pack = app.game.curlevelpack;
        const std::string packName = pack >= 1 && pack <= app::NUM_LEVEL_PACKS
                                         ? app::LEVEL_PACK_NAMES[static_cast<std::size_t>(pack - 1)]
                                         : "";
        bannerLine(app, *group, packName, 148);
        bannerLine(app, *group, "Level " + std::to_string(app.game.curlevel), 170);
    }

    if (app.flags.FLAG_DRAW_LEVEL) group->alpha = 0;
    std::weak_ptr<engine::Group> weak = group;
    app::App* appPtr = &app;
    // The session may still hold a group already taken off the screen, so a live pointer alone is
    // not enough.
    app::addLevelTimer(app, LEVEL_INTRO_SHOW_MS, [appPtr, weak] {
        if (auto g = weak.lock(); g && !g->isRemoved()) fadeLevelIntro(*appPtr, g);
    });
    return group;
}

void fadeLevelIntro(app::App& app, const engine::GroupPtr& levelIntroGroup) {
    if (!levelIntroGroup) return;
    engine::TweenTo to;
    to.alpha = 0;
    engine::TweenOptions options;
    options.timeMs = LEVEL_INTRO_FADE_MS;
    app.engine.tweenTo(levelIntroGroup, to, options);
}

}  // namespace play
