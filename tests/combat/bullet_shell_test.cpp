// Shells against real bodies: launch, the post-collision table, the ricochet test, off-view removal and
// the speeds that must never pass through a wall cell.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/app.h"
#include "combat/bullet.h"
#include "engine/geometry.h"
#include "levels/level_text_fixture.h"
#include "support/arena_fixture.h"
#include "support/stand_ins.h"

namespace {

using combat::Bullet;
using combat::BulletSpec;
using testing_support::ArenaRig;
using testing_support::boxShape;
using testing_support::circleShape;
using testing_support::descFromGrid;
using testing_support::standInBody;
using testing_support::standInTank;

// Rebounds once and then dies; at 100 px/s and 30 frames a second it moves about 3.3 px per frame,
// the step behind the position tolerances below.
const BulletSpec LIGHT{"bulletR.png", 5, 13, true, 100, 1};
// Does not ricochet, so a wall removes it with `collided` still 0; 140 px/s is about 4.7 px per
// frame.
const BulletSpec HEAVY{"bulletB.png", 6, 16, false, 140, 3};

/// A closed arena of `w` × `h` cells (walls on the border only, inner faces at 10 and 10 × w − 10),
/// with extra wall cells where `grid` says so; the camera stays at (0, 0).
class ShellArena {
  public:
    // The default 48 × 32 cells of 10 px make a 480 × 320 arena, so the inner wall faces lie at x
    // 10 and 470, y 10 and 310. The expected positions in the tests rest on these numbers.
    explicit ShellArena(test_levels::GridFixture grid = test_levels::GridFixture(48, 32)) {
        world_ = &arena.buildDesc(descFromGrid(grid.text(), grid.width(), grid.height()));
    }
    app::App& app() { return arena.app(); }
    engine::Group& group() { return *world_->enemyGroup; }

    // (x, y) is the muzzle's origin, not the shell's start: the shell begins 20 px further along
    // `angle`, where 0 is up and 90 is right. Fired from (240, 160) at 90 it starts at (260, 160).
    // `firer` and `num` are plain labels, so no such tank has to stand in the arena.
    std::shared_ptr<Bullet> fire(float x, float y, float angle, const BulletSpec& spec = LIGHT,
                                 const std::string& firer = "tankAI", std::optional<int> num = std::nullopt) {
        return combat::newBullet(app(), group(), x, y, angle, firer, num, spec);
    }
    // Needs a live body: bodyOf() gives null for a destroyed shell once frames have run.
    // Predicates that may see the shell removed therefore test isRemoved() first and let || skip
    // this call.
    engine::Point velocity(const std::shared_ptr<Bullet>& b) {
        return app().engine.physics().bodyOf(b.get())->linearVelocity();
    }
    /// Steps frames until `done` holds or `limit` frames have passed; true when it held.
    template <typename Pred>
    bool runUntil(Pred done, int limit = 600) {
        // The predicate runs before each frame and once more after the last, so a condition that
        // already holds costs no frame. Predicates that also record positions rely on being called
        // once per frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            arena.frames(1);
        }
        return done();
    }
    /// The flashes ("bulletFire.png") now in the shells' group.
    std::vector<std::shared_ptr<engine::Image>> flashes() {
        std::vector<std::shared_ptr<engine::Image>> out;
        for (const auto& child : group().children()) {
            auto image = std::dynamic_pointer_cast<engine::Image>(child);
            if (image && image->file == "bulletFire.png") out.push_back(image);
        }
        return out;
    }

    ArenaRig arena;

  private:
    world::LevelWorld* world_;
};

