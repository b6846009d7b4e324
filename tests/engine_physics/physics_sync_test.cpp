// Keeping bodies and their display objects in step: code moving objects, bodies moving objects,
// the rotation sense, the camera and lifetimes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_rig.h"

namespace {

using namespace physics_test;

TEST(PhysicsSync, ObjectFollowsTheBodyInPixelsAndDegrees) {
    PhysicsRig rig;
    auto tank = rig.object("tank", 100, 100);
    auto body = rig.addBody(tank, BodyType::Dynamic, {PhysicsRig::box(20, 20)});
    body->setLinearVelocity(90, -60);
    body->setAngularVelocity(45);
    EXPECT_NEAR(body->linearVelocity().x, 90, 1e-3);
    EXPECT_NEAR(body->angularVelocity(), 45, 1e-3);

    rig.frames(30);  // one second
    EXPECT_NEAR(tank->x, 190, 0.05);
    EXPECT_NEAR(tank->y, 40, 0.05);
    EXPECT_NEAR(tank->rotation, 45, 0.05);
}

TEST(PhysicsSync, BodyFollowsAnObjectMovedOrTurnedByCode) {
    PhysicsRig rig;
    auto tank = rig.object("tank", 50, 50);
    auto body = rig.addBody(tank, BodyType::Dynamic, {PhysicsRig::box(10, 10)});
    body->setLinearVelocity(30, 0);
    rig.frames(10);
    ASSERT_NEAR(tank->x, 60, 0.05);

    // Teleport: the body continues from the new place with its velocity, and not from the old one.
    tank->x = 300;
    tank->y = 200;
    tank->rotation = 30;
    rig.frames(1);
    EXPECT_NEAR(tank->x, 301, 0.05);
    EXPECT_NEAR(tank->y, 200, 0.05);
    EXPECT_NEAR(tank->rotation, 30, 0.05);
    EXPECT_NEAR(body->linearVelocity().x, 30, 1e-3);
}

// Box2D puts a body to sleep at the end of a step it still moved in; only sleeping bodies are left
// unread, so the object shows where the body came to rest.
TEST(PhysicsSync, ABodyFallingAsleepLeavesItsObjectWhereItStopped) {
    PhysicsRig rig;
    auto tank = rig.object("tank", 100.5f, 100);
    auto body = rig.addBody(tank, BodyType::Dynamic, {PhysicsRig::box(10, 10)});
    body->setLinearVelocity(0.05f, 0);  // under Box2D's sleep tolerance: asleep after half a second
    rig.frames(60);
    const auto outlines = rig.physics.debugOutlines();
    ASSERT_EQ(outlines.size(), 1u);
    float cx = 0;
    for (Point p : outlines[0]) cx += p.x / 4;
    EXPECT_GT(tank->x, 100.5f) << "it moved";
    EXPECT_NEAR(tank->x, cx, 1e-5);
    EXPECT_EQ(body->linearVelocity().x, 0) << "and sleeps";
}

TEST(PhysicsSync, TeleportingASleepingBodyOntoASensorIsNoticed) {
    PhysicsRig rig;
    auto kit = rig.object("healthKit", 400, 100);
    auto kitDef = PhysicsRig::box(10, 10);
    kitDef.isSensor = true;
    rig.watch(rig.addBody(kit, BodyType::Static, {kitDef}));
    auto tank = rig.object("tank", 100, 100);
    rig.addBody(tank, BodyType::Dynamic, {PhysicsRig::box(10, 10)});
    rig.frames(60);  // long enough for the resting tank to fall asleep
    ASSERT_TRUE(rig.seen.empty());

    tank->x = 402;
    rig.frames(2);
    EXPECT_EQ(rig.seen, (std::vector<Seen>{{"healthKit", "tank", "began"}}));
}

// Positive rotation is clockwise on screen (y down): an arm pointing right ends up pointing down.
TEST(PhysicsSync, ClockwiseRotationTurnsShapesTowardsPositiveY) {
    PhysicsRig rig;
    auto sensorDef = PhysicsRig::box(6, 6);
    sensorDef.isSensor = true;
    rig.watch(rig.addBody(rig.object("below", 100, 120), BodyType::Static, {sensorDef}));
    rig.watch(rig.addBody(rig.object("above", 100, 80), BodyType::Static, {sensorDef}));

    auto turret = rig.object("turret", 100, 100);
    auto arm = PhysicsRig::box(20, 4);
    arm.center = {20, 0};
    rig.addBody(turret, BodyType::Dynamic, {arm});  // static sensors only see dynamic bodies
    turret->rotation = 90;
    rig.frames(2);

    EXPECT_EQ(rig.seen, (std::vector<Seen>{{"below", "turret", "began"}}));
    // The outline agrees: the arm's centre is now 20 px below the turret.
    const auto outlines = rig.physics.debugOutlines();
    bool found = false;
    for (const auto& outline : outlines) {
        if (outline.size() != 4) continue;
        float cx = 0, cy = 0;
        for (Point p : outline) cx += p.x / 4, cy += p.y / 4;
        if (std::abs(cy - 120) < 0.01f && std::abs(cx - 100) < 0.01f) found = true;
    }
    EXPECT_TRUE(found);
}

// The camera moves the world group; Box2D must not see that as motion, while outlines follow it.
TEST(PhysicsSync, CameraMovesOutlinesButNotBodies) {
    PhysicsRig rig;
    auto crate = rig.object("crate", 100, 50);
    auto circle = PhysicsRig::circle(5);
    circle.center = {3, 0};
    auto body = rig.addBody(crate, BodyType::Dynamic, {circle});
    rig.world->x = 0;
    for (int i = 0; i < 20; ++i) {
        rig.world->x -= 7;
        rig.world->y -= 3;
        rig.frames(1);
    }
    EXPECT_FLOAT_EQ(crate->x, 100);
    EXPECT_FLOAT_EQ(crate->y, 50);
    EXPECT_NEAR(body->linearVelocity().x, 0, 1e-6);

    const auto outlines = rig.physics.debugOutlines();
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_EQ(outlines[0].size(), 16u);
    float cx = 0, cy = 0;
    for (Point p : outlines[0]) cx += p.x / 16, cy += p.y / 16;
    EXPECT_NEAR(cx, 100 + 3 - 140, 0.01);
    EXPECT_NEAR(cy, 50 - 60, 0.01);
}

TEST(PhysicsSync, ShapesOfEveryKindAreBuiltAndBadOnesSkipped) {
    PhysicsRig rig;
    ShapeDef clockwise;  // a 20 × 10 rectangle listed clockwise on screen, the other winding from Box2D's
    clockwise.kind = ShapeDef::Kind::Polygon;
    clockwise.points = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
    ShapeDef anticlockwise = clockwise;
    std::reverse(anticlockwise.points.begin(), anticlockwise.points.end());
    ShapeDef flat = clockwise;
    flat.points = {{0, 0}, {5, 0}, {10, 0}};
    ShapeDef zeroBox = PhysicsRig::box(0, 10);

    auto a = rig.addBody(rig.object("a", 0, 0), BodyType::Dynamic, {clockwise});
    auto b = rig.addBody(rig.object("b", 0, 0), BodyType::Dynamic, {anticlockwise, flat, zeroBox});
    auto c = rig.addBody(rig.object("c", 0, 0), BodyType::Dynamic, {PhysicsRig::circle(10)});
    // Density 1 per square metre at 10 px per metre: 2 m × 1 m = 2 kg.
    EXPECT_NEAR(a->mass(), 2.0f, 1e-4);
    EXPECT_NEAR(b->mass(), 2.0f, 1e-4);
    EXPECT_NEAR(c->mass(), 3.14159f, 1e-3);
    EXPECT_EQ(rig.physics.debugOutlines().size(), 3u);
}

TEST(PhysicsSync, RemovingAnAncestorRemovesTheBodies) {
    PhysicsRig rig;
    auto a = rig.addBody(rig.object("a", 0, 0), BodyType::Dynamic, {PhysicsRig::box(5, 5)});
    rig.wall(50, 50, 10, 10);
    ASSERT_EQ(rig.physics.bodyCount(), 2u);
    rig.world->removeSelf();
    EXPECT_EQ(rig.physics.bodyCount(), 0u);
    EXPECT_TRUE(a->isGone());
    EXPECT_EQ(a->object(), nullptr);
    a->setLinearVelocity(10, 10);  // a no-op on a gone body
    EXPECT_EQ(a->linearVelocity().x, 0);
    EXPECT_TRUE(rig.physics.debugOutlines().empty());
    rig.frames(2);
}

TEST(PhysicsSync, ObjectDroppedWithoutRemovalLosesItsBody) {
    PhysicsRig rig;
    auto loose = std::make_shared<Circle>(3);  // never put in a group: its own frame is the content frame
    auto body = rig.addBody(loose, BodyType::Dynamic, {PhysicsRig::circle(3)});
    body->setLinearVelocity(10, 0);
    loose.reset();
    rig.frames(2);
    EXPECT_TRUE(body->isGone());
    EXPECT_EQ(rig.physics.bodyCount(), 0u);
}

TEST(PhysicsSync, WorldDestroyedBeforeItsObjectsLeavesSafeHooksAndHandles) {
    auto stage = std::make_shared<Group>();
    BodyPtr body;
    {
        PhysicsWorld physics;
        physics.start();
        auto o = std::make_shared<RectShape>(10, 10);
        stage->insert(o);
        BodyDef def;
        def.shapes = {PhysicsRig::box(10, 10)};
        body = physics.addBody(o, def);
        ASSERT_FALSE(body->isGone());
    }
    EXPECT_TRUE(body->isGone());
    body->setLinearVelocity(1, 1);
    stage->removeAll();  // runs the removal hook after the world has gone
}

TEST(PhysicsSync, PauseStopsMotionAndResumeContinues) {
    PhysicsRig rig;
    PhysicsWorld idle;  // never started
    auto o = rig.object("tank", 0, 0);
    auto body = rig.addBody(o, BodyType::Dynamic, {PhysicsRig::box(5, 5)});
    BodyDef def;
    def.shapes = {PhysicsRig::box(5, 5)};
    auto idleObject = std::make_shared<RectShape>(5, 5);
    auto idleBody = idle.addBody(idleObject, def);
    body->setLinearVelocity(30, 0);
    idleBody->setLinearVelocity(30, 0);

    rig.frames(3);
    idle.step(FRAME_MS);
    EXPECT_FALSE(idle.isRunning());
    EXPECT_FLOAT_EQ(idleObject->x, 0);
    ASSERT_NEAR(o->x, 3, 0.01);

    rig.physics.pause();
    EXPECT_FALSE(rig.physics.isRunning());
    rig.frames(30);
    EXPECT_NEAR(o->x, 3, 0.01);
    rig.physics.resume();
    rig.frames(3);
    EXPECT_NEAR(o->x, 6, 0.01);
    EXPECT_NEAR(body->linearVelocity().x, 30, 1e-3);
    idle.resume();
    idle.step(FRAME_MS);
    EXPECT_NEAR(idleObject->x, 1, 0.01);
}

}  // namespace

