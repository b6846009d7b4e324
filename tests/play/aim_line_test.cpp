// The aim line in a real level: drawn from the tank toward the keyboard's reticle, its bend where
// the shell fired next first bounces, on the screen as well as in the display tree.

#include "play/aim_line.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "level_rig.h"
#include "play/desktop_controls.h"
#include "screen_shots.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

using level_rig::differenceNear;
using level_rig::shoot;

TEST(AimLine, ItsBendIsWhereTheShellFiredNextFirstBounces) {
    for (int turns : {4, 9, 45, 55}) {  // toward walls the tips panel leaves in view
        SCOPED_TRACE(turns);
        LevelRig rig;
        app::App& app = rig.app();
        rig.enterLevel(1, 2);
        rig.runMs(2500);  // the intro banner has faded
        app.options.aimLine = true;
        auto& input = rig.engine().input();
        input.queueKey("E", engine::KeyPhase::Down);
        rig.frames(turns);
        input.queueKey("E", engine::KeyPhase::Up);
        rig.frames(1);
        auto tank = rig.tank();
        auto reticle = rig.onScreen(play::RETICLE_NAME);
        ASSERT_TRUE(reticle && reticle->isVisible);
        const double heading = combat::FireCommand{}.heading + play::KEY_AIM_STEP * turns;
        const play::AimPath path = play::aimPath(rig.session().world, {tank->x, tank->y}, heading);
        ASSERT_TRUE(path.bounces);
        const engine::Point offset{static_cast<float>(app.game.x), static_cast<float>(app.game.y)};
        const engine::Point bendOnScreen{path.bounce.x + offset.x, path.bounce.y + offset.y};

        testing_support::TempDir dir;
        SDL_Surface* with = shoot(rig, dir.str() + "/with.png");
        app.options.aimLine = false;
        rig.frames(1);
        SDL_Surface* without = shoot(rig, dir.str() + "/without.png");
        ASSERT_TRUE(with && without);
        EXPECT_GT(differenceNear(with, without, bendOnScreen, 1), 40) << "a dot drawn at the bend";
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);

        // The shell fired now bounces first where the line bends.
        rig.key("Space");
        std::shared_ptr<combat::Bullet> shell;
        std::optional<engine::Point> bounced;
        for (int i = 0; i < 300 && !bounced; ++i) {
            rig.frames(1);
            if (!shell)
                for (const auto& child : rig.session().world.playerGroup->children())
                    if (auto b = std::dynamic_pointer_cast<combat::Bullet>(child)) shell = b;
            if (shell && shell->collided > 0) bounced = engine::Point{shell->x, shell->y};
            if (shell && shell->isRemoved()) break;
        }
        ASSERT_TRUE(bounced) << "the shell did not bounce";
        EXPECT_LT(std::hypot(bounced->x - path.bounce.x, bounced->y - path.bounce.y), 5)
            << "line bends at " << path.bounce.x << "," << path.bounce.y << ", the shell bounced at "
            << bounced->x << "," << bounced->y;
    }
}

}  // namespace