TEST(Shell, LaunchPlacesShellFlashAndRules) {
    ShellArena a;
    // Taken before the launch, so the later count proves that one shell adds exactly one level
    // listener.
    const std::size_t listenersBefore = a.app().game.levelListeners.size();
    auto shell = a.fire(240, 160, 90, LIGHT, "tank");
    EXPECT_FLOAT_EQ(shell->x, 260);
    EXPECT_NEAR(shell->y, 160, 1e-4);
    EXPECT_FLOAT_EQ(shell->rotation, 90);
    EXPECT_EQ(shell->name, "bullet");
    EXPECT_EQ(shell->parentTankName, "tank");
    EXPECT_FALSE(shell->parentTankNum);
    EXPECT_EQ(shell->collided, 0);
    EXPECT_EQ(shell->damage, 1);
    EXPECT_TRUE(shell->bouncing);
    EXPECT_EQ(shell->file, "bulletR.png");
    const engine::Point v = a.velocity(shell);
    EXPECT_NEAR(v.x, 100, 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-3);
    EXPECT_NEAR(shell->lastVelocity.x, 100, 1e-3);
    // ASSERT rather than EXPECT, because back() on the next line needs a list that is not empty.
    ASSERT_EQ(a.app().game.levelListeners.size(), listenersBefore + 1);
    EXPECT_EQ(a.app().game.levelListeners.back().id, shell->frameRule);

    // The muzzle flash: 8 pixels ahead of the shell's start, full opacity, gone 250 ms later.
    auto flashes = a.flashes();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_FLOAT_EQ(flashes[0]->x, 268);
    EXPECT_FLOAT_EQ(flashes[0]->w, 10);
    EXPECT_FLOAT_EQ(flashes[0]->h, 12);
    EXPECT_FLOAT_EQ(flashes[0]->xScale, 1);
    EXPECT_FLOAT_EQ(flashes[0]->alpha, 1);
    // Four frames are about 133 ms, roughly half of the 250 ms fade, so the alpha must lie
    // strictly between 0 and 1.
    a.arena.frames(4);
    EXPECT_GT(flashes[0]->alpha, 0);
    EXPECT_LT(flashes[0]->alpha, 1);
    a.arena.frames(4);  // 8 frames = 267 ms
    EXPECT_TRUE(flashes[0]->isRemoved() || flashes[0]->alpha == 0);
    EXPECT_TRUE(a.flashes().empty());
}

TEST(Shell, BouncesOnceAtTheMirroredAngleAndGoesAtTheNextWall) {
    // No angle is a multiple of 90, so both velocity components are non-zero and the divisions for
    // `tx` and `ty` below are defined.
    for (float angle : {30.0f, 45.0f, 60.0f, 120.0f, 150.0f, 200.0f, 235.0f, 300.0f, 340.0f}) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        ShellArena a;
        auto shell = a.fire(240, 160, angle);
        const engine::Point before = a.velocity(shell);
        ASSERT_TRUE(a.runUntil([&] { return shell->collided == 1; }));
        ASSERT_FALSE(shell->isRemoved());
        const engine::Point after = a.velocity(shell);
        // Which wall it met: the one its straight flight from the shell's start reaches first.
        const double rad = angle * std::numbers::pi / 180;
        const double sx = 240 + 20 * std::sin(rad), sy = 160 - 20 * std::cos(rad);
        // Seconds until the shell's centre is 3 px from the wall it is heading for. At 30 degrees
        // it starts at (250, 142.7) with velocity (50, −86.6): tx = 217 / 50 = 4.3 and ty = 129.7
        // / 86.6 = 1.5, so the top wall comes first and vy must flip.
        const double tx = (before.x > 0 ? 470 - 3 - sx : sx - 10 - 3) / std::fabs(before.x);
        const double ty = (before.y > 0 ? 310 - 3 - sy : sy - 10 - 3) / std::fabs(before.y);
        if (tx < ty) {
            EXPECT_NEAR(after.x, -before.x, 0.5);
            EXPECT_NEAR(after.y, before.y, 0.5);
        } else {
            EXPECT_NEAR(after.x, before.x, 0.5);
            EXPECT_NEAR(after.y, -before.y, 0.5);
        }
        EXPECT_NEAR(std::hypot(after.x, after.y), 100, 0.5);
        // Compared exactly: `lastVelocity` must already hold the rebound velocity when the
        // ricochet has been counted, not the one from before the wall.
        EXPECT_EQ(shell->lastVelocity.x, after.x);
        // The picture is turned to the new heading a frame after the bounce, so the rotation is
        // read only after one more step.
        a.arena.frames(1);
        EXPECT_NEAR(shell->rotation, engine::relAngleFromDelta(after.x, after.y), 0.5);
        // The next wall removes it; it never leaves the arena.
        bool inside = true;
        // The position is checked on each frame of the return flight, the one of the removal
        // included, so a brief escape through a wall would show.
        ASSERT_TRUE(a.runUntil([&] {
            inside = inside && shell->x > 0 && shell->x < 480 && shell->y > 0 && shell->y < 320;
            return shell->isRemoved();
        }));
        EXPECT_TRUE(inside);
        EXPECT_EQ(shell->collided, 1);
    }
}

