// Explosions: both animations, completion exactly once at the last frame, nothing after the level is left.

#include "combat/explosion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "support/arena_fixture.h"

namespace {

using testing_support::ArenaRig;

struct AnimationCase {
    const char* what;
    bool barrel;
    int frames;
    float speed;
    int stepsToLast;  // display frames from creation until the last frame shows
};

TEST(Explosion, PlaysEveryFrameAndCompletesOnceAtTheLast) {
    const AnimationCase cases[] = {
        // Frame 1 shows for one whole frame, then one frame change per display frame.
        {"tank", false, 9, 1.0f, 9},
        // 0.9 of the pace: 9 frame changes take 10 display frames.
        {"barrel", true, 10, 0.9f, 11},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaRig arena;
        world::LevelWorld& w = arena.buildLevel(1, 1);
        app::App& app = arena.app();
        engine::Group& group = c.barrel ? *w.barrelGroup : *w.enemyGroup;
        int completions = 0;
        std::vector<int> framesAtCompletion;
        std::shared_ptr<engine::Animation> anim;
        auto done = [&] {
            ++completions;
            framesAtCompletion.push_back(anim->currentFrame());
            EXPECT_TRUE(anim->isRemoved());
        };
        anim = c.barrel ? combat::newBarrelExplosion(app, group, 120, 80, 1, done)
                        : combat::newExplosion(app, group, 120, 80, 2, done);
        const std::string stem = c.barrel ? "barrelExplode" : "explode";
        ASSERT_EQ(anim->frames.size(), static_cast<std::size_t>(c.frames));
        for (int n = 1; n <= c.frames; ++n) EXPECT_EQ(anim->frames[n - 1], stem + std::to_string(n) + ".png");
        EXPECT_EQ(anim->parent(), &group);
        EXPECT_FLOAT_EQ(anim->x, 120);
        EXPECT_FLOAT_EQ(anim->y, 80);
        EXPECT_FLOAT_EQ(anim->xScale, c.barrel ? 1 : 2);
        EXPECT_FLOAT_EQ(anim->yScale, anim->xScale);
        EXPECT_FLOAT_EQ(anim->speed, c.speed);
        EXPECT_FLOAT_EQ(anim->w, c.barrel ? 95 : 64);  // drawn at the frame images' own size
        EXPECT_EQ(anim->currentFrame(), 1);

        std::vector<int> seen{anim->currentFrame()};
        int steps = 0;
        while (completions == 0 && steps < 40) {
            arena.frames(1);
            ++steps;
            if (completions == 0) {
                EXPECT_LT(anim->currentFrame(), c.frames) << "the last frame shows without completion";
                EXPECT_FALSE(anim->isRemoved());
                if (seen.back() != anim->currentFrame()) seen.push_back(anim->currentFrame());
            }
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(framesAtCompletion, std::vector<int>{c.frames});
        seen.push_back(c.frames);
        std::vector<int> all;
        for (int n = 1; n <= c.frames; ++n) all.push_back(n);
        EXPECT_EQ(seen, all);  // no frame skipped
        // The pace: one frame per display frame, or 0.9 of that (the tie at the tenth step may round
        // either way).
        EXPECT_GE(steps, c.stepsToLast);
        EXPECT_LE(steps, c.stepsToLast + (c.barrel ? 1 : 0));
        arena.frames(30);
        EXPECT_EQ(completions, 1);
        for (const auto& l : app.game.levelListeners) EXPECT_NE(l.kind, app::ListenerKind::Key);
        EXPECT_TRUE(app.game.levelListeners.empty());  // the check took itself off the level's list
    }
}

TEST(Explosion, WithoutCallbackItJustEnds) {
    ArenaRig arena;
    world::LevelWorld& w = arena.buildLevel(1, 1);
    const std::size_t listeners = arena.engine().enterFrameCount();
    auto anim = combat::newExplosion(arena.app(), *w.playerGroup, 50, 50, 1);
    EXPECT_EQ(arena.engine().enterFrameCount(), listeners + 1);
    arena.frames(9);
    EXPECT_TRUE(anim->isRemoved());
    EXPECT_EQ(arena.engine().enterFrameCount(), listeners);
}

TEST(Explosion, LeavingTheLevelMidwayBringsNoCompletion) {
    ArenaRig arena;
    world::LevelWorld& w = arena.buildLevel(1, 1);
    int completions = 0;
    auto tank = combat::newExplosion(arena.app(), *w.playerGroup, 50, 50, 1, [&] { ++completions; });
    auto barrel = combat::newBarrelExplosion(arena.app(), *w.barrelGroup, 90, 50, 1, [&] { ++completions; });
    arena.frames(4);
    arena.leaveLevel();
    arena.frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tank->isRemoved());
    EXPECT_TRUE(barrel->isRemoved());
}

TEST(Explosion, RemovedWithItsGroupBeforeTheEndStopsChecking) {
    ArenaRig arena;
    world::LevelWorld& w = arena.buildLevel(1, 1);
    const std::size_t listeners = arena.engine().enterFrameCount();
    int completions = 0;
    combat::newExplosion(arena.app(), *w.enemyGroup, 50, 50, 1, [&] { ++completions; });
    arena.frames(3);
    w.enemyGroup->removeSelf();  // the listeners are still registered: only the display went
    arena.frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(arena.engine().enterFrameCount(), listeners);
}

}  // namespace
