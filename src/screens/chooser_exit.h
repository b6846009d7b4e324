#pragma once
// How the pack and level choosers are left: the hardware back key in two steps (the key listener
// only records the release; a per-frame listener acts on it at the next frame) and the leaving
// itself, which removes the letterbox bars and both listeners before the chooser asks for the next
// scene. Whichever way comes first leaves; every later one does nothing.

#include <functional>
#include <memory>

#include "engine/input.h"
#include "engine/listener_list.h"
#include "screens/letterbox_bars.h"
#include "screens/ui_button.h"

namespace engine {
class Engine;
}

namespace screens {

/// What a chooser put outside its group, as long as it is shown.
struct ChooserExit {
    LetterboxBars bars;
    engine::ListenerId keyListener = 0;    ///< reports every key event as handled
    engine::ListenerId frameListener = 0;  ///< acts on a recorded back release
    bool backReleased = false;
    bool left = false;
};

/// Puts the letterbox bars on the screen and registers the two listeners. `onBack` runs on the frame
/// after the back key's release, once the chooser has been left; it asks for the previous scene.
/// `onKey`, when set, sees every key event the chooser's listener gets (a second player joining).
std::shared_ptr<ChooserExit> openChooserExit(engine::Engine& engine, std::function<void()> onBack,
                                             std::function<void(const engine::KeyEvent&)> onKey = {});

/// The choosers' back button in their top-left corner, inserted into `group`.
std::shared_ptr<Button> addChooserBackButton(engine::Engine& engine, engine::Group& group,
                                             ButtonEventCallback onEvent);

/// Removes the bars and both listeners. True the first time, false once the chooser has been left
/// (the caller then asks for no scene).
bool leaveChooser(engine::Engine& engine, ChooserExit& exit);

}  // namespace screens