// Flying straight up, vx is exactly 0 and only vy can flip. y grows downwards, so a positive vy
// after the contact means the shell is on its way back down.
TEST(Shell, FiredStraightUpCountsItsFirstWallAsARicochet) {
    ShellArena a;
    auto shell = a.fire(240, 160, 0);
    EXPECT_EQ(a.velocity(shell).x, 0);
    // Also stops on removal, so a shell that dies at the first wall fails the next check at once
    // instead of running out the frame limit.
    ASSERT_TRUE(a.runUntil([&] { return shell->collided == 1 || shell->isRemoved(); }));
    EXPECT_FALSE(shell->isRemoved());
    EXPECT_LT(shell->y, 30);  // turned at the top wall
    EXPECT_GT(a.velocity(shell).y, 0);
    ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved(); }));
    EXPECT_GT(shell->y, 290);  // and removed at the bottom wall
}

TEST(Shell, HeavyShellGoesAtTheFirstWall) {
    ShellArena a;
    // From (257, 150) at (121, −70) px/s the right wall is about 1.7 s away and the top wall
    // almost 2 s, so the right wall is the one that must remove it.
    auto shell = a.fire(240, 160, 60, HEAVY);
    EXPECT_FLOAT_EQ(shell->damage, 3);
    ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved(); }));
    EXPECT_EQ(shell->collided, 0);
    EXPECT_GT(shell->x, 455);  // at the right-hand wall, not before
}

struct RowCase {
    const char* what;
    std::string name;
    engine::BodyType type;
    engine::ShapeDef shape;
    BulletSpec spec;
    bool removed;
    int collided;
    float flashScale;  // 0: no flash at the impact
};

TEST(Shell, PostCollisionTableRowByRow) {
    using engine::BodyType;
    // The first two rows use solid boxes, not sensors. The shell is thus physically thrown back,
    // which ends the wait in the loop, while `collided` stays 0 because such names are ignored by
    // the collision rule.
    const std::vector<RowCase> rows = {
        {"a probe", "testBullet", BodyType::Static, boxShape(10, 40), LIGHT, false, 0, 0},
        {"a waypoint marker", "locSensor_3", BodyType::Static, boxShape(10, 40), LIGHT, false, 0, 0},
        {"a tree", "tree", BodyType::Static, circleShape(11), LIGHT, true, 0, 0},
        {"a rock", "rock", BodyType::Static, circleShape(12), LIGHT, true, 0, 1},
        {"the player's tank", "tank", BodyType::Dynamic, boxShape(24, 25), LIGHT, true, 0, 2},
        {"a barrel", "barrel", BodyType::Dynamic, circleShape(10, false, 20), LIGHT, true, 0, 0},
        {"a crate", "crate", BodyType::Dynamic, boxShape(16, 16, false, 5), LIGHT, false, 1, 0},
        {"a door leaf", "door", BodyType::Static, boxShape(9, 23), LIGHT, false, 1, 0},
        {"a wall", "wall", BodyType::Static, boxShape(10, 40), LIGHT, false, 1, 0},
        {"a crate, heavy shell", "crate", BodyType::Dynamic, boxShape(16, 16, false, 5), HEAVY, true, 0, 0},
    };
    for (const RowCase& row : rows) {
        SCOPED_TRACE(row.what);
        ShellArena a;
        auto other = standInBody(a.app(), a.group(), row.name, 300, 160, row.type, row.shape);
        auto shell = a.fire(200, 160, 90, row.spec);  // starts at (220, 160), flies right
        // Nine frames are 300 ms, longer than a flash lives, and bring the shell only to about x =
        // 250, short of the widest target's face at 288. Any flash found later therefore comes
        // from the impact.
        a.arena.frames(9);                            // the muzzle flash has gone
        ASSERT_TRUE(a.flashes().empty());
        // Until the contact is over: removed, or flying back to the left.
        ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved() || a.velocity(shell).x < 0; }, 90));
        EXPECT_EQ(shell->isRemoved(), row.removed);
        EXPECT_EQ(shell->collided, row.collided);
        EXPECT_FALSE(other->isRemoved());
        // Read in the frame in which the wait ended, before an impact flash can fade away. The
        // removed shell keeps its last position, which is where the flash must be centred.
        auto flashes = a.flashes();
        if (row.flashScale == 0) {
            EXPECT_TRUE(flashes.empty());
        } else {
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_FLOAT_EQ(flashes[0]->xScale, row.flashScale);
            EXPECT_FLOAT_EQ(flashes[0]->yScale, row.flashScale);
            EXPECT_NEAR(flashes[0]->x, shell->x, 0.01);
            EXPECT_NEAR(flashes[0]->y, shell->y, 0.01);
        }
    }
}

