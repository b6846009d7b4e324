#include "screens/menu.h"

#include <memory>

#include "app/app.h"
#include "app/outside_services.h"
#include "app/progress.h"
#include "app/sound.h"
#include "scoring/score.h"
#include "screens/click_action.h"
#include "screens/high_scores_board.h"
#include "screens/letterbox_bars.h"
#include "screens/options_screen.h"
#include "screens/popup_menu.h"
#include "screens/preloader.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"
#include "screens/ui_label.h"

namespace screens {

namespace {

constexpr engine::Color GOLD{255, 217, 0, 255};

/// What the menu's buttons share while it is shown. It holds the switches weakly: the group owns them.
struct MenuState {
    // Filled at the very end of newMenu, after the handlers that use it are made. They share this
    // object and not a copy, so they still find the bars.
    LetterboxBars bars;
    // A strong pointer here would form a cycle, since the switch's handler owns the state.
    std::weak_ptr<Button> sfxSwitch;
    std::weak_ptr<Button> musicSwitch;
};

/// The menu's group, which keeps what the menu shares, so that a change the menu does not ask for
/// itself can still clear what it put on the screen.
struct MenuGroup : engine::Group {
    std::shared_ptr<MenuState> state;
};

/// A switch's "off" image shows exactly while its setting is off.
/// The "off" image covers the switch while it is off.
float switchAlpha(bool on) {
    return on ? 0.0f : 1.0f;
}

std::shared_ptr<Button> addButton(app::App& app, engine::Group& group, const char* image, const char* over,
                                  float w, float h, engine::Point at, ButtonEventCallback onEvent) {
    ButtonOptions o;
    o.defaultImage = image;
    o.over = over;
    o.width = w;
    o.height = h;
    o.x = at.x;
    o.y = at.y;
    o.onEvent = std::move(onEvent);
    auto button = newButton(app.engine, o);
    group.insert(button);
    return button;
}

void toggleSfx(app::App& app, MenuState& state) {
    auto& game = app.game;
    // Keeps the setting from before the flip, because the analytics text and the confirming click
    // are chosen after game.sfxOn has changed.
    const bool turningOff = game.sfxOn;
    game.sfxOn = !turningOff;
    app::saveDbFlag(app, app::DB_SFX_ON_KEY, game.sfxOn);
    // The switch may already be gone with its group; the setting is changed and saved all the
    // same.
    if (auto sw = state.sfxSwitch.lock()) sw->alpha = switchAlpha(game.sfxOn);
    app::util::logAnalyticsEvent(app,
                                 turningOff ? "SFX off button in main menu" : "SFX on button in main menu");
    // Turning effects on is confirmed by the first click that sounds again.
    if (!turningOff) app::playSfx(app, app.audio.buttonClickSfx);
}

void toggleMusic(app::App& app, MenuState& state) {
    auto& game = app.game;
    const bool turningOff = game.musicOn;
    // The flip has to come before playGameMusic, which starts nothing while the music setting is
    // off.
    game.musicOn = !turningOff;
    app::saveDbFlag(app, app::DB_MUSIC_ON_KEY, game.musicOn);
    if (auto sw = state.musicSwitch.lock()) sw->alpha = switchAlpha(game.musicOn);
    if (turningOff) {
        app::stopGameMusic(app);
        app::util::logAnalyticsEvent(app, "Music off button in main menu");
    } else {
        app::playGameMusic(app);
        app::util::logAnalyticsEvent(app, "Music on button in main menu");
    }
}

std::shared_ptr<Button> addSwitch(app::App& app, engine::Group& group, const char* image, float w,
                                  engine::Point at, bool setting, ButtonEventCallback onEvent) {
    // The same image serves as normal and pressed look, so a touch does not change the picture;
    // only alpha tells the two settings apart.
    auto sw = addButton(app, group, image, image, w, 59, at, std::move(onEvent));
    sw->alpha = switchAlpha(setting);
    // Invisible while the setting is on, yet it must still take the touch that turns it off.
    sw->isHitTestable = true;
    return sw;
}

}  // namespace

void installQuitConfirmation(app::App& app) {
    if (app.platformName == "Android") return;
    app.engine.input().addKeyListener([&app](const engine::KeyEvent& e) {
        engine::SceneManager& scenes = app.engine.scenes();
        // Returning false leaves the key to other listeners, so this one does not interfere with
        // the back key on other screens or during a scene change.
        if (e.action() != engine::KeyAction::Back || scenes.currentScene() != SCENE_MENU ||
            scenes.isChanging())
            return false;
        // The press is consumed as well, but only the release asks, so one stroke of the key calls
        // askToQuit once.
        if (e.phase == engine::KeyPhase::Up) askToQuit(app);
        return true;
    });
}

void askToQuit(app::App& app) {
    if (shownPopup(app)) {
        // Removes the popup without running its button handler, so nothing quits. This applies to
        // whichever popup is open, not just the quit question.
        cleanup(app);  // the back key again: Cancel
        return;
    }
    PopupOptions options;
    options.popupType = POPUP_TYPE_IN_GAME;
    options.title = QUIT_QUESTION;
    // An empty message adds no line and takes no room in the popup.
    options.message = "";
    options.buttonLabels = {"Quit", "Cancel"};
    // Counted from 1 in the order of the labels, so 2 is Cancel and a confirm key pressed by
    // reflex does not end the run.
    options.focusedButton = 2;
    // The store closes with the run's exit listeners.
    options.buttonHandler = [&app](const ButtonId& row) {
        // Ids also count from 1, so 1 is Quit. Cancel arrives as 2 and needs no branch, since the
        // popup is already removed when this handler runs.
        if (row == ButtonId{1}) app.engine.requestQuit();
    };
    newPopupMenu(app, options);
}

void clearMenuScreen(app::App& app) {
    if (auto menu = std::dynamic_pointer_cast<MenuGroup>(app.engine.scenes().sceneGroup()))
        removeLetterboxBars(menu->state->bars);
}

engine::GroupPtr newMenu(app::App& app) {
    engine::Engine& engine = app.engine;
    app::playGameMusic(app);

    const MenuLayout& at = app.SHOW_ADS ? MENU_LAYOUT_ADS : MENU_LAYOUT_NO_ADS;
    auto state = std::make_shared<MenuState>();
    auto group = std::make_shared<MenuGroup>();
    group->state = state;

    auto background = engine.newImage(group.get(), MENU_BACKGROUND, 480, 320);
    background->x = 240;
    background->y = 160;

    LabelOptions title;
    title.bounds = engine::Rect{26, 5, 150, 20};
    title.text = scoring::getGlobalScoreString();
    title.font = "Georgia-Bold";
    title.size = 18;
    title.textColor = GOLD;
    title.emboss = true;
    title.align = "left";
    group->insert(newLabel(app.engine, title));
    LabelOptions value = title;
    value.bounds = engine::Rect{0, 23, 105, 20};
    value.text = scoring::getGlobalScoreValue(app);
    value.align = "center";
    group->insert(newLabel(app.engine, value));

    addButton(app, *group, MENU_START_BUTTON, "StartGameButtonOver.png", 245, 55, at.start,
              clickThen(app, [&app, state] {
                  removeLetterboxBars(state->bars);
                  preloader::changeScene(app.engine, SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
              }));
    addButton(app, *group, MENU_LEVEL_SELECT_BUTTON, "LevelSelectButtonOver.png", 245, 55, at.levelSelect,
              clickThen(app, [&app, state] {
                  removeLetterboxBars(state->bars);
                  app.engine.scenes().gotoScene(SCENE_LEVEL_PACK_SELECT, engine::SceneEffect::SlideFromRight);
              }));
    addButton(app, *group, MENU_HIGH_SCORES_BUTTON, "HighScoresButtonOver.png", 245, 55, at.highScores,
              clickThen(app, [&app] {
                  app::util::logAnalyticsEvent(app, "OpenFeint button in main menu");
                  if (app::util::hasLeaderboardDashboard(app))
                      app::util::launchOpenFeintDashboard(app);
                  else
                      showHighScoresBoard(app);
              }));
    // A desktop without a store page to open shows no Rate button at all.
    if (app::util::hasRatingPage(app))
        addButton(app, *group, "RateAppButton.png", "RateAppButtonOver.png", 66, 64, at.rateApp,
                  clickThen(app, [&app] {
                      app::util::logAnalyticsEvent(app, "Rate app button in main menu");
                      app::util::rateApp(app);
                  }));

    auto decoration = engine.newImage(group.get(), MENU_DECORATION, 85, 108);
    decoration->x = at.decoration.x;
    decoration->y = at.decoration.y;

    // The effects switch makes no click of its own on press: turning effects on clicks once they sound.
    state->sfxSwitch = addSwitch(app, *group, "SfxOff.png", 36, MENU_SFX_SWITCH, app.game.sfxOn,
                                 [&app, state](const ButtonEvent& e) {
                                     if (e.phase == ButtonPhase::Release) toggleSfx(app, *state);
                                     return true;
                                 });
    state->musicSwitch = addSwitch(app, *group, "MusicOff.png", 34, MENU_MUSIC_SWITCH, app.game.musicOn,
                                   clickThen(app, [&app, state] { toggleMusic(app, *state); }));

    // Small icons beside the switches, clear of everything the menu places: Options, and on a
    // desktop the quit a mouse player can see.
    addButton(app, *group, OPTIONS_ICON, "OptionsButtonOver.png", OPTIONS_ICON_SIZE, OPTIONS_ICON_SIZE,
              MENU_OPTIONS_ICON, clickThen(app, [&app] { showOptions(app, {}); }));
    if (app.platformName != "Android")
        addButton(app, *group, MENU_QUIT_ICON_IMAGE, "QuitButtonOver.png", OPTIONS_ICON_SIZE,
                  OPTIONS_ICON_SIZE, MENU_QUIT_ICON, clickThen(app, [&app] { askToQuit(app); }));

    state->bars = addLetterboxBars(engine);
    return group;
}

}  // namespace screens
