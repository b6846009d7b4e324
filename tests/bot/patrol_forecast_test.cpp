// A patrol's forecast, its legs worked out once, against following the route for each moment alone.

#include "bot/patrol_forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bot/sight_lines.h"

namespace {

using bot::Vec;

/// The route followed from the enemy's place for one moment, leg by leg (5 ms a degree of turning, the
/// brake's slide of speed / 15 past each stop): what each forecast must give to the bit.
Vec followedFor(const bot::PatrolState& s, double seconds) {
    if (s.standing || s.route.empty() || s.speed <= 0) return s.pos;
    Vec pos = s.pos;
    double heading = s.heading;
    std::size_t target = static_cast<std::size_t>(s.target) % s.route.size();
    double left = seconds;
    for (int leg = 0; leg < 8 && left > 0; ++leg) {
        const Vec toTarget = s.route[target] - pos;
        const float dist = bot::length(toTarget);
        if (dist > 1e-3f) {
            const double wanted = bot::headingOf(toTarget);
            const double turnS = std::fabs(std::remainder(wanted - heading, 360.0)) * 0.005;
            if (left <= turnS) return pos;
            left -= turnS;
            heading = wanted;
            const Vec dir = toTarget * (1 / dist);
            const float drive = std::max(0.0f, dist - s.reach);
            const double driveS = drive / s.speed;
            if (left <= driveS) return pos + dir * static_cast<float>(s.speed * left);
            left -= driveS;
            pos = pos + dir * (drive + s.speed / 15);
        }
        target = (target + 1) % s.route.size();
    }
    return pos;
}

TEST(PatrolForecast, EveryMomentIsTheRouteFollowedForThatMomentToTheBit) {
    // A square patrol, one standing on its waypoint, a two-point shuttle run past its eight legs, a heavy
    // one; from the start of a leg, mid-turn and mid-drive.
    bot::PatrolState square;
    square.pos = {100, 100};
    square.heading = 30;
    square.route = {{200, 100}, {200, 200}, {100, 200}, {100, 100}};
    bot::PatrolState onWaypoint = square;
    onWaypoint.pos = {200, 100};
    bot::PatrolState shuttle;
    shuttle.pos = {53.3f, 71.9f};
    shuttle.heading = 271.5;
    shuttle.route = {{60, 70}, {90, 71}};
    shuttle.target = 1;
    bot::PatrolState heavy = square;
    heavy.speed = 70;
    heavy.reach = 20;
    heavy.target = 2;
    bot::PatrolState standing = square;
    standing.standing = true;
    for (const bot::PatrolState& s : {square, onWaypoint, shuttle, heavy, standing})
        for (double t = -0.1; t <= 12; t += 1.0 / 60) {
            const Vec got = bot::forecastPosition(s, t), wanted = followedFor(s, t);
            ASSERT_EQ(got.x, wanted.x) << "at " << t << " s";
            ASSERT_EQ(got.y, wanted.y) << "at " << t << " s";
        }
    // The lead, which asks about some 200 moments, agrees with the moments one by one.
    const auto lead = bot::leadPoint(square, {150, 300}, 11);
    const double hitS = bot::interceptTime(square, {150, 300}, bot::SHELL_START, bot::PLAYER_SHELL_SPEED, 3);
    ASSERT_TRUE(lead.has_value());
    EXPECT_EQ(lead->x, followedFor(square, hitS).x);
    EXPECT_EQ(lead->y, followedFor(square, hitS).y);
}

}  // namespace
