#include "bot/patrol_forecast.h"

#include <algorithm>
#include <array>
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

/// A patrol's next legs, worked out once for the many moments a shot's timing asks about: each leg
/// turns on the spot toward its waypoint and drives up to it. The sums are those of following the
/// route from the enemy's place for each moment on its own, so every forecast is the same to the bit.
class Forecast {
  public:
    explicit Forecast(const PatrolState& state) : state_(state) {
        if (state.standing || state.route.empty() || state.speed <= 0) return;
        Vec pos = state.pos;
        double heading = state.heading;
        std::size_t target = static_cast<std::size_t>(state.target) % state.route.size();
        for (int leg = 0; leg < MAX_LEGS; ++leg) {
            Leg& l = legs_[static_cast<std::size_t>(leg)];
            l.from = pos;
            const Vec toTarget = state.route[target] - pos;
            const float dist = length(toTarget);
            l.moves = dist > 1e-3f;
            if (l.moves) {
                const double wanted = headingOf(toTarget);
                l.turnS = std::fabs(std::remainder(wanted - heading, 360.0)) * TURN_S_PER_DEGREE;
                heading = wanted;
                l.dir = toTarget * (1 / dist);
                const float drive = std::max(0.0f, dist - state.reach);
                l.driveS = drive / state.speed;
                pos = pos + l.dir * (drive + state.speed / BRAKE_DAMPING);
            }
            target = (target + 1) % state.route.size();
        }
        end_ = pos;
        moving_ = true;
    }

    /// Where the enemy's centre will be `seconds` from now.
    Vec at(double seconds) const {
        if (!moving_) return state_.pos;
        double left = seconds;
        for (std::size_t leg = 0; leg < legs_.size(); ++leg) {
            if (!(left > 0)) return legs_[leg].from;
            const Leg& l = legs_[leg];
            if (!l.moves) continue;
            if (left <= l.turnS) return l.from;
            left -= l.turnS;
            if (left <= l.driveS) return l.from + l.dir * static_cast<float>(state_.speed * left);
            left -= l.driveS;
        }
        return end_;
    }

  private:
    struct Leg {
        Vec from;
        bool moves = false;  ///< false when it already stands on the waypoint
        double turnS = 0, driveS = 0;
        Vec dir;
    };
    const PatrolState& state_;
    std::array<Leg, MAX_LEGS> legs_{};
    Vec end_;
    bool moving_ = false;
};

double interceptTime(const Forecast& forecast, Vec from, float start, float speed, double maxSeconds) {
    // The gap between the shell's front and the enemy's centre along the line; the first step where
    // it has closed, refined by halving.
    const auto gap = [&](double t) {
        return length(forecast.at(t) - from) - start - speed * static_cast<float>(t);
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

// Whether a shell fired from `from` in `aim` meets an enemy whose patrol runs `slack` seconds late
// (early when negative), passing within `radius` of its centre, around `hitS`.
bool shotHolds(const Forecast& forecast, Vec from, Vec aim, double hitS, double slack, float radius) {
    for (double t = std::max(0.0, hitS - 0.5); t <= hitS + 0.5; t += 1.0 / 60) {
        const Vec shell = from + aim * (SHELL_START + PLAYER_SHELL_SPEED * static_cast<float>(t));
        if (length(forecast.at(std::max(0.0, t - slack)) - shell) < radius) return true;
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
    return Forecast(state).at(seconds);
}

double interceptTime(const PatrolState& state, Vec from, float start, float speed, double maxSeconds) {
    return interceptTime(Forecast(state), from, start, speed, maxSeconds);
}

std::optional<Vec> leadPoint(const PatrolState& state, Vec from, float hitRadius) {
    if (state.standing) return state.pos;
    const Forecast forecast(state);
    const double hitS = interceptTime(forecast, from, SHELL_START, PLAYER_SHELL_SPEED, MAX_LEAD_S);
    if (hitS < 0) return std::nullopt;
    const Vec p = forecast.at(hitS);
    const float dist = length(p - from);
    if (dist < 1) return std::nullopt;
    const Vec aim = (p - from) * (1 / dist);
    for (double slack : {-TIMING_SLACK_S, TIMING_SLACK_S})
        if (!shotHolds(forecast, from, aim, hitS, slack, hitRadius)) return std::nullopt;
    return p;
}

}  // namespace bot
