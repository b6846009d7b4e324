// The exit door's opening sequence: pause, pan to the door, slide, pan back, resume.

#include "world/door.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "levels/level_text_fixture.h"
#include "support/arena_fixture.h"
#include "world/camera.h"
#include "world/level_builder.h"

namespace {

using testing_support::ArenaRig;
using testing_support::descFromGrid;

constexpr double FRAME_MS = 1000.0 / 30;

world::ArenaFactories playerOnly(app::App& app) {
    world::ArenaFactories f;
    f.newPlayer = [&app](const world::PlayerOptions& o) {
        auto tank = app.engine.newGroup(o.dispGroup);
        tank->x = o.x;
        tank->y = o.y;
        tank->name = "tank";
    };
    return f;
}

/// The player playerOnly placed, the only child of the player's layer.
engine::DisplayPtr playerOf(ArenaRig& arena) {
    return arena.world().playerGroup->children().front();
}

/// Frames until `done` holds (at most `limit`); returns the clock when it first held.
template <typename Pred>
double runUntil(ArenaRig& arena, Pred done, int limit = 1000) {
    for (int i = 0; i < limit && !done(); ++i) arena.frames(1);
    EXPECT_TRUE(done());
    return arena.engine().now();
}

TEST(Door, OpeningPansToTheDoorSlidesTheLeavesAndPansBack) {
    ArenaRig arena;
    test_levels::GridFixture grid(96, 64);
    grid.door(32, 96).set(11, 11, 'p');  // door cell centre (955, 315); player (100, 100)
    const double builtAt = arena.engine().now();
    arena.buildDesc(descFromGrid(grid.text(), 96, 64), playerOnly(arena.app()));
    app::App& app = arena.app();
    world::startFollowingPlayer(app, arena.world(), playerOf(arena));
    arena.frames(30);
    auto top = arena.world().door.top;
    auto bottom = arena.world().door.bottom;
    ASSERT_TRUE(top && bottom);
    EXPECT_FLOAT_EQ(top->y, 326.5f);
    const double openedAt = arena.engine().now();

    world::openDoor(app, arena.world(), playerOf(arena));
    // Paused at once; the destination (door clamped into the arena) is recorded before anything moves.
    EXPECT_TRUE(app.game.paused);
    EXPECT_FALSE(arena.engine().physics().isRunning());
    EXPECT_FLOAT_EQ(app.game.x, -480);
    EXPECT_FLOAT_EQ(app.game.y, 160 - 326.5f);
    const double panMs = std::hypot(480.0, 326.5 - 160) * 7;  // about 3556 ms

    // The slide starts when the pan ends.
    const double slideAt = runUntil(arena, [&] { return top->y != 326.5f; });
    EXPECT_NEAR(slideAt - openedAt, panMs, 2 * FRAME_MS);
    EXPECT_FLOAT_EQ(arena.world().localGroup->x, -480);
    EXPECT_TRUE(app.game.paused);

    // After 1000 ms the leaves stand 23 pixels apart from where they were and the pan back begins.
    const double backAt = runUntil(arena, [&] { return app.game.x == 0; });
    EXPECT_NEAR(backAt - slideAt, 1000, 2 * FRAME_MS);
    EXPECT_FLOAT_EQ(top->y, 326.5f + 23);     // a right-hand door's top leaf slides down
    EXPECT_FLOAT_EQ(bottom->y, 303.5f - 23);  // and its bottom leaf up
    EXPECT_FLOAT_EQ(top->x, 955.5f);

    // Play resumes when the camera is back on the player.
    const double resumedAt = runUntil(arena, [&] { return !app.game.paused; });
    EXPECT_NEAR(resumedAt - backAt, panMs, 2 * FRAME_MS);
    EXPECT_TRUE(arena.engine().physics().isRunning());
    EXPECT_FLOAT_EQ(arena.world().localGroup->x, 0);
    EXPECT_FLOAT_EQ(arena.world().localGroup->y, 0);

    // The sequence's time is not on the stopwatch.
    arena.frames(30);
    const double total = arena.world().timeKeeper->stop();
    EXPECT_NEAR(total, (arena.engine().now() - builtAt) - (resumedAt - openedAt), 2 * FRAME_MS);
}

TEST(Door, LeafBodiesMoveWithTheLeaves) {
    ArenaRig arena;
    arena.buildLevel(1, 1, playerOnly(arena.app()));
    app::App& app = arena.app();
    auto top = arena.world().door.top;
    const float startY = top->y;
    world::openDoor(app, arena.world(), playerOf(arena));
    // The door is in view already, so the slide begins at once and play resumes right after it.
    EXPECT_FLOAT_EQ(app.game.x, 0);
    arena.frames(2);
    EXPECT_NE(top->y, startY);
    runUntil(
        arena, [&] { return !app.game.paused; }, 40);
    arena.frames(1);
    // The body's outline follows the leaf: one 9 x 23 outline now spans y from startY + 23 − 11.5.
    bool found = false;
    for (const auto& outline : arena.engine().physics().debugOutlines()) {
        float y0 = 1e9f, y1 = -1e9f, x0 = 1e9f;
        for (const auto& p : outline) {
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
            x0 = std::min(x0, p.x);
        }
        if (std::fabs(x0 - 471) < 0.1f && std::fabs(y0 - (startY + 23 - 11.5f)) < 0.1f &&
            std::fabs(y1 - y0 - 23) < 0.1f) {
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(Door, AfterTheLevelEndedPlayStaysPausedAndTheDoorShut) {
    ArenaRig arena;
    test_levels::GridFixture grid(96, 64);
    grid.door(32, 96).set(11, 11, 'p');
    arena.buildDesc(descFromGrid(grid.text(), 96, 64), playerOnly(arena.app()));
    app::App& app = arena.app();
    app.game.ended = true;
    const float y = arena.world().door.top->y;
    world::openDoor(app, arena.world(), playerOf(arena));
    EXPECT_TRUE(app.game.paused);
    EXPECT_FALSE(arena.engine().physics().isRunning());
    arena.frames(300);
    EXPECT_FLOAT_EQ(app.game.x, 0);
    EXPECT_FLOAT_EQ(arena.world().door.top->y, y);
    EXPECT_TRUE(app.game.paused);
}

}  // namespace
