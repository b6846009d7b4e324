#pragma once
// The four black bars that cover the screen margins outside the 480 × 320 content area. The menu
// and the choosers put them on the screen layer, above every scene, and remove them before they ask
// for the next scene.

#include <array>

#include "engine/display_object.h"
#include "engine/listener_list.h"

namespace engine {
class Engine;
}

namespace screens {

/// The bars above, below, left and right of the content area, in that order.
struct LetterboxBars {
    std::array<engine::DisplayPtr, 4> bars;
    engine::Engine* engine = nullptr;
    engine::ListenerId windowListener = 0;  ///< sizes the bars again after every resize
};

/// Puts the four bars on the engine's screen layer, each sized to its margin (content pixels; a
/// margin of 0 gives a bar of no area), and sized again whenever the window is. They stay until
/// removeLetterboxBars.
LetterboxBars addLetterboxBars(engine::Engine& engine);

/// Removes the bars from the screen; safe to call twice.
void removeLetterboxBars(LetterboxBars& bars);

}  // namespace screens
