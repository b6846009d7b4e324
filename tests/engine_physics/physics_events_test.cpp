// Collision and post-collision events: queued during the step, delivered after it to both objects,
// rebounds visible, sensors, and objects removed while their events wait.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "physics_rig.h"

namespace {

using namespace physics_test;

TEST(PhysicsEvents, BeganAndEndedReachBothObjectsAfterTheStepOnly) {
    PhysicsRig rig;
    auto a = rig.addBody(rig.object("a", 100, 100), BodyType::Dynamic, {PhysicsRig::circle(5, 1)});
    // b's second shape is the one that gets hit, so the shape indices can be checked.
    auto far = PhysicsRig::box(4, 4);
    far.center = {0, 60};
    auto b = rig.addBody(rig.object("b", 140, 100), BodyType::Dynamic, {far, PhysicsRig::circle(5, 1)});
    rig.watch(a);
    rig.watch(b);
    std::vector<int> shapesOfB;
    b->addCollisionListener([&](const CollisionEvent& e) {
        EXPECT_EQ(e.self.get(), b->object());
        shapesOfB.push_back(e.selfShape * 10 + e.otherShape);
    });
    a->setLinearVelocity(120, 0);
    b->setLinearVelocity(-120, 0);

    for (int i = 0; i < 40; ++i) {
        const auto before = rig.seen.size();
        rig.physics.step(FRAME_MS);
        EXPECT_EQ(rig.seen.size(), before) << "delivered inside the step";
        rig.physics.dispatchEvents();
    }
    auto without = [](std::vector<Seen> v, const std::string& what) {
        std::erase_if(v, [&](const Seen& s) { return s.what == what; });
        return v;
    };
    EXPECT_EQ(without(rig.seenBy("a"), "post"),
              (std::vector<Seen>{{"a", "b", "began"}, {"a", "b", "ended"}}));
    EXPECT_EQ(without(rig.seenBy("b"), "post"),
              (std::vector<Seen>{{"b", "a", "began"}, {"b", "a", "ended"}}));
    EXPECT_EQ(shapesOfB, (std::vector<int>{10, 10}));
    EXPECT_FALSE(without(rig.seenBy("a"), "began").empty());  // the solid contact was also resolved
    EXPECT_LT(a->linearVelocity().x, 0);
    EXPECT_GT(b->linearVelocity().x, 0);
}

// Events come after the whole step; by then the later sub-steps have moved a struck body on, so a
// Began says where its receiver stood when the contact began.
TEST(PhysicsEvents, BeganTellsWhereTheReceiverStoodWhenTheContactBegan) {
    PhysicsRig rig;
    auto struck = rig.addBody(rig.object("struck", 100, 100), BodyType::Dynamic, {PhysicsRig::circle(10)});
    auto shot = rig.addBody(rig.object("shot", 80, 100), BodyType::Dynamic, {PhysicsRig::circle(3)});
    shot->setLinearVelocity(150, 0);
    std::vector<Point> at;
    std::vector<float> xAtDispatch;
    struck->addCollisionListener([&](const CollisionEvent& e) {
        if (e.phase != CollisionPhase::Began) return;
        at.push_back(e.selfAt);
        xAtDispatch.push_back(e.self->x);
    });
    rig.frames(10);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FLOAT_EQ(at[0].x, 100);
    EXPECT_FLOAT_EQ(at[0].y, 100);
    EXPECT_GT(xAtDispatch[0], 100) << "pushed on within the same step";
}

struct Ricochet {
    float angleDeg;  ///< from the wall's normal
    bool verticalWall;
};

void PrintTo(const Ricochet& r, std::ostream* os) {
    *os << r.angleDeg << " deg, " << (r.verticalWall ? "vertical" : "horizontal") << " wall";
}

class MirroredRebound : public ::testing::TestWithParam<Ricochet> {};

// A shell with bounce 1 leaves a wall at the mirrored angle, and its post-collision listener already
// reads that rebound velocity.
TEST_P(MirroredRebound, PostCollisionSeesTheReboundVelocity) {
    const auto [angleDeg, verticalWall] = GetParam();
    PhysicsRig rig;
    if (verticalWall) {
        rig.wall(205, 200, 10, 400);
    } else {
        rig.wall(200, 205, 400, 10);
    }
    auto shell = rig.object("bullet", 160, 160);
    auto body = rig.addBody(shell, BodyType::Dynamic, {PhysicsRig::circle(3, 1)}, true);
    const float a = angleDeg * std::numbers::pi_v<float> / 180, speed = 100;
    const Point along{speed * std::cos(a), speed * std::sin(a)};  // towards the wall, then sideways
    const Point v = verticalWall ? along : Point{along.y, along.x};
    body->setLinearVelocity(v.x, v.y);

    std::vector<Point> seen;
    body->addPostCollisionListener([&](const PostCollisionEvent& e) {
        EXPECT_EQ(e.other->name, "wall");
        EXPECT_GT(e.normalImpulse, 0);
        seen.push_back(body->linearVelocity());
    });
    rig.frames(30);
    ASSERT_EQ(seen.size(), 1u) << "one rebound, one post-collision event";
    const Point expected = verticalWall ? Point{-v.x, v.y} : Point{v.x, -v.y};
    EXPECT_NEAR(seen.front().x, expected.x, 1.0);
    EXPECT_NEAR(seen.front().y, expected.y, 1.0);
    EXPECT_NEAR(std::hypot(seen.front().x, seen.front().y), speed, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Angles, MirroredRebound,
                         ::testing::Values(Ricochet{0, true}, Ricochet{30, true}, Ricochet{-45, true},
                                           Ricochet{60, true}, Ricochet{20, false}, Ricochet{-50, false}));

TEST(PhysicsEvents, SensorsReportBeganAndEndedWithoutBlocking) {
    PhysicsRig rig;
    auto marker = PhysicsRig::box(10, 10);
    marker.isSensor = true;
    rig.watch(rig.addBody(rig.object("locSensor_1", 200, 100), BodyType::Static, {marker}));
    auto tank = rig.addBody(rig.object("tank", 150, 100), BodyType::Dynamic, {PhysicsRig::box(10, 10)});
    rig.watch(tank);
    tank->setLinearVelocity(150, 0);
    rig.frames(30);
    EXPECT_EQ(rig.seen, (std::vector<Seen>{{"locSensor_1", "tank", "began"},
                                           {"tank", "locSensor_1", "began"},
                                           {"locSensor_1", "tank", "ended"},
                                           {"tank", "locSensor_1", "ended"}}));
    EXPECT_NEAR(tank->linearVelocity().x, 150, 1e-3);
    EXPECT_NEAR(tank->object()->x, 300, 0.1);
}

enum class Remover { TankOnBegan, TankRemovesOnlyTheBody, CodeBeforeDispatch };

struct RemovalCase {
    bool shellFirst;  // creation order decides which body is Box2D's fixture A
    Remover remover;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << (c.shellFirst ? "shell first, " : "tank first, ")
        << (c.remover == Remover::TankOnBegan              ? "tank removes it"
            : c.remover == Remover::TankRemovesOnlyTheBody ? "tank removes its body"
                                                           : "code removes it before the dispatch");
}

class RemovedShell : public ::testing::TestWithParam<RemovalCase> {};

// A shell that hits a tank: whichever side Box2D puts first, once the shell is removed neither it nor
// the tank hears anything more of their contact, and its body is destroyed safely.
TEST_P(RemovedShell, GetsNoFurtherEventsAndLosesItsBody) {
    const auto [shellFirst, remover] = GetParam();
    PhysicsRig rig;
    DisplayPtr shellObject;
    BodyPtr shell;
    auto makeShell = [&] {
        shellObject = rig.object("bullet", 100, 100);
        shell = rig.addBody(shellObject, BodyType::Dynamic, {PhysicsRig::circle(3, 1)}, true);
    };
    if (shellFirst) makeShell();
    // Both circles, so Box2D orders the pair by its proxies rather than by shape type.
    auto tank = rig.addBody(rig.object("tank", 130, 100), BodyType::Dynamic, {PhysicsRig::circle(10)});
    if (!shellFirst) makeShell();
    rig.watch(tank);
    rig.watch(shell);
    shell->setLinearVelocity(300, 0);
    if (remover != Remover::CodeBeforeDispatch) {
        tank->addCollisionListener([&](const CollisionEvent& e) {
            if (e.other->name != "bullet" || e.phase != CollisionPhase::Began) return;
            if (remover == Remover::TankOnBegan) {
                e.other->removeSelf();
            } else {
                rig.physics.removeBody(e.other.get());
            }
        });
    }

    for (int i = 0; i < 20 && !shell->isGone(); ++i) {
        rig.physics.step(FRAME_MS);
        // A contact is queued the frame it begins: code may remove the shell before the dispatch.
        if (remover == Remover::CodeBeforeDispatch && rig.physics.bodyCount() == 2 &&
            tank->object()->x > 130.001f)
            shellObject->removeSelf();
        rig.physics.dispatchEvents();
    }
    ASSERT_TRUE(shell->isGone());
    rig.frames(10);

    EXPECT_EQ(rig.physics.bodyCount(), 1u);
    EXPECT_EQ(rig.physics.debugOutlines().size(), 1u);
    if (remover != Remover::CodeBeforeDispatch) {
        EXPECT_EQ(rig.seenBy("tank"), (std::vector<Seen>{{"tank", "bullet", "began"}}));
        // The shell hears the Began only when Box2D put it first; never the resolution or the end.
        const auto expected =
            shellFirst ? std::vector<Seen>{{"bullet", "tank", "began"}} : std::vector<Seen>{};
        EXPECT_EQ(rig.seenBy("bullet"), expected);
    } else {
        EXPECT_TRUE(rig.seen.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, RemovedShell,
                         ::testing::Values(RemovalCase{true, Remover::TankOnBegan},
                                           RemovalCase{false, Remover::TankOnBegan},
                                           RemovalCase{true, Remover::TankRemovesOnlyTheBody},
                                           RemovalCase{false, Remover::TankRemovesOnlyTheBody},
                                           RemovalCase{true, Remover::CodeBeforeDispatch},
                                           RemovalCase{false, Remover::CodeBeforeDispatch}));

// Listeners may change the world while events are being delivered: remove themselves, remove the
// receiver, switch bodies off and add new ones.
TEST(PhysicsEvents, ListenersMayChangeTheWorldDuringDispatch) {
    PhysicsRig rig;
    auto kitDef = PhysicsRig::box(10, 10);
    kitDef.isSensor = true;
    auto kit = rig.addBody(rig.object("healthKit", 200, 100), BodyType::Static, {kitDef});
    auto tank = rig.addBody(rig.object("tank", 150, 100), BodyType::Dynamic, {PhysicsRig::box(10, 10)});
    auto other = rig.addBody(rig.object("crate", 400, 400), BodyType::Dynamic, {PhysicsRig::box(10, 10)});
    tank->setLinearVelocity(150, 0);

    BodyPtr spawned;
    int kitCalls = 0, tankCalls = 0;
    ListenerId kitListener = 0;
    kitListener = kit->addCollisionListener([&](const CollisionEvent& e) {
        ++kitCalls;
        kit->removeCollisionListener(kitListener);
        other->setActive(false);
        e.self->removeSelf();  // the kit is picked up
        spawned = rig.addBody(rig.object("flash", 200, 150), BodyType::Dynamic, {PhysicsRig::circle(2)});
        spawned->setLinearVelocity(0, 30);
    });
    tank->addCollisionListener([&](const CollisionEvent&) { ++tankCalls; });

    rig.frames(30);
    EXPECT_EQ(kitCalls, 1);
    EXPECT_EQ(tankCalls, 0);  // the kit went before the tank's turn for that contact
    EXPECT_TRUE(kit->isGone());
    EXPECT_FALSE(other->isActive());
    ASSERT_TRUE(spawned && !spawned->isGone());
    EXPECT_GT(spawned->object()->y, 150.5f);
    EXPECT_EQ(rig.physics.bodyCount(), 3u);
}

}  // namespace
