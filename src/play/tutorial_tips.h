#pragma once
// The tutorial tips: four pages (moving, shooting, the mission, the score) on a small panel in the
// bottom-right corner, paged with arrows, closed with a cross and called back with an icon. Play goes
// on while the panel is open; a touch on the panel itself (not on a control) is an ordinary touch on
// the arena. Its controls are buttons: keys and pads reach them (Tab and Return, a pad's D-pad and Y)
// while the level keeps its driving and firing keys.

#include <array>
#include <memory>

#include "engine/display_object.h"
#include "engine/input.h"
#include "engine/tweens.h"
#include "screens/ui_button.h"

namespace app {
struct App;
}

namespace play {

inline constexpr int TIP_COUNT = 4;
/// The panel's alpha when open and the icon's when the panel is closed.
inline constexpr float TIPS_OPEN_ALPHA = 0.8f;
inline constexpr float TIPS_ICON_ALPHA = 0.9f;
/// Length of the panel's and the icon's fades, milliseconds.
inline constexpr double TIPS_FADE_MS = 1000;

inline constexpr const char* TIPS_GROUP_NAME = "tipsGroup";
inline constexpr const char* TIPS_ICON_NAME = "tipsIcon";

/// The tips of one level, on the screen layer from the set-up until the level's cleanup.
struct TutorialTips {
    explicit TutorialTips(app::App& app) : app(app) {}
    app::App& app;
    engine::GroupPtr tipsGroup;
    std::shared_ptr<engine::Image> panel;
    /// The controls are buttons, so keys and pads reach them as any button on a screen.
    std::shared_ptr<screens::Button> closeButton;
    std::shared_ptr<screens::Button> leftArrow;
    std::shared_ptr<screens::Button> rightArrow;
    /// One group per tip: title, wrapped text and preview; only the current one is opaque.
    std::array<engine::GroupPtr, TIP_COUNT> pages;
    std::shared_ptr<screens::Button> tipsIcon;
    /// 0 until the panel is first shown, then 1 … TIP_COUNT.
    int currentTip = 0;
    /// The panel's and the icon's fades in progress (0 when none).
    engine::TweenId panelFade = 0;
    engine::TweenId iconFade = 0;
};

/// The set-up: builds the closed panel (every page and the group transparent) and the icon. On the
/// player's very first game (game.userFirstGame, and not in level-art capture mode) a 0 ms timer,
/// recorded in game.levelTimers, opens the panel as soon as the level is up. Then game.userFirstGame
/// becomes false, and "no" in the store.
std::unique_ptr<TutorialTips> setUpTips(app::App& app);

/// Opens the panel at tip 1, only while it is closed and not fading (group alpha exactly 0).
void showTips(TutorialTips& tips);
/// Shows the left arrow unless on tip 1 and the right one unless on the last tip.
void updateTipArrows(TutorialTips& tips);
/// The controls' actions: fade the panel out and the icon in; page on; page back; open the panel.
void onTipsClose(TutorialTips& tips);
void onTipNext(TutorialTips& tips);
void onTipPrevious(TutorialTips& tips);
void onTipsIcon(TutorialTips& tips);

/// Removes the panel and the icon from the screen; safe twice.
void removeTips(TutorialTips& tips);

}  // namespace play
