/*
 * Wires a chooser's leaving into the engine's key and frame events through one shared state. The
 * key listener sets a flag, the frame listener clears it and calls leaveChooser, and only a true
 * result goes on to onBack. Both callbacks hold the state, so it lives at least as long as they
 * do.
 */
#include "screens/chooser_exit.h"

#include "engine/engine.h"

namespace screens {

std::shared_ptr<ChooserExit> openChooserExit(engine::Engine& engine, std::function<void()> onBack,
                                             std::function<void(const engine::KeyEvent&)> onKey) {
    auto exit = std::make_shared<ChooserExit>();
    exit->bars = addLetterboxBars(engine);
    exit->keyListener =
        engine.input().addKeyListener([exit, onKey = std::move(onKey)](const engine::KeyEvent& e) {
            if (onKey) onKey(e);
            if (e.action() == engine::KeyAction::Back && e.phase == engine::KeyPhase::Up)
                exit->backReleased = true;
            // Every key counts as handled, so the system's own back action (leaving the game) never runs
            // while a chooser is shown.
            return true;
        });
    exit->frameListener =
        engine.addEnterFrame([&engine, exit, onBack = std::move(onBack)](const engine::FrameEvent&) {
            if (!exit->backReleased) return;
            exit->backReleased = false;
            if (leaveChooser(engine, *exit)) onBack();
        });
    return exit;
}

bool leaveChooser(engine::Engine& engine, ChooserExit& exit) {
    // A second call, say for a button released in the same frame as the back key, stops here, so
    // the listeners are removed once.
    if (exit.left) return false;
    exit.left = true;
    removeLetterboxBars(exit.bars);
    engine.input().removeKeyListener(exit.keyListener);
    engine.removeEnterFrame(exit.frameListener);
    return true;
}

std::shared_ptr<Button> addChooserBackButton(engine::Engine& engine, engine::Group& group,
                                             ButtonEventCallback onEvent) {
    ButtonOptions back;
    back.defaultImage = "LevelsBackButton.png";
    back.over = "LevelsBackButtonOver.png";
    back.width = 67;
    back.height = 40;
    // Half of the 67 by 40 size: x and y place the button's centre, so its edges lie at 0.
    back.x = 33.5f;
    back.y = 20;
    back.onEvent = std::move(onEvent);
    auto button = newButton(engine, back);
    group.insert(button);
    return button;
}

}  // namespace screens
