#pragma once
// The heads-up display of a level: the pause button (its touch area the upper right 65 % of the
// image), the scoreboard with the running time and the life icons. Fixed on the screen layer while
// the camera moves the arena; removed by the level's cleanup.

#include <functional>
#include <memory>
#include <vector>

#include "engine/display_object.h"
#include "engine/input.h"
#include "screens/ui_label.h"

namespace app {
struct App;
class TimeKeeper;
}  // namespace app

namespace play {

/// The pause button's image size and centre, content pixels.
inline constexpr float PAUSE_BUTTON_WIDTH = 66;
inline constexpr float PAUSE_BUTTON_HEIGHT = 40;
inline constexpr float PAUSE_BUTTON_X = 447;
inline constexpr float PAUSE_BUTTON_Y = 20;
/// The share of the image, in each direction from its top-right corner, that takes touches.
inline constexpr float PAUSE_TOUCH_SHARE = 0.65f;
/// How often the time label is rewritten, milliseconds.
inline constexpr double TIME_LABEL_PERIOD_MS = 500;

/// Names of the HUD's objects on the screen layer, by which tests and tools find them.
inline constexpr const char* MENU_BUTTON_NAME = "menuButton";
inline constexpr const char* MENU_BUTTON_TOUCH_NAME = "menuButtonTouch";
inline constexpr const char* SCOREBOARD_NAME = "scoreboard";
inline constexpr const char* TIME_LABEL_NAME = "timeLabel";
inline constexpr const char* LIFE_ICON_NAME = "lifeLabel";

struct Hud {
    /// `menuButton`: the image `menuButtonImage` and the invisible, hit-testable `menuButtonTouch`.
    engine::GroupPtr menuButton;
    std::shared_ptr<engine::Image> menuButtonImage;
    std::shared_ptr<engine::RectShape> menuButtonTouch;
    std::shared_ptr<engine::Image> scoreboard;
    std::shared_ptr<screens::Label> timeLabel;
    /// The life icons; entry 0 is icon 1.
    std::vector<engine::DisplayPtr> lifeLabels;
};

/// Puts the pause button, the scoreboard, the time label ("00:00") and the NUM_LIVES life icons
/// (lifeLabels, showing level.lives) on the screen layer, in that order. `onPauseTouch` becomes the touch
/// area's listener; it decides itself whether a touch takes the event.
Hud newHud(app::App& app, std::function<bool(const engine::TouchEvent&)> onPauseTouch);

/// A gold, embossed "Helvetica-Bold" 14 label centred in `bounds` on the screen layer, as the HUD's
/// numbers are set, drawn from the `glyphs` rendered once (its text changes often).
std::shared_ptr<screens::Label> newHudLabel(app::App& app, const engine::Rect& bounds, const char* text,
                                            const char* glyphs);

/// Shows life icons 1 … `lives` and hides the rest.
void updateLifeLabels(Hud& hud, int lives);

/// Writes the stopwatch's current time ("mm:ss") into the time label; nothing without the label.
void updateTime(Hud& hud, const app::TimeKeeper& timeKeeper);

/// Removes the pause button, the time label, the scoreboard and the life icons; safe twice.
void removeHud(Hud& hud);

}  // namespace play
