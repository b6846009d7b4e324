/*
 * Steers one camera by the average position of several tanks, and keeps a single tank from
 * crossing the edges of what that camera shows. Both functions do nothing while play is paused or
 * ended. The view is taken from the game group's position at the moment of the call, so moving the
 * camera afterwards also moves the edges a tank was held at.
 */
#include "world/shared_view.h"

#include "app/app.h"
#include "world/camera.h"
#include "world/level_builder.h"

namespace world {

void followTanks(app::App& app, const LevelWorld& world,
                 const std::vector<const engine::DisplayObject*>& tanks) {
    if (tanks.empty() || app.game.ended || app.game.paused) return;
    engine::Point sum{0, 0};
    for (const engine::DisplayObject* tank : tanks) {
        sum.x += tank->x;
        sum.y += tank->y;
    }
    const auto n = static_cast<float>(tanks.size());
    moveCamera(app, world, engine::Point{sum.x / n, sum.y / n});
}

void holdInView(app::App& app, const LevelWorld& world, engine::DisplayObject& tank) {
    if (app.game.ended || app.game.paused || tank.isRemoved()) return;
    // The view in arena content pixels; an edge holds only where the arena goes on beyond it.
    const float left = static_cast<float>(-app.game.x);
    // The group shifts opposite to the view: a game x of -100 makes left 100, and a tank at x 110
    // is put back to 116.
    const float top = static_cast<float>(-app.game.y);
    const float right = left + engine::CONTENT_WIDTH;
    const float bottom = top + engine::CONTENT_HEIGHT;
    const bool holdsLeft = left > 0, holdsTop = top > 0;
    const bool holdsRight = right < world.plan.levelWidth, holdsBottom = bottom < world.plan.levelHeight;
    auto body = app.engine.physics().bodyOf(&tank);
    // A tank without a body is still put back; it just has no speed to change.
    engine::Point v = body ? body->linearVelocity() : engine::Point{0, 0};
    bool held = false;
    if (holdsLeft && tank.x < left + VIEW_HOLD_MARGIN) {
        tank.x = left + VIEW_HOLD_MARGIN;
        if (v.x < 0) v.x = 0;
        held = true;
    } else if (holdsRight && tank.x > right - VIEW_HOLD_MARGIN) {
        tank.x = right - VIEW_HOLD_MARGIN;
        if (v.x > 0) v.x = 0;
        held = true;
    }
    if (holdsTop && tank.y < top + VIEW_HOLD_MARGIN) {
        tank.y = top + VIEW_HOLD_MARGIN;
        if (v.y < 0) v.y = 0;
        held = true;
    } else if (holdsBottom && tank.y > bottom - VIEW_HOLD_MARGIN) {
        tank.y = bottom - VIEW_HOLD_MARGIN;
        if (v.y > 0) v.y = 0;
        held = true;
    }
    // Just the outward part was zeroed, so a held tank can still slide along the edge or turn back
    // inward.
    if (held && body) body->setLinearVelocity(v.x, v.y);
}

}  // namespace world
