// One screen for two on a level wider than the view (pack 1 level 21): the camera centres the two
// tanks, and the view's edges inside the arena hold them as walls, so two driving apart stay on the
// screen at its opposite ends, drawn there.

#include "world/shared_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "level_rig.h"
#include "screen_shots.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

using level_rig::differenceNear;
using level_rig::shoot;

TEST(SharedView, TwoDrivingApartAreHeldAtTheViewsOppositeEnds) {
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    LevelRig rig(flags);
    app::App& app = rig.app();
    rig.enterLevel(1, 21);
    rig.key(app::JOIN_KEY);
    rig.frames(1);
    auto p1 = rig.tank();
    auto p2 = rig.session().combat.partner;
    ASSERT_TRUE(p1 && p2);
    const world::LevelPlan& arena = rig.session().world.plan;
    ASSERT_GT(arena.levelWidth, engine::CONTENT_WIDTH + 200);

    // Both side by side in the open stretch across the top of the arena (x 10 to 640 at y 120), then
    // player 1 drives left and player 2 right for long enough to reach its ends.
    p1->x = 300;
    p2->x = 340;
    p1->y = p2->y = 120;
    rig.frames(2);
    auto& input = rig.engine().input();
    input.queueKey("A", engine::KeyPhase::Down);
    input.queueKey("Right", engine::KeyPhase::Down);
    rig.runMs(8000);
    const float viewLeft = static_cast<float>(-app.game.x);
    const float viewRight = viewLeft + engine::CONTENT_WIDTH;
    EXPECT_GT(viewLeft, 0) << "the view's left edge lies inside the arena";
    EXPECT_LT(viewRight, arena.levelWidth) << "and so does its right edge";
    EXPECT_NEAR(p1->x, viewLeft + world::VIEW_HOLD_MARGIN, 3);
    EXPECT_NEAR(p2->x, viewRight - world::VIEW_HOLD_MARGIN, 3);
    EXPECT_NEAR((p1->x + p2->x) / 2, viewLeft + engine::CONTENT_WIDTH / 2, 3) << "the camera centres both";

    // On the screenshot both tanks are drawn, at the two ends of the screen.
    testing_support::TempDir dir;
    SDL_Surface* both = shoot(rig, dir.str() + "/both.png");
    p1->isVisible = p2->isVisible = false;
    SDL_Surface* none = shoot(rig, dir.str() + "/none.png");
    ASSERT_TRUE(both && none);
    const engine::Point at1{p1->x + static_cast<float>(app.game.x), p1->y + static_cast<float>(app.game.y)};
    const engine::Point at2{p2->x + static_cast<float>(app.game.x), p2->y + static_cast<float>(app.game.y)};
    EXPECT_LT(at1.x, 40);
    EXPECT_GT(at2.x, engine::CONTENT_WIDTH - 40);
    EXPECT_GT(differenceNear(both, none, at1, 3), 40) << "player 1's tank is on the screen";
    EXPECT_GT(differenceNear(both, none, at2, 3), 40) << "player 2's tank is on the screen";
    SDL_FreeSurface(both);
    SDL_FreeSurface(none);
}

}  // namespace
