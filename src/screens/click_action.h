#pragma once
// The screens' usual button behaviour: a press clicks, a release acts.

#include <functional>

#include "screens/ui_button.h"

namespace app {
struct App;
}

namespace screens {

/// A button callback whose press plays the button click (silent while effects are off) and whose
/// release runs `action`; every event counts as handled.
ButtonEventCallback clickThen(app::App& app, std::function<void()> action);

}  // namespace screens
