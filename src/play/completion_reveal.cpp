/*
 * Compares the screen layer's children before and after the callback, hides the visible ones it
 * added, and turns them visible again in an end-of-frame callback.
 */
#include "play/completion_reveal.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/app.h"
#include "engine/engine.h"

namespace play {

void showFromNextFrame(app::App& app, const std::function<void()>& showOnScreen) {
    engine::Engine& engine = app.engine;
    const std::vector<engine::DisplayPtr> before = engine.screen().children();
    showOnScreen();
    std::vector<std::weak_ptr<engine::DisplayObject>> held;
    for (const auto& child : engine.screen().children()) {
        // Newcomers that are already hidden are skipped, or the reveal would show them.
        if (child->isRemoved() || !child->isVisible) continue;
        if (std::find(before.begin(), before.end(), child) != before.end()) continue;
        child->isVisible = false;
        // Held weakly, so a child destroyed before the reveal is simply passed over.
        held.push_back(child);
    }
    if (held.empty()) return;
    engine.renderer().keepNextFrameWhole();
    engine.atEndOfFrame(engine.frame() - 1, [held] {
        for (const auto& weak : held)
            if (auto child = weak.lock()) child->isVisible = true;
    });
}

}  // namespace play