namespace {

// The in-frame Box2D time sums only while timing is on and only when the world really steps; it
// restarts when switched on again. (Only the presence of time is checked, never its amount.)
TEST(PhysicsStepTiming, SumsBox2dStepsOnlyWhileOnAndRunning) {
    using namespace physics_test;
    PhysicsRig rig;
    for (int i = 0; i < 20; ++i)
        rig.addBody(rig.object("crate", static_cast<float>(i) * 3, 0), BodyType::Dynamic,
                    {PhysicsRig::box(5, 5)});
    rig.frames(3);
    EXPECT_EQ(rig.physics.timedStepMs(), 0) << "off by default";

    rig.physics.setStepTiming(true);
    EXPECT_EQ(rig.physics.timedStepMs(), 0);
    rig.frames(3);
    const double afterThree = rig.physics.timedStepMs();
    EXPECT_GT(afterThree, 0);

    rig.physics.pause();
    rig.frames(3);
    EXPECT_EQ(rig.physics.timedStepMs(), afterThree) << "a paused world does not step";
    rig.physics.resume();
    rig.physics.step(0);
    EXPECT_EQ(rig.physics.timedStepMs(), afterThree) << "a step of no time does not step";

    rig.physics.setStepTiming(false);
    rig.frames(3);
    EXPECT_EQ(rig.physics.timedStepMs(), 0) << "switching off clears the sum";
    rig.physics.setStepTiming(true);
    EXPECT_EQ(rig.physics.timedStepMs(), 0);
}

}  // namespace
