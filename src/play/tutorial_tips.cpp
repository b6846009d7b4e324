#include "play/tutorial_tips.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/config.h"
#include "app/level_listeners.h"
#include "app/progress.h"
#include "app/sound.h"
#include "screens/click_action.h"
#include "screens/wrapped_text.h"

namespace play {

namespace {

constexpr engine::Color GOLD{255, 217, 0, 255};

struct TipText {
    const char* title;
    const char* text;
    const char* preview;
};

constexpr std::array<TipText, TIP_COUNT> TIPS = {{
    {"Tip #1 - Moving", "Touch and drag anywhere on the screen to use the joystick", "JoystickPreview.png"},
    {"Tip #2 - Shooting", "Single tap anywhere on the screen to fire a bullet in that direction",
     "TargetPreview.png"},
    {"Tip #3 - The Mission",
     "Shoot down all enemy tanks and go through the exit to advance to the next level", "MissionPreview.png"},
    {"Tip #4 - Score",
     "Get a higher score with better accuracy, faster time, and more lives remaining (max 3)",
     "MissionPreview.png"},
}};

// The panel: 233 × 130 with its right and bottom edges 3 pixels inside the content area.
constexpr float PANEL_W = 233, PANEL_H = 130;
constexpr float PANEL_X = 360.5f, PANEL_Y = 252;
constexpr float PANEL_TOP = PANEL_Y - PANEL_H / 2;
constexpr float CONTROL_SIZE = 25;
constexpr float CONTROL_ALPHA = 0.8f;
// Text wrapped at twice its shown width (the panel less the preview's column and margins).
constexpr float TEXT_WRAP_WIDTH = 2 * (PANEL_W - 70 - 20);

/// A control: a button at (x, y) whose press clicks and whose release acts. It takes the touch in
/// every phase, so touching a control never steers or fires. `imageAlpha` is its image's opacity.
std::shared_ptr<screens::Button> control(app::App& app, engine::Group& parent, const char* file, float w,
                                         float h, float imageAlpha, engine::Point at,
                                         std::function<void()> action) {
    screens::ButtonOptions o;
    o.defaultImage = file;
    o.width = w;
    o.height = h;
    o.alpha = imageAlpha;
    o.x = at.x;
    o.y = at.y;
    o.onEvent = screens::clickThen(app, std::move(action));
    auto button = screens::newButton(app.engine, o);
    parent.insert(button);
    return button;
}

engine::GroupPtr newPage(app::App& app, engine::Group& tipsGroup, const TipText& tip) {
    engine::Engine& engine = app.engine;
    auto page = engine.newGroup(&tipsGroup);
    auto title = engine.newText(page.get(), tip.title, "Georgia-Bold", 30);
    title->color = GOLD;
    title->xScale = title->yScale = 0.5f;
    title->x = PANEL_X;
    title->y = PANEL_TOP + 1 + title->height() / 2;

    auto text = screens::autoWrappedText(app.engine, tip.text, "Georgia", 26, GOLD, TEXT_WRAP_WIDTH);
    if (text) {
        text->xScale = text->yScale = 0.5f;
        text->x = 385.5f;
        text->y = 259;
        page->insert(text);
    }
    auto preview = engine.newImage(page.get(), tip.preview, 60, 60);
    preview->x = 282;
    preview->y = 263;
    return page;
}

void showPage(TutorialTips& tips, int tip, float alpha) {
    if (tip >= 1 && tip <= TIP_COUNT) tips.pages[static_cast<std::size_t>(tip - 1)]->alpha = alpha;
}

/// Fades the panel and the icon to the given alphas; a fade still running is replaced, so a close
/// during the opening (or the other way round) never leaves two tweens fighting over one alpha.
void fadeTips(TutorialTips& tips, float panelAlpha, float iconAlpha) {
    engine::Engine& engine = tips.app.engine;
    if (tips.panelFade) engine.cancelTween(tips.panelFade);
    if (tips.iconFade) engine.cancelTween(tips.iconFade);
    engine::TweenOptions options;
    options.timeMs = TIPS_FADE_MS;
    engine::TweenTo panel;
    panel.alpha = panelAlpha;
    tips.panelFade = engine.tweenTo(tips.tipsGroup, panel, options);
    engine::TweenTo icon;
    icon.alpha = iconAlpha;
    tips.iconFade = engine.tweenTo(tips.tipsIcon, icon, options);
}

}  // namespace

std::unique_ptr<TutorialTips> setUpTips(app::App& app) {
    engine::Engine& engine = app.engine;
    auto tips = std::make_unique<TutorialTips>(app);
    TutorialTips* t = tips.get();

    tips->tipsGroup = engine.newGroup(&engine.screen());
    tips->tipsGroup->name = TIPS_GROUP_NAME;
    tips->panel = engine.newImage(tips->tipsGroup.get(), "TutorialBg.png", PANEL_W, PANEL_H);
    tips->panel->x = PANEL_X;
    tips->panel->y = PANEL_Y;
    auto& group = *tips->tipsGroup;
    tips->closeButton = control(app, group, "TutorialX.png", CONTROL_SIZE, CONTROL_SIZE, CONTROL_ALPHA,
                                {456.5f, 207.5f}, [t] { onTipsClose(*t); });
    tips->leftArrow = control(app, group, "TutorialLeft.png", CONTROL_SIZE, CONTROL_SIZE, CONTROL_ALPHA,
                              {264.5f, 296.5f}, [t] { onTipPrevious(*t); });
    tips->rightArrow = control(app, group, "TutorialRight.png", CONTROL_SIZE, CONTROL_SIZE, CONTROL_ALPHA,
                               {456.5f, 296.5f}, [t] { onTipNext(*t); });
    // Keys start on paging on: reading the tips is what the open panel is for.
    tips->rightArrow->startsKeyFocus = true;
    for (std::size_t i = 0; i < TIPS.size(); ++i) {
        tips->pages[i] = newPage(app, group, TIPS[i]);
        tips->pages[i]->alpha = 0;
    }
    group.alpha = 0;
    // The controls go above the pages: the previews reach over the left arrow's top and would hide it.
    for (auto* c : {&tips->closeButton, &tips->leftArrow, &tips->rightArrow}) (*c)->toFront();

    // The icon's own alpha is what fades; its image stays opaque.
    tips->tipsIcon =
        control(app, engine.screen(), "TutorialIcon.png", 30, 31, 1, {467, 306.5f}, [t] { onTipsIcon(*t); });
    tips->tipsIcon->name = TIPS_ICON_NAME;
    tips->tipsIcon->alpha = TIPS_ICON_ALPHA;

    if (app.flags.FLAG_DRAW_LEVEL) {
        tips->tipsIcon->alpha = 0;
    } else if (app.game.userFirstGame) {
        // The timer dies with the level's timers, before the tips themselves are gone.
        app::addLevelTimer(app, 0, [t] { showTips(*t); });
    }
    app.game.userFirstGame = false;
    app::saveDbFlag(app, app::DB_USER_FIRST_GAME_KEY, false);
    return tips;
}

void showTips(TutorialTips& tips) {
    if (!tips.tipsGroup || tips.tipsGroup->isRemoved() || tips.tipsGroup->alpha != 0) return;
    tips.currentTip = 1;
    for (int tip = 1; tip <= TIP_COUNT; ++tip) showPage(tips, tip, tip == 1 ? 1.0f : 0.0f);
    updateTipArrows(tips);
    fadeTips(tips, TIPS_OPEN_ALPHA, 0);
}

void updateTipArrows(TutorialTips& tips) {
    tips.leftArrow->isVisible = tips.currentTip > 1;
    tips.rightArrow->isVisible = tips.currentTip < TIP_COUNT;
}

void onTipsClose(TutorialTips& tips) {
    fadeTips(tips, 0, TIPS_ICON_ALPHA);
}

void onTipNext(TutorialTips& tips) {
    if (tips.currentTip >= TIP_COUNT) return;
    showPage(tips, tips.currentTip, 0);
    ++tips.currentTip;
    showPage(tips, tips.currentTip, 1);
    updateTipArrows(tips);
}

void onTipPrevious(TutorialTips& tips) {
    if (tips.currentTip <= 1) return;
    showPage(tips, tips.currentTip, 0);
    --tips.currentTip;
    showPage(tips, tips.currentTip, 1);
    updateTipArrows(tips);
}

void onTipsIcon(TutorialTips& tips) {
    showTips(tips);
}

void removeTips(TutorialTips& tips) {
    engine::Engine& engine = tips.app.engine;
    if (tips.panelFade) engine.cancelTween(tips.panelFade);
    if (tips.iconFade) engine.cancelTween(tips.iconFade);
    tips.panelFade = tips.iconFade = 0;
    if (tips.tipsGroup) tips.tipsGroup->removeSelf();
    if (tips.tipsIcon) tips.tipsIcon->removeSelf();
}

}  // namespace play