// A light shell on its first contact would bounce off a crate, as the table shows; here the left
// wall has already used up the one ricochet.
TEST(Shell, AfterItsRicochetAnythingRemovesIt) {
    ShellArena a;
    auto crate =
        standInBody(a.app(), a.group(), "crate", 300, 160, engine::BodyType::Static, boxShape(16, 16));
    auto shell = a.fire(200, 160, 270);  // left: the left wall turns it, then the crate stops it
    ASSERT_TRUE(a.runUntil([&] { return shell->collided == 1; }));
    EXPECT_FALSE(shell->isRemoved());
    ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved(); }));
    // The crate's left face is at 292 and the shell's half width is 3, giving 289; the tolerance
    // of 4 covers one frame of travel.
    EXPECT_NEAR(shell->x, 300 - 8 - 3, 4);
}

struct FirerCase {
    const char* what;
    std::string firer;
    std::optional<int> firerNum;
    std::string tankName;
    std::optional<int> tankNum;
    int collided;  // after the contact: 0 = rebounded as from its own firer, 1 = counted as a ricochet
};

// The shell's own firer is recognised by name and number together, and two missing numbers count
// as equal. The body still throws the shell back, so the exemption shows as `collided` staying 0,
// not as flying through.
TEST(Shell, OwnFirerBeforeTheRicochetIsHarmless) {
    const std::vector<FirerCase> cases = {
        {"enemy and its own number", "tankAI", 4, "tankAI", 4, 0},
        {"two enemies without numbers", "tankAI", std::nullopt, "tankAI", std::nullopt, 0},
        {"the player", "tank", std::nullopt, "tank", std::nullopt, 0},
        {"another enemy's number", "tankAI", 4, "tankAI", 5, 1},
        {"a numbered enemy's shell at an unnumbered one", "tankAI", 4, "tankAI", std::nullopt, 1},
    };
    for (const FirerCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShellArena a;
        auto tank = standInTank(a.app(), a.group(), c.tankName, 300, 160, c.tankNum);
        auto shell = a.fire(200, 160, 90, LIGHT, c.firer, c.firerNum);
        ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved() || a.velocity(shell).x < 0; }, 90));
        EXPECT_EQ(shell->collided, c.collided);
        EXPECT_FALSE(shell->isRemoved());
    }
}

TEST(Shell, RicochetedShellMeetsItsFirerLikeAnyTank) {
    ShellArena a;
    auto firer = standInTank(a.app(), a.group(), "tankAI", 300, 160, 4);
    // Starts at x = 280, already clear of the firer's left face at 288, so the first contact is
    // with the left wall. After that ricochet the firer's name and number no longer protect it,
    // and it ends near 285.
    auto shell = a.fire(300, 160, 270, LIGHT, "tankAI", 4);  // away from the firer, to the left wall
    ASSERT_TRUE(a.runUntil([&] { return shell->collided == 1; }));
    ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved(); }));
    EXPECT_NEAR(shell->x, firer->x - 12 - 3, 4);  // at the firer's side, on the way back
}

