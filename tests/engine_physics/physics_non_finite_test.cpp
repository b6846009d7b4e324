// Values that are not finite numbers never reach Box2D: it would assert (or, in a release build, spread
// the NaN through every contact). The world refuses them with one console line and keeps stepping.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "physics_rig.h"

namespace {

using namespace physics_test;

// Feeds NaN and infinity into a physics world through object fields, body setters, an impulse,
// gravity, new bodies and shape sizes. The parameterised test spoils a body that is already moving
// and compares it with a snapshot taken just before. The two plain tests cover creation, where a
// bad placement yields no body but a bad shape only drops that shape. Stderr capture must start
// before the bad value goes in, since the number of lines printed is part of each check.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

struct BadValue {
    // Also becomes the test's name suffix through the generator below, so it must be unique and
    // use only characters GoogleTest accepts in names.
    const char* name;
    // Receives the rig, object and body together so that one signature serves cases acting on any
    // of them.
    std::function<void(PhysicsRig&, const DisplayPtr&, const BodyPtr&)> apply;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const BadValue& v, std::ostream* os) {
    *os << v.name;
}

class NonFinite : public testing::TestWithParam<BadValue> {};

TEST_P(NonFinite, IsRefusedWithOneLineAndTheBodyKeepsItsLastGoodState) {
    PhysicsRig rig;
    auto tank = rig.object("tank", 100, 100);
    // A nonzero angle, so that a reset to 0 would fail the rotation check.
    tank->rotation = 30;
    auto body = rig.addBody(tank, BodyType::Dynamic, {PhysicsRig::circle(5)});
    ASSERT_TRUE(body);
    body->setLinearVelocity(30, 0);
    rig.frames(3);  // moves 3 px right
    const float x = tank->x, y = tank->y, rotation = tank->rotation;

    testing::internal::CaptureStderr();
    GetParam().apply(rig, tank, body);
    GetParam().apply(rig, tank, body);  // a second refusal says nothing more
    // Values written to object fields are plain assignments, so the world can only notice them
    // once it steps.
    rig.frames(3);
    const std::string out = testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("not a finite number"), std::string::npos) << out;
    EXPECT_TRUE(std::isfinite(tank->x) && std::isfinite(tank->y) && std::isfinite(tank->rotation));
    // 30 px/s at 30 frames a second is 1 px a frame: about 103 at the snapshot, about 106 now.
    EXPECT_NEAR(tank->x, x + 3, 0.05f) << "still moving at its last good velocity";
    EXPECT_FLOAT_EQ(tank->y, y);
    EXPECT_FLOAT_EQ(tank->rotation, rotation);
    EXPECT_NEAR(body->linearVelocity().x, 30, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, NonFinite,
    testing::Values(
        BadValue{"NaNPosition", [](PhysicsRig&, const DisplayPtr& o, const BodyPtr&) { o->x = NaN; }},
        BadValue{"InfinitePosition", [](PhysicsRig&, const DisplayPtr& o, const BodyPtr&) { o->y = -INF; }},
        BadValue{"NaNAngle", [](PhysicsRig&, const DisplayPtr& o, const BodyPtr&) { o->rotation = NaN; }},
        BadValue{"NaNVelocity",
                 [](PhysicsRig&, const DisplayPtr&, const BodyPtr& b) { b->setLinearVelocity(NaN, 0); }},
        BadValue{"InfiniteVelocity",
                 [](PhysicsRig&, const DisplayPtr&, const BodyPtr& b) { b->setLinearVelocity(0, INF); }},
        BadValue{"NaNAngularVelocity",
                 [](PhysicsRig&, const DisplayPtr&, const BodyPtr& b) { b->setAngularVelocity(NaN); }},
        BadValue{"NaNImpulse",
                 [](PhysicsRig&, const DisplayPtr& o, const BodyPtr& b) {
                     // The point of application is finite, leaving the impulse as the only bad
                     // input.
                     b->applyLinearImpulse({NaN, 0}, {o->x, o->y});
                 }},
        BadValue{"NaNGravity",
                 [](PhysicsRig& rig, const DisplayPtr&, const BodyPtr&) { rig.physics.setGravity(NaN, 0); }}),
    [](const testing::TestParamInfo<BadValue>& info) { return info.param.name; });

TEST(NonFiniteBody, ANewBodyAtANonFinitePlaceIsNotMade) {
    for (const auto& [x, y, rotation] :
         {std::tuple{NaN, 10.f, 0.f}, std::tuple{10.f, INF, 0.f}, std::tuple{10.f, 10.f, NaN}}) {
        // A fresh rig for each tuple keeps the body count and the printed line separate per case.
        PhysicsRig rig;
        auto shell = rig.object("bullet", x, y);
        // Must be set before addBody, which is where the placement is judged.
        shell->rotation = rotation;
        testing::internal::CaptureStderr();
        const BodyPtr body = rig.addBody(shell, BodyType::Dynamic, {PhysicsRig::circle(2)}, true);
        rig.frames(2);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(body);
        EXPECT_EQ(rig.physics.bodyCount(), 0u);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

TEST(NonFiniteBody, AShapeWithANonFiniteSizeIsSkippedLikeAnyInvalidShape) {
    PhysicsRig rig;
    auto crate = rig.object("crate", 50, 50);
    testing::internal::CaptureStderr();
    const BodyPtr body =
        rig.addBody(crate, BodyType::Dynamic, {PhysicsRig::box(NaN, 10), PhysicsRig::circle(INF)});
    rig.frames(2);
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(body);
    // Two bad shapes give two lines, unlike the repeated value above, which is reported once.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << "one line per skipped shape: " << out;
    EXPECT_TRUE(rig.physics.debugOutlines().empty());
}

}  // namespace
