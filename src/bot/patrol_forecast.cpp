#include "bot/patrol_forecast.h"

#include <algorithm>
#include <cmath>

#include "bot/sight_lines.h"

namespace bot {

namespace {

// The hull turns on the spot at this rate; braking at a waypoint slides it on by speed / 15 (the
// brake's damping), a few pixels.
constexpr double TURN_S_PER_DEGREE = 0.005;
constexpr float BRAKE_DAMPING = 15;
// Waypoints passed in one forecast at most: routes are short loops, forecasts a few seconds.
constexpr int MAX_LEGS = 8;
constexpr double MAX_LEAD_S = 3;
constexpr double TIMING_SLACK_S = 0.15;

// Whether a shell fired from `from` in `aim` meets an enemy whose patrol runs `slack` seconds late
// (early when negative), passing within `radius` of its centre, around `hitS`.
bool shotHolds(const PatrolState& s, Vec from, Vec aim, double hitS, double slack, float radius) {
    for (double t = std::max(0.0, hitS - 0.5); t <= hitS + 0.5; t += 1.0 / 60) {
        const Vec shell = from + aim * (SHELL_START + PLAYER_SHELL_SPEED * static_cast<float>(t));
        if (length(forecastPosition(s, std::max(0.0, t - slack)) - shell) < radius) return true;
    }
    return false;
}

}  // namespace

PatrolState patrolOf(const SeenEnemy& e, int framesStill) {
    PatrolState s;
    s.pos = e.pos;
    s.heading = e.heading;
    s.route = e.route;
    s.target = e.routeTarget;
    s.speed = e.heavy ? 70.0f : 50.0f;
    // Half the marker's 10 px side plus the hull's front (12 px light, 15 px heavy).
    s.reach = e.heavy ? 20.0f : 17.0f;
    s.standing = !e.patrols || e.stopped || e.route.empty();
    if (!s.standing) {
        const Vec toTarget = e.route[static_cast<std::size_t>(e.routeTarget) % e.route.size()] - e.pos;
        const bool facing = std::fabs(std::remainder(headingOf(toTarget) - e.heading, 360.0)) < 1;
        s.standing = facing && framesStill >= 2;
    }
    return s;
}

Vec forecastPosition(const PatrolState& state, double seconds) {
    if (state.standing || state.route.empty() || state.speed <= 0) return state.pos;
    Vec pos = state.pos;
    double heading = state.heading;
    std::size_t target = static_cast<std::size_t>(state.target) % state.route.size();
    double left = seconds;
    for (int leg = 0; leg < MAX_LEGS && left > 0; ++leg) {
        const Vec toTarget = state.route[target] - pos;
        const float dist = length(toTarget);
        if (dist > 1e-3f) {
            const double wanted = headingOf(toTarget);
            const double turnS = std::fabs(std::remainder(wanted - heading, 360.0)) * TURN_S_PER_DEGREE;
            if (left <= turnS) return pos;
            left -= turnS;
            heading = wanted;
            const Vec dir = toTarget * (1 / dist);
            const float drive = std::max(0.0f, dist - state.reach);
            const double driveS = drive / state.speed;
            if (left <= driveS) return pos + dir * static_cast<float>(state.speed * left);
            left -= driveS;
            pos = pos + dir * (drive + state.speed / BRAKE_DAMPING);
        }
        target = (target + 1) % state.route.size();
    }
    return pos;
}

double interceptTime(const PatrolState& state, Vec from, float start, float speed, double maxSeconds) {
    // The gap between the shell's front and the enemy's centre along the line; the first step where
    // it has closed, refined by halving.
    const auto gap = [&](double t) {
        return length(forecastPosition(state, t) - from) - start - speed * static_cast<float>(t);
    };
    constexpr double STEP = 1.0 / 60;
    if (gap(0) <= 0) return 0;
    for (double t = STEP; t <= maxSeconds; t += STEP) {
        if (gap(t) > 0) continue;
        double lo = t - STEP, hi = t;
        for (int i = 0; i < 12; ++i) {
            const double mid = (lo + hi) / 2;
            (gap(mid) > 0 ? lo : hi) = mid;
        }
        return hi;
    }
    return -1;
}

std::optional<Vec> leadPoint(const PatrolState& state, Vec from, float hitRadius) {
    if (state.standing) return state.pos;
    const double hitS = interceptTime(state, from, SHELL_START, PLAYER_SHELL_SPEED, MAX_LEAD_S);
    if (hitS < 0) return std::nullopt;
    const Vec p = forecastPosition(state, hitS);
    const float dist = length(p - from);
    if (dist < 1) return std::nullopt;
    const Vec aim = (p - from) * (1 / dist);
    for (double slack : {-TIMING_SLACK_S, TIMING_SLACK_S})
        if (!shotHolds(state, from, aim, hitS, slack, hitRadius)) return std::nullopt;
    return p;
}

}  // namespace bot