TEST(Shell, TwoShellsRemoveEachOther) {
    ShellArena a;
    auto mine = a.fire(100, 160, 90, LIGHT, "tank");
    auto theirs = a.fire(380, 160, 270, HEAVY, "tankAI", 2);
    // The shells start at 120 and 360 and close the 240 px at 100 + 140 px/s, meeting after about
    // 1 s near x = 220. Waiting for either one and then checking both shows that they go in the
    // same frame.
    ASSERT_TRUE(a.runUntil([&] { return mine->isRemoved() || theirs->isRemoved(); }));
    EXPECT_TRUE(mine->isRemoved());
    EXPECT_TRUE(theirs->isRemoved());
    EXPECT_NEAR(mine->x, 240, 30);
}

TEST(Shell, ContactThatDoesNotTurnTheShellIsNoRicochet) {
    ShellArena a;
    // A heavy block overtakes the shell from behind: the shell speeds up but keeps both signs.
    auto block = standInBody(a.app(), a.group(), "crate", 60, 200, engine::BodyType::Dynamic,
                             boxShape(16, 16, false, 50));
    a.app().engine.physics().bodyOf(block.get())->setLinearVelocity(300, 0);
    auto shell = a.fire(100, 200, 80);  // vx 98.5, vy −17.4
    // A free light shell does 100 px/s, so a vx above 200 can only come from the block's push.
    ASSERT_TRUE(a.runUntil([&] { return a.velocity(shell).x > 200; }, 60));
    a.arena.frames(1);
    EXPECT_FALSE(shell->isRemoved());
    EXPECT_EQ(shell->collided, 0);
    EXPECT_LT(a.velocity(shell).y, 0);
    // The right wall then turns it: that one counts.
    ASSERT_TRUE(a.runUntil([&] { return shell->collided == 1 || shell->isRemoved(); }));
    EXPECT_FALSE(shell->isRemoved());
    EXPECT_GT(shell->x, 440);
}

// A contact is no ricochet only if both velocity components keep a non-zero sign. With vx at 0
// that cannot be met, so this push from behind uses up the ricochet although the shell never
// turns.
TEST(Shell, ZeroComponentNeverCountsAsTheSameSign) {
    ShellArena a;
    // Straight up, overtaken from below: vy keeps its sign, but vx is exactly 0 before and after.
    auto block = standInBody(a.app(), a.group(), "crate", 240, 260, engine::BodyType::Dynamic,
                             boxShape(16, 16, false, 50));
    a.app().engine.physics().bodyOf(block.get())->setLinearVelocity(0, -300);
    auto shell = a.fire(240, 240, 0);
    ASSERT_TRUE(a.runUntil([&] { return a.velocity(shell).y < -200; }, 60));
    a.arena.frames(1);
    EXPECT_EQ(a.velocity(shell).x, 0);
    EXPECT_FALSE(shell->isRemoved());
    EXPECT_EQ(shell->collided, 1);
}

TEST(Shell, RemovedFifteenPixelsBeyondTheView) {
    for (float cameraX : {0.0f, -200.0f}) {
        SCOPED_TRACE("camera at " + std::to_string(cameraX));
        // 96 cells put the right wall's inner face at 950, beyond both removal edges (495 and
        // 695), so no wall can be what removes the shell.
        ShellArena a(test_levels::GridFixture(96, 32));
        // The camera offset is set on both the game and the world group, to keep the two in step.
        // At −200 the view covers world x from 200 to 680, and with the margin the edge is 695.
        a.app().game.x = cameraX;
        a.arena.world().localGroup->x = cameraX;
        const float edge = 480 - cameraX + 15;
        auto shell = a.fire(300 - cameraX, 160, 90);
        float lastAlive = 0;
        ASSERT_TRUE(a.runUntil([&] {
            // Keeps the last position seen while the shell was alive: it must not pass the edge,
            // while the position at removal must, by no more than one frame of 3.3 px.
            if (!shell->isRemoved()) lastAlive = shell->x;
            return shell->isRemoved();
        }));
        EXPECT_LE(lastAlive, edge);
        EXPECT_GT(shell->x, edge);
        EXPECT_LT(shell->x, edge + 100.0f / 30 + 0.01f);  // in the first frame past the margin
    }
}

