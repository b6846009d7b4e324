#pragma once
// Buttons without a mouse: one button of the screen in front has the key focus, shown by a gold
// outline round it once a key or pad has been used (a mouse or touch player never sees it; the
// first arrow only shows it). The arrow keys, a pad's D-pad and its left stick move the focus to
// the nearest button in that direction; Return, Space or a pad's A press it as a touch on it would (the press
// on the way down, the release on the way up). The back keys are left to the screens, which leave as they
// always do.
//
// Tab moves the focus to the next button in drawing order.
//
// The screen in front is the popup when one is shown, otherwise the scene while no scene change
// runs. A running level keeps its arrows, Space, left stick and A for driving and firing: its own
// buttons (the tips panel's, on the screen layer) are reached with Tab and the D-pad and pressed
// with Return or a pad's Y, and the driving and firing keys show no outline there. The focus starts on the
// button marked startsKeyFocus, else on the first button of the screen.

#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "screens/ui_button.h"

namespace app {
struct App;
}

namespace screens {

/// Name of the outline, a child of the focused button.
inline constexpr const char* KEY_FOCUS_OUTLINE_NAME = "keyFocusOutline";

enum class FocusMove { Up, Down, Left, Right };

/// The nearest of `candidates` (centres, content pixels) from `from` in `move`'s direction: the one
/// with the least distance along that direction plus twice the distance across it, among those
/// lying at least a pixel that way and within 45 degrees of it. Nothing when none lies that way.
std::optional<std::size_t> nearestInDirection(engine::Point from,
                                              const std::vector<engine::Point>& candidates, FocusMove move);

/// The buttons of the screen in front that keys can reach (shown, enabled, centred on the screen), in
/// drawing order; empty while a scene is changing.
std::vector<std::shared_ptr<Button>> focusableButtons(app::App& app);

/// The button whose outline is shown now, or null.
std::shared_ptr<Button> keyFocusedButton(app::App& app);

/// Registers the key, pad and per-frame listeners. Once per run, after the loading screen's key
/// listener and before the screens' own.
void installButtonFocus(app::App& app);

}  // namespace screens
