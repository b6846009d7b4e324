// Sight probes: what they fly through, what stops them, what they report, and that a 600 px/s probe is
// always caught by a wall cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "combat/bullet.h"
#include "levels/level_text_fixture.h"
#include "support/arena_fixture.h"
#include "support/stand_ins.h"

namespace {

using testing_support::ArenaRig;
using testing_support::boxShape;
using testing_support::circleShape;
using testing_support::descFromGrid;
using testing_support::standInBody;
using testing_support::standInTank;

class ProbeArena {
  public:
    explicit ProbeArena(const test_levels::GridFixture& grid = test_levels::GridFixture(48, 32)) {
        world_ = &arena.buildDesc(descFromGrid(grid.text(), grid.width(), grid.height()));
        owner = standInTank(app(), group(), "tankAI", 100, 160);
    }
    app::App& app() { return arena.app(); }
    engine::Group& group() { return *world_->enemyGroup; }
    /// Launches a probe from the owner as the enemies do: x − 8.5, y, toward `angle`.
    std::shared_ptr<combat::TestBullet> launch(float angle) {
        return combat::newTestBullet(app(), group(), owner, owner->x - 8.5f, owner->y, angle);
    }
    /// Frames until the probe is gone (at most `limit`); true when it went.
    bool runUntilGone(const std::shared_ptr<combat::TestBullet>& probe, int limit = 60) {
        for (int i = 0; i < limit && !probe->isRemoved(); ++i) arena.frames(1);
        return probe->isRemoved();
    }

    ArenaRig arena;
    std::shared_ptr<combat::TankObject> owner;

  private:
    world::LevelWorld* world_;
};

TEST(Probe, StartsAheadOfItsOwnerInvisibleAndFast) {
    ProbeArena a;
    auto probe = a.launch(90);
    EXPECT_FLOAT_EQ(probe->x, 100 - 8.5f + 25 + 10);
    EXPECT_NEAR(probe->y, 160, 1e-4);
    EXPECT_FALSE(probe->isVisible);
    EXPECT_EQ(probe->name, "testBullet");
    EXPECT_FLOAT_EQ(probe->radius, 5);
    auto body = a.app().engine.physics().bodyOf(probe.get());
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->linearVelocity().x, 600, 1e-2);
    EXPECT_EQ(a.app().game.levelListeners.back().id, probe->frameRule);
}

struct PathCase {
    const char* what;
    std::string name;  // the object in the probe's path at x = 250; empty: a real shell parked there
    engine::BodyType type;
    engine::ShapeDef shape;
    bool visible;  // targetVisible afterwards; the player's tank stands behind at x = 350
};

TEST(Probe, FliesThroughKitsMarkersAndShellsAndStopsAtEverythingElse) {
    using engine::BodyType;
    const std::vector<PathCase> cases = {
        {"nothing in between", "", BodyType::Static, {}, true},
        {"a health kit", "healthKit", BodyType::Static, boxShape(12, 10, true), true},
        {"a waypoint marker", "locSensor_2", BodyType::Static, boxShape(10, 10, true), true},
        {"a shell", "bullet", BodyType::Static, {}, true},
        {"a crate", "crate", BodyType::Dynamic, boxShape(16, 16, false, 5), false},
        {"a tree", "tree", BodyType::Static, circleShape(11), false},
        {"a barrel", "barrel", BodyType::Dynamic, circleShape(10, false, 20), false},
        {"a door leaf", "door", BodyType::Static, boxShape(9, 23), false},
        {"another enemy", "tankAI", BodyType::Dynamic, boxShape(24, 25), false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeArena a;
        auto player = standInTank(a.app(), a.group(), "tank", 350, 160);
        engine::DisplayPtr between;
        if (c.name == "bullet") {
            combat::BulletSpec parked{"bulletG.png", 5, 13, true, 0, 1};
            between = combat::newBullet(a.app(), a.group(), 230, 160, 90, "tank", std::nullopt, parked);
        } else if (!c.name.empty()) {
            between = standInBody(a.app(), a.group(), c.name, 250, 160, c.type, c.shape);
        }
        a.owner->targetVisible = !c.visible;
        auto probe = a.launch(90);
        ASSERT_TRUE(a.runUntilGone(probe));
        EXPECT_EQ(a.owner->targetVisible, c.visible);
        if (between) {
            EXPECT_FALSE(between->isRemoved());
        }
        EXPECT_FALSE(player->isRemoved());
        EXPECT_LT(probe->x, c.visible ? 350 : 260);
    }
}

TEST(Probe, LeavingTheViewKeepsTheOldAnswer) {
    for (bool before : {true, false}) {
        ProbeArena a(test_levels::GridFixture(96, 32));  // open floor beyond the screen's right edge
        a.owner->targetVisible = before;
        auto probe = a.launch(90);
        float lastAlive = 0;
        for (int i = 0; i < 60 && !probe->isRemoved(); ++i) {
            lastAlive = probe->x;
            a.arena.frames(1);
        }
        ASSERT_TRUE(probe->isRemoved());
        EXPECT_LE(lastAlive, 495);
        EXPECT_GT(probe->x, 495);
        EXPECT_LT(probe->x, 495 + 20.01f);  // 20 px per frame: removed in the first frame past the margin
        EXPECT_EQ(a.owner->targetVisible, before);
    }
}

TEST(Probe, NeverPassesThroughAWallCell) {
    // One cell of wall (x 290 to 300) between the enemy and the player's tank, at every angle and phase.
    test_levels::GridFixture grid(48, 32);
    for (int r = 2; r <= 31; ++r) grid.set(r, 30, 'x');
    ProbeArena a(grid);
    auto player = standInTank(a.app(), a.group(), "tank", 380, 160);
    int probes = 0;
    for (float angle = 60; angle <= 120; angle += 3) {
        for (float phase = 0; phase < 20; phase += 1.3f) {
            a.owner->x = 150 + phase;  // moved by code: the body follows
            a.arena.frames(1);
            a.owner->targetVisible = true;
            auto probe = a.launch(angle);
            ASSERT_TRUE(a.runUntilGone(probe));
            EXPECT_FALSE(a.owner->targetVisible) << "angle " << angle << " phase " << phase;
            // Events come after the frame's sub-steps, so a sensor flies on for the rest of the frame
            // (at most 20 px) past the sub-step at which it was found overlapping the wall (centre at
            // most 290, its radius inside the wall's face at 285 plus one 5 px sub-step).
            EXPECT_LT(probe->x, 290 + 20 + 0.5f) << "angle " << angle << " phase " << phase;
            ++probes;
        }
    }
    EXPECT_GT(probes, 300);
}

}  // namespace