TEST(Shell, DestroyingTwiceDoesNothing) {
    ShellArena a;
    auto shell = a.fire(240, 160, 90);
    // Both counts are taken after the launch and so include the shell's own listeners; destroying
    // it must lower each by one.
    const std::size_t frameListeners = a.app().engine.enterFrameCount();
    const std::size_t levelListeners = a.app().game.levelListeners.size();
    combat::destroyBullet(a.app(), shell);
    EXPECT_TRUE(shell->isRemoved());
    EXPECT_EQ(a.app().engine.enterFrameCount(), frameListeners - 1);
    EXPECT_EQ(a.app().game.levelListeners.size(), levelListeners - 1);
    // Neither a repeated call nor a null shell may take another listener off.
    combat::destroyBullet(a.app(), shell);
    combat::destroyBullet(a.app(), nullptr);
    EXPECT_EQ(a.app().engine.enterFrameCount(), frameListeners - 1);
    // Frames are run before asking for the body, which checks that the physics world has let go of
    // it by then.
    a.arena.frames(5);
    EXPECT_EQ(a.app().engine.physics().bodyOf(shell.get()), nullptr);
}

// Shells are made in memory that destroyed ones went back to, and their rules find them by weak
// handles whose slots are used again: a shell made where a ricocheted one was destroyed starts with
// its own state, the old shell's handle no longer finds anything, and the new shell's own rules act
// on it (it goes at its first wall and its frame rule with it).
TEST(Shell, AShellMadeAfterADestroyedOneStartsAfresh) {
    ShellArena a;
    const std::size_t frameListeners = a.app().engine.enterFrameCount();
    auto old = a.fire(240, 160, 90);
    ASSERT_TRUE(a.runUntil([&] { return old->collided == 1; }, 300));
    const engine::WeakHandles::Ticket oldHandle = old->handle;
    combat::destroyBullet(a.app(), old);
    old.reset();

    auto shell = a.fire(240, 160, 90, HEAVY, "tank");
    EXPECT_EQ(shell->collided, 0);
    EXPECT_FALSE(shell->bouncing);
    EXPECT_EQ(shell->damage, 3);
    EXPECT_EQ(shell->parentTankName, "tank");
    EXPECT_EQ(shell->file, "bulletB.png");
    EXPECT_EQ(a.app().handles.lock(oldHandle), nullptr);
    EXPECT_EQ(a.app().handles.lock(shell->handle), shell);
    EXPECT_EQ(a.app().engine.enterFrameCount(), frameListeners + 1);
    ASSERT_TRUE(a.runUntil([&] { return shell->isRemoved(); }, 300));
    EXPECT_GT(shell->x, 400);  // at the far wall, not sent back
    a.arena.frames(1);
    EXPECT_EQ(a.app().engine.enterFrameCount(), frameListeners);
}

TEST(Shell, NeverPassesThroughAWallCell) {
    // A wall one cell thick at column 30 (x 290 to 300), from row 2 down to row 31.
    test_levels::GridFixture grid(48, 32);
    for (int r = 2; r <= 31; ++r) grid.set(r, 30, 'x');
    for (const BulletSpec& spec : {LIGHT, HEAVY}) {
        ShellArena a(grid);
        for (float angle = 50; angle <= 130; angle += 4) {
            // The start shifts in 0.7 px steps across about one frame's travel, so that frames
            // fall at different distances from the wall's face.
            for (float phase = 0; phase < 4; phase += 0.7f) {
                auto shell = a.fire(200 + phase, 160, angle, spec);
                float furthest = 0;
                a.runUntil(
                    [&] {
                        // Recorded only while alive, so the position at removal does not count.
                        // The centre must stay left of the wall's face at 290.
                        if (!shell->isRemoved()) furthest = std::max(furthest, shell->x);
                        return shell->isRemoved() || shell->collided == 1;
                    },
                    120);
                EXPECT_LT(furthest, 290) << "angle " << angle << " phase " << phase;
                // A light shell is still flying after its ricochet and would meet the next one in
                // this shared arena. For a heavy shell already removed the call does nothing.
                combat::destroyBullet(a.app(), shell);
            }
        }
    }
}

}  // namespace
