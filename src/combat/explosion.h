#pragma once
// The two explosion animations: played once at a point, removed at their last frame.

#include <functional>
#include <memory>

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace combat {

/// Plays the tank explosion centred at (x, y) in `group`; `onComplete` runs once, at frame 9.
std::shared_ptr<engine::Animation> newExplosion(app::App& app, engine::Group& group, float x, float y,
                                                float scale, std::function<void()> onComplete = nullptr);
/// Plays the barrel explosion (10 frames at 0.9 of the normal pace); `onComplete` runs at frame 10.
std::shared_ptr<engine::Animation> newBarrelExplosion(app::App& app, engine::Group& group, float x, float y,
                                                      float scale,
                                                      std::function<void()> onComplete = nullptr);

}  // namespace combat
