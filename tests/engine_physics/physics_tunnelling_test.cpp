// Fast bodies against the thinnest wall there is, one 10 px cell, at 30 frames per second.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "physics_rig.h"

namespace {

using namespace physics_test;

struct Flyer {
    std::string label;
    float speed;    ///< px/s
    float radius;   ///< px
    bool isSensor;  ///< sight probes are sensors, which Box2D's continuous collision ignores
    float wallHeight;
};

void PrintTo(const Flyer& f, std::ostream* os) {
    *os << f.label;
}

class Tunnelling : public ::testing::TestWithParam<Flyer> {};

// Whether the segment p→q meets the rectangle (Liang–Barsky clipping).
bool segmentMeetsRect(Point p, Point q, Rect r) {
    float t0 = 0, t1 = 1;
    const float d[2] = {q.x - p.x, q.y - p.y};
    const float lo[2] = {r.x - p.x, r.y - p.y};
    const float hi[2] = {r.x + r.width - p.x, r.y + r.height - p.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0) return false;
            continue;
        }
        float a = lo[axis] / d[axis], b = hi[axis] / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

float distanceToRect(Point p, Rect r) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
    return std::hypot(dx, dy);
}

// Fires the flyer at a 10 px wide wall from 50 to 66 px away, over a fan of angles and aim offsets. Every
// flyer must report touching the wall; a solid one must never be inside it at the end of a frame nor
// have crossed it between two frames (it may still glance off a corner and fly past).
TEST_P(Tunnelling, NeverPassesThroughATenPixelWall) {
    const Flyer& f = GetParam();
    constexpr float wallLeft = 200, wallWidth = 10, wallY = 200;
    const float maxOffset = f.wallHeight / 2 - 1;
    int runs = 0;
    for (int angleDeg = -60; angleDeg <= 60; angleDeg += 10) {
        for (int step = -4; step <= 4; ++step) {
            for (float lead = 50; lead < 70; lead += 4) {  // a 600 px/s flyer covers 20 px a frame
                // Where the flight line meets the wall's near face.
                const float aimY = wallY + maxOffset * static_cast<float>(step) / 4;
                const float a = static_cast<float>(angleDeg) * std::numbers::pi_v<float> / 180;
                const float startX = wallLeft - lead;
                const float startY = aimY - lead * std::tan(a);
                SCOPED_TRACE(f.label + " angle " + std::to_string(angleDeg) + " aim " + std::to_string(aimY) +
                             " lead " + std::to_string(lead));

                PhysicsRig rig;
                rig.wall(wallLeft + wallWidth / 2, wallY, wallWidth, f.wallHeight);
                auto flyer = rig.object("flyer", startX, startY);
                auto shape = PhysicsRig::circle(f.radius, 1);
                shape.isSensor = f.isSensor;
                auto body = rig.addBody(flyer, BodyType::Dynamic, {shape}, true);
                rig.watch(body);
                body->setLinearVelocity(f.speed * std::cos(a), f.speed * std::sin(a));

                const Rect wallRect{wallLeft, wallY - f.wallHeight / 2, wallWidth, f.wallHeight};
                const int frames = static_cast<int>(std::ceil(140 / f.speed * 30)) + 2;  // 140 px of flight
                Point last{flyer->x, flyer->y};
                bool crossed = false;
                float closest = 1e9f;
                for (int i = 0; i < frames; ++i) {
                    rig.frames(1);
                    const Point now{flyer->x, flyer->y};
                    crossed = crossed || segmentMeetsRect(last, now, wallRect);
                    closest = std::min(closest, distanceToRect(now, wallRect));
                    last = now;
                }
                const auto seen = rig.seenBy("flyer");
                ASSERT_FALSE(seen.empty());
                EXPECT_EQ(seen.front(), (Seen{"flyer", "wall", "began"}));
                if (!f.isSensor) {
                    EXPECT_FALSE(crossed);
                    EXPECT_GT(closest, f.radius - 0.5f);
                }
                ++runs;
            }
        }
    }
    EXPECT_EQ(runs, 13 * 9 * 5);
}

INSTANTIATE_TEST_SUITE_P(FastBodies, Tunnelling,
                         ::testing::Values(Flyer{"probe", 600, 5, true, 200},
                                           Flyer{"probe, single cell", 600, 5, true, 10},
                                           Flyer{"solid 600", 600, 3, false, 200},
                                           Flyer{"solid 600, single cell", 600, 3, false, 10},
                                           Flyer{"heavy shell", 140, 3, false, 200},
                                           Flyer{"shell", 100, 3, false, 10}),
                         [](const auto& info) {
                             std::string name;
                             for (char c : info.param.label)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
