/*
 * Shows a numbered series of images once at a point, then takes it off the display and tells the
 * caller. The two public functions choose the image stem, the frame count and the pace, and
 * playExplosion does the rest. It starts the animation and registers a level frame listener, which
 * watches until the last frame is reached or the animation has gone.
 */
#include "combat/explosion.h"

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/level_listeners.h"

namespace combat {

namespace {

constexpr int TANK_EXPLOSION_FRAMES = 9;
constexpr int BARREL_EXPLOSION_FRAMES = 10;
constexpr float BARREL_EXPLOSION_SPEED = 0.9f;

std::shared_ptr<engine::Animation> playExplosion(app::App& app, engine::Group& group, float x, float y,
                                                 float scale, const std::string& stem, int frameCount,
                                                 float speed, std::function<void()> onComplete) {
    std::vector<std::string> frames;
    frames.reserve(static_cast<std::size_t>(frameCount));
    // The image files are numbered from 1, so the stem "explode" with 9 frames gives
    // "explode1.png" to "explode9.png".
    for (int n = 1; n <= frameCount; ++n) frames.push_back(stem + std::to_string(n) + ".png");
    auto anim = app.engine.newAnimation(&group, std::move(frames));
    anim->x = x;
    anim->y = y;
    anim->xScale = scale;
    anim->yScale = scale;
    anim->speed = speed;
    anim->play();

    // The check unregisters itself; it needs its own id, which exists only once it is registered.
    auto id = app.flyingObjects.make<engine::ListenerId>(0);
    // The listener holds the animation weakly, so that watching it does not keep it alive once its
    // group has let it go.
    std::weak_ptr<engine::Animation> weak = anim;
    auto stopChecking = [&app, id] { app::removeLevelFrameListener(app, *id); };
    *id = app::addLevelFrameListener(
        app, [weak, frameCount, stopChecking, onComplete = std::move(onComplete)](const engine::FrameEvent&) {
            auto a = weak.lock();
            if (!a || a->isRemoved()) {
                // Gone with its display group before its last frame: nothing more to play or report.
                stopChecking();
                return;
            }
            if (a->currentFrame() < frameCount) return;
            // The listener is removed before the animation and the callback are dealt with, so
            // onComplete cannot run a second time on a later frame.
            stopChecking();
            a->removeSelf();
            if (onComplete) onComplete();
        });
    return anim;
}

}  // namespace

std::shared_ptr<engine::Animation> newExplosion(app::App& app, engine::Group& group, float x, float y,
                                                float scale, std::function<void()> onComplete) {
    return playExplosion(app, group, x, y, scale, "explode", TANK_EXPLOSION_FRAMES, 1, std::move(onComplete));
}

std::shared_ptr<engine::Animation> newBarrelExplosion(app::App& app, engine::Group& group, float x, float y,
                                                      float scale, std::function<void()> onComplete) {
    return playExplosion(app, group, x, y, scale, "barrelExplode", BARREL_EXPLOSION_FRAMES,
                         BARREL_EXPLOSION_SPEED, std::move(onComplete));
}

}  // namespace combat
