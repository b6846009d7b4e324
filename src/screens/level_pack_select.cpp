/*
 * Builds the pack chooser's group: a backdrop, Back, one button per pack and, where the custom
 * levels scene exists, an arrow to it. The buttons share the exit that openChooserExit returned;
 * their handlers ask leaveChooser first and change scene if it returns true. A pack button passes
 * its number on in app.game.tmplevelpack, which newLevelSelect reads as it builds the next screen.
 * Keys go another way: openChooserExit is given one function for going back and one that lets a
 * second player join.
 */
#include "screens/level_pack_select.h"

#include "app/app.h"
#include "app/sound.h"
#include "screens/chooser_exit.h"
#include "screens/click_action.h"
#include "screens/join_banner.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"

namespace screens {

namespace {

void backToMenu(app::App& app) {
    app.engine.scenes().gotoScene(SCENE_MENU, engine::SceneEffect::SlideFromLeft);
}

}  // namespace

engine::GroupPtr newLevelPackSelect(app::App& app) {
    engine::Engine& engine = app.engine;
    auto group = engine.newGroup();

    auto background = engine.newImage(group.get(), "LevelPacksBackground.jpg", 480, 320);
    background->x = 240;
    background->y = 160;

    auto exit = openChooserExit(
        engine, [&app] { backToMenu(app); }, [&app](const engine::KeyEvent& e) { joinFromChooser(app, e); });

    addChooserBackButton(app.engine, *group, clickThen(app, [&app, exit] {
                             if (leaveChooser(app.engine, *exit)) backToMenu(app);
                         }));

    struct PackButton {
        int pack;
        const char* image;
        const char* over;
        float size;
        engine::Point at;
    };
    const PackButton packs[] = {{1, "LevelPack1Button.png", "LevelPack1ButtonOver.png", 153, {137, 166}},
                                {2, "LevelPack2Button.png", "LevelPack2ButtonOver.png", 149, {341, 174}}};
    for (const PackButton& p : packs) {
        ButtonOptions o;
        o.defaultImage = p.image;
        o.over = p.over;
        o.width = o.height = p.size;
        o.x = p.at.x;
        o.y = p.at.y;
        o.id = p.pack;
        // A press just sounds the click; leaving waits for the phase after it.
        o.onEvent = [&app, exit](const ButtonEvent& e) {
            if (e.phase == ButtonPhase::Press) {
                app::playSfx(app, app.audio.buttonClickSfx);
            } else if (leaveChooser(app.engine, *exit)) {
                // Set after leaveChooser has agreed, so a refused click leaves the earlier choice
                // alone, and before gotoScene, because the level chooser takes its pack from here.
                app.game.tmplevelpack = std::get<int>(*e.id);
                app.engine.scenes().gotoScene(SCENE_LEVEL_SELECT, engine::SceneEffect::SlideFromRight);
            }
            return true;
        };
        auto button = newButton(app.engine, o);
        // Compares addresses, which works because p is a reference into packs; with a copy no
        // button would match and none would start with the key focus.
        button->startsKeyFocus = &p == &packs[0];
        group->insert(button);
    }
    // The player's own levels are the chooser's next page, reached by the arrow the level chooser
    // turns its pages with, in the corner the two packs leave free; only where that page exists.
    if (engine.scenes().has(SCENE_CUSTOM_LEVELS)) {
        ButtonOptions next;
        next.defaultImage = "LevelsRightButton.png";
        next.over = "LevelsRightButtonOver.png";
        next.width = 60;
        next.height = 40;
        next.x = CUSTOM_PAGE_BUTTON.x;
        next.y = CUSTOM_PAGE_BUTTON.y;
        next.onEvent = clickThen(app, [&app, exit] {
            if (leaveChooser(app.engine, *exit))
                app.engine.scenes().gotoScene(SCENE_CUSTOM_LEVELS, engine::SceneEffect::SlideFromRight);
        });
        auto button = newButton(app.engine, next);
        button->name = CUSTOM_PAGE_BUTTON_NAME;
        group->insert(button);
    }
    return group;
}

}  // namespace screens
