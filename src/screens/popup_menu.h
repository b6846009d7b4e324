#pragma once
// The modal popup shown over a running level: a title, an optional message, an optional score block
// (star bar, breakdown, total, "New high score!", unlock bonus), a column or pair of buttons and an
// optional retry button, over a dimming rectangle that keeps every touch from what lies below.
//
// The popup lives on the engine's screen layer, above every scene, from newPopupMenu until one of
// its buttons is released or cleanup is called. It pauses nothing: the caller does.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screens/ui_button.h"

namespace app {
struct App;
}

namespace screens {

/// The game's own look; any other popupType gives the plain ("native") look.
inline constexpr const char* POPUP_TYPE_IN_GAME = "inGame";
/// Names of the popup's two top-level objects on the screen layer.
inline constexpr const char* POPUP_DIM_NAME = "popupMenuDim";
inline constexpr const char* POPUP_GROUP_NAME = "popupMenu";
/// Identity passed for the retry button.
inline constexpr const char* POPUP_RETRY_ID = "retry";

struct PopupOptions {
    std::string popupType;               ///< POPUP_TYPE_IN_GAME or anything else
    std::optional<std::string> title;    ///< always given in the game's look
    std::optional<std::string> message;  ///< empty or absent: no message line
    /// Lines of the caller's own under the message: given the popup's group and the cursor (popup
    /// group coordinates, content pixels), adds them to the group and returns the cursor below them.
    std::function<float(engine::Group& group, float cursor)> content;
    std::vector<std::string> buttonLabels;  ///< one button each, in this order
    /// Called after the popup is gone with the released button's identity: its position in
    /// buttonLabels counting from 1, or "retry".
    std::function<void(const ButtonId&)> buttonHandler;
    std::optional<std::vector<std::string>> scores;        ///< breakdown values, one row each
    std::optional<std::vector<std::string>> scoreStrings;  ///< breakdown names, same length
    /// The level's rounded total as decimal text; when present, the star bar and the total are shown
    /// (needs at least two breakdown rows, and highScoreString).
    std::optional<std::string> totalScore;
    std::optional<std::string> highScoreString;
    std::optional<std::string> bonus;  ///< bonus value; the line shows only when getBonus ≠ 0
    std::optional<std::string> bonusString;
    bool showRetryButton = false;
    /// The button that keys and pads start on, counting from 1 as buttonLabels do.
    int focusedButton = 1;
};

/// Builds and shows the popup at once on the screen layer. A popup still shown is removed first, so
/// only one exists at a time.
void newPopupMenu(app::App& app, const PopupOptions& options);

/// Makes the textures of every image a popup of the game's look shows (frame, decoration, buttons
/// and their pressed looks, retry button, star bar) ahead, so the frame a popup first appears in
/// decodes none: for a level, which shows its popups over play.
void prepareInGamePopupImages(app::App& app);

/// The popup buttons' common callback: on "press" the click sound (while sound effects are on); on
/// "release" the popup is removed and then `handler` called with the button's identity. Always true.
bool buttonPreHandler(app::App& app, const std::function<void(const ButtonId&)>& handler,
                      const ButtonEvent& event);

/// Removes the popup and its dimming rectangle without calling any handler; nothing when none is shown.
void cleanup(app::App& app);

/// The popup's group on the screen layer, or null when none is shown.
engine::GroupPtr shownPopup(app::App& app);

}  // namespace screens
