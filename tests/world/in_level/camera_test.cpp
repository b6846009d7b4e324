// The camera: offsets, clamps at the arena's edges, the per-frame follow and animated pans.

#include "world/camera.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "levels/level_text_fixture.h"
#include "support/arena_fixture.h"
#include "world/level_builder.h"

namespace {

using testing_support::ArenaRig;
using testing_support::descFromGrid;

/// Factories that place a plain group named "tank" as the player.
world::ArenaFactories playerOnly(app::App& app) {
    // Only newPlayer is set, because the camera needs nothing but a tank to follow. The lambda
    // refers to `app`, which must outlive the build.
    world::ArenaFactories f;
    f.newPlayer = [&app](const world::PlayerOptions& o) {
        auto tank = app.engine.newGroup(o.dispGroup);
        tank->x = o.x;
        tank->y = o.y;
        tank->name = "tank";
    };
    return f;
}

/// A 96 x 64 arena (960 x 640 content pixels) with its player at row 11, column 11 (100, 100).
levels::LevelDesc bigArena() {
    // The tank is placed at its cell's corner, so row 11, column 11 gives 10 * 10 = 100 in both
    // directions.
    test_levels::GridFixture grid(96, 64);
    grid.door(32, 96).set(11, 11, 'p');
    return descFromGrid(grid.text(), 96, 64);
}

/// The player playerOnly placed, the only child of the player's layer.
engine::DisplayPtr playerOf(ArenaRig& arena) {
    // Valid only after a build with playerOnly: without a player the layer is empty and front()
    // has nothing to return.
    return arena.world().playerGroup->children().front();
}

engine::DisplayObject& player(ArenaRig& arena) {
    return *playerOf(arena);
}

TEST(Camera, OnScreenTestCountsTheBoundsAndTheMargin) {
    testing_support::GameRig rig;
    app::App& app = rig.app();
    // With this offset the 480 x 320 view shows x from 100 to 580 and y from 50 to 370, both ends
    // included. A margin of 15 widens x to 85..595 and y to 35..385, so 595, 385 is just inside
    // and 84 just outside.
    app.game.x = -100;
    app.game.y = -50;
    EXPECT_TRUE(world::isObjectInCameraView(app, 580, 370));
    EXPECT_FALSE(world::isObjectInCameraView(app, 581, 370));
    EXPECT_TRUE(world::isObjectInCameraView(app, 595, 385, 15));
    EXPECT_FALSE(world::isObjectInCameraView(app, 84, 50, 15));
    EXPECT_TRUE(world::isObjectInCameraView(app, 100, 50));
}

TEST(Camera, ScreenSizedArenaNeverMoves) {
    ArenaRig arena;
    // This arena is 480 x 320, exactly the view, so both clamps meet at 0 wherever the tank
    // stands.
    arena.buildLevel(1, 1, playerOnly(arena.app()));
    world::startFollowingPlayer(arena.app(), arena.world(), playerOf(arena));
    for (auto [x, y] :
         {std::pair{5.0f, 5.0f}, {475.0f, 315.0f}, {240.0f, 160.0f}, {20.0f, 300.0f}, {470.0f, 8.0f}}) {
        player(arena).x = x;
        player(arena).y = y;
        // The follow works once per frame, so a moved tank changes the offset only after a frame
        // has run.
        arena.frames(1);
        EXPECT_FLOAT_EQ(arena.app().game.x, 0);
        EXPECT_FLOAT_EQ(arena.app().game.y, 0);
        EXPECT_FLOAT_EQ(arena.world().localGroup->x, 0);
        EXPECT_FLOAT_EQ(arena.world().localGroup->y, 0);
    }
}

struct FollowCase {
    float tankX, tankY;
    float offsetX, offsetY;
};

TEST(Camera, FollowCentresTheTankAndClampsAtTheEdges) {
    // The offset is 240 - x and 160 - y, clamped to -480..0 and -320..0 in this 960 x 640 arena. A
    // tank at (500, 400) gives -260 and -240; at x = 900 the raw value -660 stops at -480, and at
    // y = 100 the raw 60 stops at 0.
    const FollowCase cases[] = {
        {30, 30, 0, 0},          // top-left corner
        {950, 630, -480, -320},  // bottom-right corner: −(levelWidth − 480), −(levelHeight − 320)
        {500, 400, -260, -240},  // middle: centred
        {900, 100, -480, 0},    {100, 500, 0, -320},
    };
    ArenaRig arena;
    arena.buildDesc(bigArena(), playerOnly(arena.app()));
    world::startFollowingPlayer(arena.app(), arena.world(), playerOf(arena));
    for (const FollowCase& c : cases) {
        player(arena).x = c.tankX;
        player(arena).y = c.tankY;
        arena.frames(1);
        EXPECT_FLOAT_EQ(arena.app().game.x, c.offsetX) << c.tankX << ", " << c.tankY;
        EXPECT_FLOAT_EQ(arena.app().game.y, c.offsetY) << c.tankX << ", " << c.tankY;
        EXPECT_FLOAT_EQ(arena.world().localGroup->x, c.offsetX);
        EXPECT_FLOAT_EQ(arena.world().localGroup->y, c.offsetY);
    }
    // Paused or ended, the camera stands still.
    for (bool ended : {false, true}) {
        // Exactly one of the two flags is set in each round, so each has to stop the camera by
        // itself.
        arena.app().game.paused = !ended;
        arena.app().game.ended = ended;
        player(arena).x = 950;
        player(arena).y = 630;
        arena.frames(1);
        // The offset is still that of the last case above, (0, -320). A running camera would have
        // gone to x = -480 for this tank.
        EXPECT_FLOAT_EQ(arena.app().game.x, 0);
        EXPECT_FLOAT_EQ(arena.app().game.y, -320);
    }
}

TEST(Camera, PanTakesSevenMillisecondsPerPixel) {
    ArenaRig arena;
    arena.buildDesc(bigArena());
    app::App& app = arena.app();
    int completions = 0;
    const double start = arena.engine().now();
    double doneAt = 0;
    // The point is the one to centre on: 240 - 540 = -300 across and 160 - 160 = 0 down, so the
    // pan covers 300 pixels and takes 300 * 7 = 2100 ms.
    world::moveCamera(app, arena.world(), engine::Point{540, 160}, true, [&] {
        ++completions;
        doneAt = arena.engine().now();
    });
    // The destination is recorded at once; the group only gets there through the tween.
    EXPECT_FLOAT_EQ(app.game.x, -300);
    EXPECT_FLOAT_EQ(app.game.y, 0);
    EXPECT_FLOAT_EQ(arena.world().localGroup->x, 0);
    arena.frames(31);
    // The pan is linear: 31 frames at 30 per second are about 1033 ms, which puts the group near
    // -148.
    EXPECT_NEAR(arena.world().localGroup->x, -300 * (31 * 1000.0 / 30) / 2100, 1);
    // 61 frames are about 2033 ms, just short of the end; the four frames after that reach 2167 ms
    // and pass it.
    arena.frames(30);
    EXPECT_EQ(completions, 0);
    arena.frames(4);
    EXPECT_EQ(completions, 1);
    // Completion is noticed on a frame, so it may come up to one frame off the exact time.
    EXPECT_NEAR(doneAt - start, 2100, 1000.0 / 30);
    EXPECT_FLOAT_EQ(arena.world().localGroup->x, -300);
}

TEST(Camera, AnimatedMoveToTheCurrentViewCompletesAtOnce) {
    ArenaRig arena;
    arena.buildDesc(bigArena());
    app::App& app = arena.app();
    // Only the difference counts, so tweens that the build itself may have started do not disturb
    // the check.
    const std::size_t tweens = arena.engine().tweens().activeCount();
    int completions = 0;
    // (100, 100) clamps to the offset (0, 0), where the group already stands.
    world::moveCamera(app, arena.world(), engine::Point{100, 100}, true, [&] { ++completions; });
    // No frame has run since the call, so the callback must have been invoked inside moveCamera
    // itself.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(arena.engine().tweens().activeCount(), tweens);
}

TEST(Camera, EndedLevelIgnoresMoves) {
    ArenaRig arena;
    arena.buildDesc(bigArena());
    app::App& app = arena.app();
    app.game.ended = true;
    int completions = 0;
    world::moveCamera(app, arena.world(), engine::Point{900, 600}, true, [&] { ++completions; });
    world::moveCamera(app, arena.world(), engine::Point{900, 600});
    // About 6.7 seconds, longer than a pan to this target could take: even 480 + 320 = 800 pixels
    // at 7 ms each are 5.6 seconds.
    arena.frames(200);
    // The callback is dropped, not run early, so a caller cannot count on it once the level has
    // ended.
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(app.game.x, 0);
    EXPECT_FLOAT_EQ(arena.world().localGroup->x, 0);
}

}  // namespace
