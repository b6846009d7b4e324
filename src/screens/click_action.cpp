/*
 * Wraps an action in a button callback that holds the app by reference, so the app must outlive
 * the button.
 */
#include "screens/click_action.h"

#include "app/app.h"
#include "app/sound.h"

namespace screens {

ButtonEventCallback clickThen(app::App& app, std::function<void()> action) {
    return [&app, action = std::move(action)](const ButtonEvent& e) {
        if (e.phase == ButtonPhase::Press) {
            app::playSfx(app, app.audio.buttonClickSfx);
        } else {
            action();
        }
        return true;
    };
}

}  // namespace screens
