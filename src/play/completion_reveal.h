#pragma once
// The completion popup comes on the screen one frame after the frame that completes the level. That
// frame ends the level (its score, its saves, the popup's making) and draws the level come to rest,
// kept whole in the screen's copy; the next frame draws the popup over that copy. Either frame then
// does about half of what the one frame did.

#include <functional>

namespace app {
struct App;
}

namespace play {

/// Runs `showOnScreen` (which puts the popup and what goes with it on the screen) and keeps what it
/// put there out of this frame's picture: it is shown, and sees input, from the next frame on. The
/// frame's own picture is kept whole for the popup's first frame to copy.
void showFromNextFrame(app::App& app, const std::function<void()>& showOnScreen);

}  // namespace play
