/*
 * Builds a level's heads-up display and returns its objects in one record, which the update
 * functions then change in place. newHud creates everything and sets the icons from the level's
 * lives; after that updateLifeLabels only changes opacity and updateTime only rewrites text, so
 * neither creates objects. removeHud takes the objects off the screen and empties the record,
 * after which both updates find nothing to change.
 */
#include "play/hud.h"

#include "app/app.h"
#include "app/config.h"
#include "app/time_keeper.h"

namespace play {

namespace {

constexpr engine::Color GOLD{255, 217, 0, 255};

}  // namespace

Hud newHud(app::App& app, std::function<bool(const engine::TouchEvent&)> onPauseTouch) {
    engine::Engine& engine = app.engine;
    engine::Group& screen = engine.screen();
    Hud hud;

    hud.menuButton = engine.newGroup(&screen);
    hud.menuButton->name = MENU_BUTTON_NAME;
    hud.menuButtonImage =
        engine.newImage(hud.menuButton.get(), "PauseButton.png", PAUSE_BUTTON_WIDTH, PAUSE_BUTTON_HEIGHT);
    hud.menuButtonImage->x = PAUSE_BUTTON_X;
    hud.menuButtonImage->y = PAUSE_BUTTON_Y;
    // Only the upper right part of the image pauses, so a touch near the arena's top edge still steers.
    const float touchW = PAUSE_TOUCH_SHARE * PAUSE_BUTTON_WIDTH;
    const float touchH = PAUSE_TOUCH_SHARE * PAUSE_BUTTON_HEIGHT;
    hud.menuButtonTouch = engine.newRect(hud.menuButton.get(), touchW, touchH);
    hud.menuButtonTouch->name = MENU_BUTTON_TOUCH_NAME;
    hud.menuButtonTouch->anchorX = 0;
    hud.menuButtonTouch->anchorY = 0;
    // With the anchor at the top-left corner, x is 480 - 0.65 * 66 = 437.1, so touches count from
    // there to the right edge and 26 pixels down, while the image itself starts at 414.
    hud.menuButtonTouch->x = engine::CONTENT_WIDTH - touchW;
    hud.menuButtonTouch->y = 0;
    hud.menuButtonTouch->isVisible = false;
    hud.menuButtonTouch->isHitTestable = true;
    hud.menuButtonTouch->addTouchListener(std::move(onPauseTouch));

    hud.scoreboard = engine.newImage(&screen, "Scoreboard.png", 98, 33);
    hud.scoreboard->name = SCOREBOARD_NAME;
    hud.scoreboard->x = 49;
    hud.scoreboard->y = 16.5f;

    // The time changes every second: its digits and colon are drawn from glyphs rendered once.
    hud.timeLabel = newHudLabel(app, engine::Rect{46, 0, 40, 24}, "00:00", "0123456789:");
    hud.timeLabel->name = TIME_LABEL_NAME;

    for (int i = 1; i <= app::NUM_LIVES; ++i) {
        auto life = engine.newImage(&screen, "Life.png", 8, 15);
        life->name = LIFE_ICON_NAME;
        life->anchorX = 0;
        life->anchorY = 0;
        // Icons are 8 wide and stand edge to edge: icon 1 at 17, icon 2 at 25, icon 3 at 33.
        life->x = 17.0f + 8.0f * static_cast<float>(i - 1);
        life->y = 4;
        hud.lifeLabels.push_back(life);
    }
    updateLifeLabels(hud, app.level.lives);
    return hud;
}

std::shared_ptr<screens::Label> newHudLabel(app::App& app, const engine::Rect& bounds, const char* text,
                                            const char* glyphs) {
    screens::LabelOptions label;
    label.bounds = bounds;
    label.text = screens::LabelText(text);
    label.font = "Helvetica-Bold";
    label.textColor = GOLD;
    label.size = 14;
    label.emboss = true;
    label.align = "center";
    auto made = screens::newLabel(app.engine, label);
    // All the label's text layers that exist are switched to the same glyphs, so `glyphs` must
    // hold every character the label will ever show.
    for (const auto& t : {made->text, made->shadow, made->highlight})
        if (t) t->drawFromGlyphs(glyphs);
    made->align();
    app.engine.screen().insert(made);
    return made;
}

void updateLifeLabels(Hud& hud, int lives) {
    for (std::size_t i = 0; i < hud.lifeLabels.size(); ++i) {
        // With 2 lives, entries 0 and 1 show. The signed comparison makes a negative count hide
        // every icon, and a count above the number of icons shows them all.
        if (auto& icon = hud.lifeLabels[i]) icon->alpha = static_cast<int>(i) < lives ? 1.0f : 0.0f;
    }
}

void updateTime(Hud& hud, const app::TimeKeeper& timeKeeper) {
    if (!hud.timeLabel || hud.timeLabel->isRemoved()) return;
    hud.timeLabel->setText(screens::LabelText(timeKeeper.getUpdatedTimeString()));
}

void removeHud(Hud& hud) {
    // The button's image and touch area are children of this group, so they leave with it.
    if (hud.menuButton) hud.menuButton->removeSelf();
    if (hud.timeLabel) hud.timeLabel->removeSelf();
    if (hud.scoreboard) hud.scoreboard->removeSelf();
    for (auto& life : hud.lifeLabels) {
        if (life) life->removeSelf();
    }
    // Dropping the handles leaves null pointers and an empty icon list, which is what makes a
    // second call harmless.
    hud = Hud{};
}

}  // namespace play
