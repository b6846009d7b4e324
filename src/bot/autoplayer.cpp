#include "bot/autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <set>

#include "app/app.h"
#include "bot/drive_grid_once.h"
#include "bot/human_sight.h"
#include "bot/patrol_forecast.h"
#include "bot/plan_watch.h"
#include "bot/return_fire.h"
#include "combat/props.h"
#include "combat/tank.h"
#include "engine/clock.h"
#include "engine/geometry.h"
#include "play/level_session.h"

namespace bot {

namespace {

constexpr double FRAME_MS = engine::FRAME_MS;
// A frame more than the player's shortest interval between shots keeps taps from being wasted.
constexpr double FIRE_INTERVAL_MS = combat::PLAYER_FIRE_INTERVAL_MS + FRAME_MS;
// The hull's turning rate, degrees per second.
constexpr double HULL_TURN_RATE = combat::PLAYER_TURN_STEP * engine::FRAMES_PER_SECOND;
// A shell keeps flying only while it is on screen: targets must be inside the view around the tank.
constexpr float VIEW_W = engine::CONTENT_WIDTH, VIEW_H = engine::CONTENT_HEIGHT;
constexpr float ENEMY_RADIUS = 14, HEAVY_RADIUS = 16;
// Player 2 presses Start again after this many frames when the press did not seat it.
constexpr long JOIN_RETRY_FRAMES = 15;
// How far player 2's automatic player lets player 1 get before it drives back to it, content pixels.
constexpr float PARTNER_LEASH = 160;
// Driving back, it goes on until this close, so that it does not turn about at the leash's length.
constexpr float PARTNER_NEAR = 96;
// The partner's tank as a shot's blocker: its hull's half length.
constexpr float PARTNER_RADIUS = 16;
// Barrels go off when a shell touches them and destroy every tank within their blast.
constexpr float BLAST_RADIUS = static_cast<float>(combat::BARREL_BLAST_RADIUS);
// Kept beyond a blast's reach when standing: barrels roll when pushed.
constexpr float BLAST_MARGIN = 10;
// From the tank's centre to the farthest point of its hull (24 × 25 content pixels), rounded up.
constexpr float HULL_REACH = 18;
// Drive cost a spot seen by one more enemy is worth, content pixels of driving.
constexpr float LIGHT_EXPOSURE_COST = 250, HEAVY_EXPOSURE_COST = 700;
constexpr long REPLAN_FRAMES = 12;
// How far ahead a dodge looks, seconds.
constexpr double DODGE_HORIZON_S = 1.5;
// After a shot the player keeps to cover until its shell has landed and a while after: in the
// dense levels standing in the open to watch it is what gets a tank caught in the crossfire.
constexpr double COVER_AFTER_SHOT_MS = 1500;
// Drive cost (content pixels) by which a new firing spot must beat the one already chosen.
constexpr float GOAL_KEEPING_BONUS = 120;
// A route of this many lattice points or fewer (some 60 content pixels) is at its goal.
constexpr std::size_t NEAR_GOAL_POINTS = 12;
// After a shot the tank steps off its line, where the enemy's return fire would meet its shell: within
// this many content pixels of the line, a spot costs this much drive.
constexpr float FIRING_LINE_HALF_WIDTH = 24, FIRING_LINE_COST = 200;
// How far ahead a sentry's return fire is forecast, seconds: the longest flight of a shot.
constexpr double RETURN_FIRE_HORIZON_S = 3;
// A step across the line to an enemy, frames: out of the way of the shells it has aimed, a few
// tank lengths.
constexpr long SIDESTEP_FRAMES = 10;

float enemyRadius(const SeenEnemy& e) {
    return e.heavy ? HEAVY_RADIUS : ENEMY_RADIUS;
}

// The camera's view (arena box) when the tank stands at `p`: centred on it, kept inside the arena.
Box viewAround(const WorldView& view, Vec p) {
    const float left = std::clamp(p.x - VIEW_W / 2, 0.0f, std::max(0.0f, view.levelWidth - VIEW_W));
    const float top = std::clamp(p.y - VIEW_H / 2, 0.0f, std::max(0.0f, view.levelHeight - VIEW_H));
    return {left, top, left + VIEW_W, top + VIEW_H};
}

bool inside(const Box& b, Vec p, float margin) {
    return p.x >= b.left - margin && p.x <= b.right + margin && p.y >= b.top - margin &&
           p.y <= b.bottom + margin;
}

// Whether enemy `e` can see a tank at `p`: it probes only while on screen, and its probe stops at the
// first thing it touches.
bool enemySees(const Blockers& blockers, const WorldView& view, const SeenEnemy& e, Vec p) {
    if (!inside(viewAround(view, p), e.pos, 15)) return false;
    const Vec d = p - e.pos;
    const float dist = length(d);
    if (dist < 40) return true;
    const Vec u = d * (1 / dist);
    return flightClear(blockers, e.pos + u * 25, p - u * 14, PROBE_RADIUS);
}

}  // namespace

bool keepsShotsInView(const WorldView& view, Vec spot, const std::vector<ShotPlan>& shots) {
    const Box seen = viewAround(view, spot);
    return std::all_of(shots.begin(), shots.end(), [&](const ShotPlan& s) {
        return inside(seen, s.target, 0) && (!s.bounce || inside(seen, *s.bounce, 0));
    });
}

bool meetsShellInFlight(const ShotPlan& shot, Vec from, const std::vector<SeenShell>& shells) {
    // Two shells remove each other when they touch (radius 3 each); a little to spare.
    constexpr float MEET = 8;
    const Vec muzzle = from + shot.aim * SHELL_START;
    const Vec turn = shot.bounce ? *shot.bounce : shot.target;
    const float firstLeg = length(turn - muzzle);
    const Vec out =
        shot.bounce ? (shot.target - turn) * (1 / std::max(1.0f, length(shot.target - turn))) : Vec{};
    for (const SeenShell& s : shells) {
        if (s.mine && !s.bounced) continue;
        for (float t = s.fromS; t * PLAYER_SHELL_SPEED <= shot.flight; t += 1.0f / 60) {
            const float d = t * PLAYER_SHELL_SPEED;
            const Vec mine = d <= firstLeg ? muzzle + shot.aim * d : turn + out * (d - firstLeg);
            if (length(s.pos + s.velocity * t - mine) < MEET) return true;
        }
    }
    return false;
}

bool muzzleClearOfHull(Vec aim, double hullHeading) {
    // The muzzle point in the hull's own frame (x right, y down, forward up), against the hull's box
    // (x -13 to 11, y -15 to 10) and the shell's radius with a little to spare.
    const double rel = (headingOf(aim) - hullHeading) * 3.14159265358979323846 / 180.0;
    const double px = SHELL_START * std::sin(rel), py = -SHELL_START * std::cos(rel);
    const double dx = std::max({-13.0 - px, 0.0, px - 11.0});
    const double dy = std::max({-15.0 - py, 0.0, py - 10.0});
    return std::sqrt(dx * dx + dy * dy) > 3.5;
}

Blockers shotBlockers(const std::vector<Box>& walls, const WorldView& view, int skipEnemy) {
    Blockers b;
    b.boxes = walls;
    if (!view.exitOpen) b.boxes.insert(b.boxes.end(), view.doorLeaves.begin(), view.doorLeaves.end());
    for (const SeenProp& p : view.props) {
        if (p.kind == PropSeen::healthKit) continue;
        if (p.kind == PropSeen::crate)
            b.boxes.push_back({p.pos.x - 8, p.pos.y - 8, p.pos.x + 8, p.pos.y + 8});
        else
            b.discs.push_back({p.pos, p.radius});
    }
    for (const SeenEnemy& e : view.enemies)
        if (e.index != skipEnemy) b.discs.push_back({e.pos, enemyRadius(e)});
    // The partner's tank stands in the way of a shot: none is ever aimed through it.
    if (view.partner) b.discs.push_back({*view.partner, PARTNER_RADIUS});
    return b;
}

NavGrid wallGrid(const std::vector<Box>& walls, float width, float height) {
    NavGrid grid(width, height);
    for (const Box& w : walls) {
        grid.blockBox(w);
        grid.surchargeBox(w, TANK_CLEARANCE + 8, 2);
    }
    return grid;
}

NavGrid driveGrid(const std::vector<Box>& walls, const WorldView& view) {
    return driveGrid(wallGrid(walls, view.levelWidth, view.levelHeight), view);
}

NavGrid driveGrid(NavGrid grid, const WorldView& view) {
    markStandingThings(grid, view);
    markEnemies(grid, view);
    return grid;
}

void markStandingThings(NavGrid& grid, const WorldView& view) {
    if (!view.exitOpen)
        for (const Box& leaf : view.doorLeaves) grid.blockBox(leaf);
    for (const SeenProp& p : view.props) {
        switch (p.kind) {
            case PropSeen::healthKit:
                break;
            case PropSeen::barrel:
                grid.blockDisc(p.pos, p.radius + 6);
                grid.surchargeDisc(p.pos, BLAST_RADIUS + 10, 4);
                break;
            default:
                grid.blockDisc(p.pos, p.radius);
                grid.surchargeDisc(p.pos, p.radius + TANK_CLEARANCE + 8, 2);
                break;
        }
    }
}

void markEnemies(NavGrid& grid, const WorldView& view, std::vector<Disc>* marked) {
    for (const SeenEnemy& e : view.enemies) {
        const float radius = enemyRadius(e) + (e.patrols && !e.stopped ? 6 : 2);
        grid.blockDisc(e.pos, radius);
        if (marked) marked->push_back({e.pos, radius});
    }
}

bool shellThreatens(const SeenShell& shell, Vec at, float reach, double horizonMs) {
    const float speed2 = dot(shell.velocity, shell.velocity);
    if (speed2 <= 0) return false;
    // Seconds to the closest approach, on the part of the flight that is to come.
    const float t = std::max(shell.fromS, dot(at - shell.pos, shell.velocity) / speed2);
    if (t < 0 || t * 1000 > horizonMs) return false;
    return length(shell.pos + shell.velocity * t - at) < reach;
}

bool shellIsThreat(const SeenShell& shell, Vec at, const Blockers& walls) {
    if (shell.mine && !shell.bounced) return false;
    if (!shellThreatens(shell, at, 24, shell.heavy ? 1800 : 1400)) return false;
    // Where it would first touch the hull: its closest approach to the centre, drawn back along its
    // flight by the hull's reach. A wall in the way to the centre alone does not shelter a tank
    // standing half behind a corner.
    const float speed = length(shell.velocity);
    const Vec along = shell.velocity * (1 / speed);
    const float fromDist = shell.fromS * speed;
    const float toClosest = dot(at - shell.pos, along);
    const Vec contact = shell.pos + along * std::max(fromDist, toClosest - HULL_REACH);
    return flightClear(walls, shell.pos + along * fromDist, contact, 2);
}

float dodgeClearance(const NavGrid& grid, const std::vector<SeenShell>& shells, Vec at, Vec dir,
                     double heading, double afterS) {
    // The hull turns at its rate and drives at half speed until it faces the way; it stops where the
    // ground ends (a wall, a prop).
    const double turnS = dir.x == 0 && dir.y == 0
                             ? 0
                             : std::fabs(std::remainder(headingOf(dir) - heading, 360.0)) / HULL_TURN_RATE;
    float clearance = 1e9f;
    Vec tank = at;
    bool stopped = false;
    for (double t = 0; t <= DODGE_HORIZON_S; t += 0.1) {
        constexpr double full = combat::PLAYER_SPEED, half = full / 2;
        const double moved = t < turnS ? half * t : half * turnS + full * (t - turnS);
        const Vec next = at + dir * static_cast<float>(moved);
        stopped = stopped || (t > 0 && !grid.isFree(grid.nodeAt(next)));
        if (!stopped) tank = next;
        for (const SeenShell& s : shells)
            if (t >= s.fromS)
                clearance = std::min(clearance, length(s.pos + s.velocity * static_cast<float>(t) - tank));
    }
    // Then the tank is taken to stand where the way took it while each shell flies on: a way that
    // only keeps ahead of a shell along its line is caught up with, the sooner the faster it flies.
    if (afterS <= 0) return clearance;
    constexpr float after = DODGE_HORIZON_S;
    const auto until = static_cast<float>(DODGE_HORIZON_S + afterS);
    for (const SeenShell& s : shells) {
        const float speed2 = dot(s.velocity, s.velocity);
        const float from = std::max(s.fromS, after);
        if (speed2 <= 0 || from > until) continue;
        const float t = std::clamp(dot(tank - s.pos, s.velocity) / speed2, from, until);
        clearance = std::min(clearance, length(s.pos + s.velocity * t - tank));
    }
    return clearance;
}

Vec dodgeDirection(const NavGrid& grid, const std::vector<SeenShell>& shells, Vec at, double heading,
                   double afterS) {
    // Of the ways over free ground (and standing still), the one that keeps farthest from every shell
    // on its way; among those nearly as good, the one the hull needs least turning for.
    Vec best{};
    float bestScore = dodgeClearance(grid, shells, at, best, heading, afterS);
    for (int a = 0; a < 24; ++a) {
        const Vec dir = headingVector(a * 15.0);
        bool free = true;
        for (float step : {10.0f, 20.0f, 30.0f}) free = free && grid.isFree(grid.nodeAt(at + dir * step));
        if (!free) continue;
        const float turn = static_cast<float>(std::fabs(std::remainder(a * 15.0 - heading, 360.0)));
        const float score =
            std::min(dodgeClearance(grid, shells, at, dir, heading, afterS), 45.0f) - turn / 60;
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    return best;
}

struct Autoplayer::Impl {
    app::App& app;
    const play::CurrentLevel& level;
    std::mt19937 rng;
    TouchDriver driver;
    int tankNumber = 1;
    bool viaPad = false;  // plays through `pad`, not the touch screen
    PadDriver pad;
    long nextJoinFrame = 0;
    bool human = false;
    HumanSight sight;
    const void* levelTank = nullptr;  // the tank of the level being played, to notice a new level
    std::vector<Box> walls;
    NavGrid wallsOnly{0, 0};  // where the tank can drive past the walls alone, built once a level
    // The memory of the frame's drive grid and of its drive search, kept from frame to frame.
    DriveGridMemory frameGrid;
    DriveSearchMemory fieldMemory;
    world::DoorPlan door;
    std::map<int, Vec> lastSeen;     // enemy index -> position in the previous frame
    std::map<int, int> stillFrames;  // enemy index -> frames in a row it has not moved
    double nextFireMs = 0;
    struct Pending {
        int target;
        double arriveMs;
        ShotPlan shot;
        int livesThen;  // the target's lives when the shot was fired
        Vec from;       // where the tank fired it from
    };
    std::vector<Pending> pending;
    // The enemies a shot at which has landed without costing them a life. Such a sentry is watched
    // for the shells it has aimed at the tank (bot/return_fire.h).
    std::set<int> missedTargets;
    double hideUntilMs = 0;
    int hideAfterShotAt = -1;  // the enemy the last shot was fired at
    std::vector<Vec> route;
    bool backToPartner = false;  ///< player 2 is driving back to player 1
    long replanFrame = 0;
    Vec anchor;
    long anchorFrame = 0;
    long wanderUntil = 0;
    Vec wanderDir;
    Vec dodgeDir;
    long dodgeUntil = -1;
    int firingGoal = -1;    // the firing spot being driven to, -1 for none
    int firingTarget = -1;  // the enemy it is for
    // The plan being followed, whatever kind of goal it drives to: the enemy it is for (-1 when the
    // goal is a kit, the door or a look round) and the goal's lattice point.
    int planTarget = -1;
    int planGoal = -1;
    PlanWatch watch;
    ReturnFire returnFire;
    // A straight shot held this frame because shells would meet it on its way: its aim and target.
    std::optional<std::pair<Vec, int>> held;
    long sidestepUntil = 0;
    Vec sidestepDir;
    // Drawn from the seed for each level: how much the player minds being seen, and where on their
    // rings round the enemies it looks for firing spots. Different seeds play a level differently.
    float caution = 1;
    double ringTurn = 0;
    // The 36 directions of the rings round the enemies, turned by `ringTurn`, worked out once a level.
    std::array<Vec, 36> ringDirections{};
    // The blockers of shots at each enemy asked about in this frame (all but that enemy), made once a
    // frame; a deque, so that those handed out stay where they are as more are made.
    mutable std::deque<std::pair<int, Blockers>> frameBlockers;

    Impl(app::App& a, const play::CurrentLevel& l, unsigned seed, bool asHuman, int number,
         std::optional<int> padSlot)
        : app(a),
          level(l),
          rng(seed),
          driver(a.engine.input()),
          tankNumber(number),
          viaPad(padSlot.has_value()),
          pad(a.engine.input(), padSlot.value_or(0)),
          human(asHuman) {}

    // Human mode keeps the footwork and plan rules its difficulty figures were measured with: a
    // dodge's end is not checked against the shells flying on, a plan's time stops while its
    // shells fly, the hide after a shot keeps the plan before, and a given-up spot still fires.
    double dodgeAfterS() const { return human ? 0 : DODGE_AFTER_S; }

    void startLevel(const WorldView& view) {
        const world::LevelPlan& plan = level.session->world.plan;
        walls = wallBoxes(plan);
        wallsOnly = wallGrid(walls, view.levelWidth, view.levelHeight);
        frameGrid.forget();
        door = plan.doors.empty() ? world::DoorPlan{"top", "horizontal", view.levelWidth / 2, 5}
                                  : plan.doors.front();
        lastSeen.clear();
        stillFrames.clear();
        pending.clear();
        missedTargets.clear();
        route.clear();
        backToPartner = false;
        nextFireMs = 0;
        hideUntilMs = 0;
        hideAfterShotAt = -1;
        replanFrame = 0;
        firingGoal = -1;
        planTarget = -1;
        planGoal = -1;
        watch.reset();
        returnFire.reset();
        held.reset();
        sidestepUntil = 0;
        sight.reset();
        caution = std::uniform_real_distribution<float>(0.6f, 1.6f)(rng);
        ringTurn = std::uniform_real_distribution<double>(0, 10)(rng);
        for (int a = 0; a < 36; ++a)
            ringDirections[static_cast<std::size_t>(a)] = headingVector(a * 10.0 + ringTurn);
        anchor = view.player;
        anchorFrame = 0;
        wanderUntil = 0;
    }

    void trackEnemies(const WorldView& view) {
        std::map<int, Vec> seen;
        for (const SeenEnemy& e : view.enemies) {
            seen[e.index] = e.pos;
            auto it = lastSeen.find(e.index);
            const bool still = it != lastSeen.end() && length(e.pos - it->second) < 0.15f;
            stillFrames[e.index] = still ? stillFrames[e.index] + 1 : 0;
        }
        lastSeen = std::move(seen);
        std::erase_if(pending, [&](const Pending& p) {
            if (p.arriveMs >= view.clockMs) return false;
            const auto target = std::find_if(view.enemies.begin(), view.enemies.end(),
                                             [&](const SeenEnemy& e) { return e.index == p.target; });
            if (target != view.enemies.end() && target->lives >= p.livesThen) missedTargets.insert(p.target);
            return true;
        });
    }

    // shotBlockers(walls, view, index) for this frame's view.
    const Blockers& blockersWithout(const WorldView& view, int index) const {
        for (const auto& [i, b] : frameBlockers)
            if (i == index) return b;
        return frameBlockers.emplace_back(index, shotBlockers(walls, view, index)).second;
    }

    static int livesOf(const WorldView& view, int index) {
        for (const SeenEnemy& e : view.enemies)
            if (e.index == index) return e.lives;
        return 0;
    }

    int pendingAt(int target) const {
        return static_cast<int>(std::count_if(pending.begin(), pending.end(),
                                              [&](const Pending& p) { return p.target == target; }));
    }

    // The patrol of `e` as watched so far.
    PatrolState patrol(const SeenEnemy& e) const {
        const auto still = stillFrames.find(e.index);
        return patrolOf(e, still == stillFrames.end() ? 0 : still->second);
    }

    // A bank shot at `e`, aimed where its patrol takes it by the time the shell arrives.
    std::optional<ShotPlan> bankShot(const Blockers& others, const SeenEnemy& e, Vec from) const {
        const PatrolState s = patrol(e);
        Vec target = e.pos;
        std::optional<ShotPlan> shot;
        for (int i = 0; i < 3; ++i) {
            shot = ricochetShot(others, walls, from, target, enemyRadius(e) - 3, 260);
            if (!shot || s.standing) return shot;
            const Vec next = forecastPosition(s, shot->flight / PLAYER_SHELL_SPEED);
            if (length(next - target) < 4) return shot;
            target = next;
        }
        return std::nullopt;
    }

    // A shot to fire from where the tank stands now, and the target it is for (barrels first, when
    // their blast takes enemies with them).
    std::optional<std::pair<ShotPlan, int>> shotFromHere(const WorldView& view, const Blockers& blockers) {
        const Box seenBox = viewAround(view, view.player);
        for (const SeenProp& barrel : view.props) {
            if (barrel.kind != PropSeen::barrel || !inside(seenBox, barrel.pos, -5)) continue;
            if (length(barrel.pos - view.player) < BLAST_RADIUS + 25) continue;
            const bool takesOne =
                std::any_of(view.enemies.begin(), view.enemies.end(), [&](const SeenEnemy& e) {
                    return length(e.pos - barrel.pos) <= BLAST_RADIUS - 5 && pendingAt(e.index) < e.lives;
                });
            if (!takesOne) continue;
            auto shot = directShot(blockers, view.player, barrel.pos, barrel.radius);
            if (shot && !meetsShellInFlight(*shot, view.player, view.shells)) {
                for (const SeenEnemy& e : view.enemies)
                    if (length(e.pos - barrel.pos) <= BLAST_RADIUS - 5) return std::make_pair(*shot, e.index);
            }
        }
        std::optional<std::pair<ShotPlan, int>> bounced;
        for (const SeenEnemy& e : view.enemies) {
            // Off the screen first: the lead is the dear part. Not from a spot given up for it.
            if (pendingAt(e.index) >= e.lives || !inside(seenBox, e.pos, -5) ||
                watch.targetSetAside(e.index, view.clockMs) ||
                (!human && watch.spotGivenUp(e.index, view.player, view.clockMs)))
                continue;
            const std::optional<Vec> aimAt = leadPoint(patrol(e), view.player, enemyRadius(e) - 3);
            if (!aimAt || !inside(seenBox, *aimAt, -5)) continue;
            const Blockers& others = blockersWithout(view, e.index);
            // The shells in flight, and once a shot at it has been lost, those it has aimed at the tank.
            const bool duel = missedTargets.count(e.index) > 0;
            std::vector<SeenShell> coming = view.shells;
            if (duel) {
                const auto aimed = returnFire.aimedShells(e, view.clockMs, RETURN_FIRE_HORIZON_S);
                coming.insert(coming.end(), aimed.begin(), aimed.end());
            }
            if (auto shot = directShot(others, view.player, *aimAt, enemyRadius(e) - 2)) {
                if (!meetsShellInFlight(*shot, view.player, coming)) return std::make_pair(*shot, e.index);
                if (duel && !held) held = std::make_pair(shot->aim, e.index);
            }
            if (!bounced)
                if (auto shot = bankShot(others, e, view.player))
                    if (inside(seenBox, *shot->bounce, -3) && !meetsShellInFlight(*shot, view.player, coming))
                        bounced = std::make_pair(*shot, e.index);
        }
        (void)blockers;
        return bounced;
    }

    // What standing at `p` risks: being seen by each enemy but `except`, and a barrel's blast (any
    // shell that touches it ends the level, as a heavy shell would).
    float exposure(const Blockers& blockers, const WorldView& view, Vec p, int except) const {
        float cost = 0;
        for (const SeenProp& barrel : view.props)
            if (barrel.kind == PropSeen::barrel && length(barrel.pos - p) <= BLAST_RADIUS + BLAST_MARGIN)
                cost += HEAVY_EXPOSURE_COST;
        for (const SeenEnemy& e : view.enemies) {
            if (e.index == except) continue;
            if (enemySees(blockers, view, e, p))
                cost += (e.heavy ? HEAVY_EXPOSURE_COST : LIGHT_EXPOSURE_COST) * caution;
        }
        return cost;
    }

    // What firing at `e` from lattice point `n` is worth (drive, exposure to the others, a heavy's
    // return fire), lower is better: -1 when it is out of reach or no better than `worthBeating`,
    // -2 when it is in reach but no straight line hits.
    float spotScore(const WorldView& view, const DriveField& field, const Blockers& blockers,
                    const SeenEnemy& e, int n, float worthBeating = 1e30f) const {
        // The score is never below the drive: a drive of `worthBeating` or more scores no better.
        const float drive = field.costBelow(n, worthBeating);
        if (drive < 0) return -1;
        const Vec spot = field.grid().pointOf(n);
        if (!inside(viewAround(view, spot), e.pos, -20) || watch.spotGivenUp(e.index, spot, view.clockMs))
            return -1;
        const float score = drive + exposure(blockers, view, spot, e.index) + (e.heavy ? 150.0f : 0.0f);
        if (score >= worthBeating) return -1;
        if (!directShot(blockersWithout(view, e.index), spot, e.pos, enemyRadius(e) - 2)) return -2;
        return score;
    }

    // The goal to drive to now, as a lattice point; -1 when there is none. Sets the plan it is for.
    int chooseGoal(const WorldView& view, const NavGrid& grid, const DriveField& field,
                   const Blockers& blockers) {
        const int previousTarget = planTarget;
        planTarget = -1;
        planGoal = pickGoal(view, grid, field, blockers);
        // Hiding after a shot is part of a plan against the enemy it was fired at: shots fired again
        // and again from the same cover at an enemy they miss add up to a plan that stalls.
        if (view.clockMs < hideUntilMs && planTarget < 0 && !view.exitOpen)
            planTarget = human ? previousTarget : hideAfterShotAt;
        return planGoal;
    }

    int pickGoal(const WorldView& view, const NavGrid& grid, const DriveField& field,
                 const Blockers& blockers) {
        if (view.exitOpen) {
            const Vec out = door.side == "right"  ? Vec{view.levelWidth, door.y}
                            : door.side == "left" ? Vec{0, door.y}
                            : door.side == "top"  ? Vec{door.x, 0}
                                                  : Vec{door.x, view.levelHeight};
            return grid.nodeAt(out);
        }
        if (view.lives < 3) {
            int best = -1;
            float bestCost = view.lives == 1 ? 2500.0f : 900.0f;
            for (const SeenProp& kit : view.props) {
                if (kit.kind != PropSeen::healthKit) continue;
                const int n = grid.nodeAt(kit.pos);
                const float c = field.costTo(n);
                if (c >= 0 && c < bestCost) {
                    bestCost = c;
                    best = n;
                }
            }
            if (best >= 0) return best;
        }
        // In human mode no enemy is known before it has been on the screen: look round the arena.
        if (human && view.enemies.empty()) return unexploredSpot(grid, field);
        if (view.clockMs < hideUntilMs) return hideSpot(view, grid, field, blockers);

        // Firing spots on rings round the nearest enemies: cheapest drive plus the enemies that see it.
        // Enemies set aside after stalled plans wait while there are others.
        std::vector<const SeenEnemy*> fightable;
        for (const SeenEnemy& e : view.enemies)
            if (!watch.targetSetAside(e.index, view.clockMs)) fightable.push_back(&e);
        if (fightable.empty())
            for (const SeenEnemy& e : view.enemies) fightable.push_back(&e);
        std::vector<const SeenEnemy*> nearest = fightable;
        std::sort(nearest.begin(), nearest.end(), [&](const SeenEnemy* a, const SeenEnemy* b) {
            return length(a->pos - view.player) < length(b->pos - view.player);
        });
        // The enemy already aimed for stays among them, whatever else has come closer.
        auto current = std::find_if(nearest.begin(), nearest.end(),
                                    [&](const SeenEnemy* e) { return e->index == firingTarget; });
        if (current != nearest.end()) std::rotate(nearest.begin(), current, current + 1);
        if (nearest.size() > 3) nearest.resize(3);
        int best = -1;
        int bestTarget = -1;
        float bestScore = 1e30f;
        // The spot already chosen stays unless another is clearly better: swapping between two
        // spots of nearly the same worth leaves the tank turning on the spot.
        if (firingGoal >= 0) {
            for (const SeenEnemy* e : nearest) {
                const float score = spotScore(view, field, blockers, *e, firingGoal);
                if (score >= 0 && score - GOAL_KEEPING_BONUS < bestScore) {
                    bestScore = score - GOAL_KEEPING_BONUS;
                    best = firingGoal;
                    bestTarget = e->index;
                }
            }
        }
        std::vector<std::pair<float, int>> bankSpots;
        for (const SeenEnemy* e : nearest) {
            for (float r : {70.0f, 100.0f, 130.0f, 160.0f, 190.0f}) {
                for (int a = 0; a < 36; ++a) {
                    const int n = grid.nodeAt(e->pos + ringDirections[static_cast<std::size_t>(a)] * r);
                    const float score = spotScore(view, field, blockers, *e, n, bestScore);
                    if (score >= 0) {
                        bestScore = score;
                        best = n;
                        bestTarget = e->index;
                    } else if (score < -1.5f && field.costTo(n) >= 0) {
                        bankSpots.push_back({field.costTo(n) + 60, n});
                    }
                }
            }
        }
        firingGoal = best;
        firingTarget = bestTarget;
        planTarget = bestTarget;
        if (best < 0 && !nearest.empty()) {
            // No straight line anywhere near: look for a bank shot off a wall from the cheapest spots.
            std::sort(bankSpots.begin(), bankSpots.end());
            if (bankSpots.size() > 40) bankSpots.resize(40);
            for (const auto& [score, n] : bankSpots) {
                for (const SeenEnemy* e : nearest) {
                    const Blockers& others = blockersWithout(view, e->index);
                    const Vec spot = grid.pointOf(n);
                    if (watch.spotGivenUp(e->index, spot, view.clockMs)) continue;
                    if (auto shot = ricochetShot(others, walls, spot, e->pos, enemyRadius(*e) - 3, 260))
                        if (inside(viewAround(view, spot), *shot->bounce, -3)) {
                            best = n;
                            planTarget = e->index;
                            break;
                        }
                }
                if (best >= 0) break;
            }
        }
        if (best < 0) {
            // Nothing in reach yet: drive toward the nearest enemy that can be reached at all.
            float bestDrive = 1e30f;
            for (const SeenEnemy* e : fightable) {
                for (int a = 0; a < 12; ++a) {
                    const int n = grid.nodeAt(e->pos + headingVector(a * 30.0) * 40.0f);
                    const float c = field.costTo(n);
                    if (c >= 0 && c < bestDrive &&
                        !watch.spotGivenUp(e->index, grid.pointOf(n), view.clockMs)) {
                        bestDrive = c;
                        best = n;
                        planTarget = e->index;
                    }
                }
            }
        }
        return best;
    }

    // The cheapest spot to drive to that has not been on the screen yet; -1 when all has been seen.
    int unexploredSpot(const NavGrid& grid, const DriveField& field) const {
        int best = -1;
        float bestCost = 1e30f;
        for (int n = 0; n < grid.columns() * grid.rows(); ++n) {
            const float c = field.costTo(n);
            if (c >= 0 && c < bestCost && !sight.hasSeen(grid.pointOf(n))) {
                bestCost = c;
                best = n;
            }
        }
        return best;
    }

    // What standing at `p` on the line of a shot in flight costs: the enemy it is for fires back down
    // that line, and its shells take out the tank's own on the way.
    float onFiringLines(Vec p) const {
        float cost = 0;
        for (const Pending& shot : pending) {
            const Vec along = shot.shot.target - shot.from;
            const float len = length(along);
            if (len < 1) continue;
            const Vec off = p - shot.from;
            const float across = std::fabs(off.x * along.y - off.y * along.x) / len;
            if (across < FIRING_LINE_HALF_WIDTH) cost += FIRING_LINE_COST;
        }
        return cost;
    }

    // Close by, the spot the fewest enemies see, off the lines of the shots in flight.
    int hideSpot(const WorldView& view, const NavGrid& grid, const DriveField& field,
                 const Blockers& blockers) {
        int best = grid.nodeAt(view.player);
        const float seenHere = exposure(blockers, view, view.player, -1);
        if (seenHere == 0) return best;
        float bestScore = seenHere + onFiringLines(view.player);
        std::vector<ShotPlan> inFlight;
        for (const Pending& p : pending) inFlight.push_back(p.shot);
        for (float r : {15.0f, 30.0f, 45.0f, 60.0f})
            for (int a = 0; a < 16; ++a) {
                const int n = grid.nodeAt(view.player + headingVector(a * 22.5) * r);
                const float c = field.costTo(n);
                if (c < 0 || !keepsShotsInView(view, grid.pointOf(n), inFlight)) continue;
                const Vec spot = grid.pointOf(n);
                const float score = c + exposure(blockers, view, spot, -1) + onFiringLines(spot);
                if (score < bestScore) {
                    bestScore = score;
                    best = n;
                }
            }
        return best;
    }

    // A point a little way along the route from where the tank is, or none at the route's end.
    std::optional<Vec> carrot(Vec at) {
        if (route.empty()) return std::nullopt;
        std::size_t nearest = 0;
        float nearestDist = 1e30f;
        for (std::size_t i = 0; i < route.size(); ++i) {
            const float d = length(route[i] - at);
            if (d < nearestDist) {
                nearestDist = d;
                nearest = i;
            }
        }
        route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(nearest));
        if (route.size() <= 1 && length(route.back() - at) < 4) return std::nullopt;
        for (const Vec& p : route)
            if (length(p - at) >= 14) return p;
        return route.back();
    }

    // Player 2 drops in as a person would: Start on its own pad once the level runs without it.
    void joinWhenPlayRuns(long frame) {
        const play::LevelSession* session = level.session.get();
        if (!session || session->cleanedUp || session->combat.partner || !session->combat.player) return;
        if (app.game.paused || app.game.ended || app.players.size() != 1 || frame < nextJoinFrame) return;
        pad.pressStart();
        nextJoinFrame = frame + JOIN_RETRY_FRAMES;
    }

    void play(long frame) {
        const WorldView truth = readWorld(app, level.session ? &level.session->combat : nullptr, tankNumber);
        if (!truth.inLevel) {
            if (viaPad) pad.release();
            if (tankNumber == 2) joinWhenPlayRuns(frame);
            return;
        }
        const combat::LevelCombat& combat = level.session->combat;
        const void* tank = tankNumber == 2 ? combat.partner.get() : combat.player.get();
        if (tank != levelTank) {
            levelTank = tank;
            startLevel(truth);
        }
        // Seeing all of it, the player needs no copy of the truth.
        std::optional<WorldView> seen;
        if (human) seen = sight.see(truth);
        const WorldView& view = seen ? *seen : truth;
        frameBlockers.clear();
        if (view.ended) {
            if (viaPad)
                pad.release();
            else
                driver.release();
            return;
        }
        trackEnemies(view);
        if (view.paused) return;
        returnFire.watch(view);

        const Blockers blockers = shotBlockers(walls, view, -1);
        const DriveGridOnce grid(wallsOnly, view, frameGrid);

        Vec drive{};
        float deflection = 0;
        // Shells about to hit come first, on their way now and after a ricochet to come.
        const Blockers wallBlockers{walls, {}};
        std::vector<SeenShell> flights = view.shells;
        for (const SeenShell& s : view.shells)
            if (auto leg = ricochetLeg(s, wallBlockers.boxes, DODGE_HORIZON_S)) flights.push_back(*leg);
        std::vector<SeenShell> threats;
        std::copy_if(flights.begin(), flights.end(), std::back_inserter(threats),
                     [&](const SeenShell& s) { return shellIsThreat(s, view.player, wallBlockers); });
        if (!threats.empty()) {
            // Keep to one way once chosen while it still keeps clear: turning back and forth gets nowhere.
            if (frame > dodgeUntil || !grid.isFree(grid.nodeAt(view.player + dodgeDir * 12)) ||
                dodgeClearance(grid, threats, view.player, dodgeDir, view.playerHeading, dodgeAfterS()) < 28)
                dodgeDir = dodgeDirection(grid, threats, view.player, view.playerHeading, dodgeAfterS());
            dodgeUntil = frame + 8;
            drive = dodgeDir;
            deflection = dodgeDir.x != 0 || dodgeDir.y != 0 ? 1.0f : 0.0f;
            if (deflection == 0) drive = headingVector(view.playerHeading);
        }

        // Time at the plan's spot, stepping aside from its shells or hiding after its shots (while
        // they fly too) counts toward giving the plan up; the drive there does not.
        const bool atPlan = (!human || pending.empty()) && (!threats.empty() || view.clockMs < hideUntilMs ||
                                                            route.size() <= NEAR_GOAL_POINTS);
        // Hiding, the plan's spot is the firing spot it hides from.
        const int spotNode = firingGoal >= 0 && firingTarget == planTarget ? firingGoal : planGoal;
        const Vec planSpot = spotNode >= 0 ? grid.pointOf(spotNode) : view.player;
        if (watch.update(view, FRAME_MS, atPlan && !view.exitOpen, planTarget, planSpot)) {
            firingGoal = -1;
            route.clear();
            replanFrame = frame;
        }

        if (threats.empty()) {
            if (frame < wanderUntil) {
                drive = wanderDir;
                deflection = 1;
            } else {
                if (frame >= replanFrame || route.empty()) {
                    const DriveField field(grid, view.player, fieldMemory);
                    // Player 2 keeps near player 1 while there is fighting: the screen's edges hold the
                    // two together, and a partner pulling the other way only stalls both. Once the
                    // door is open it makes for the door, so that it can end the level on its own.
                    const float apart = view.partner ? length(*view.partner - view.player) : 0;
                    backToPartner = tankNumber == 2 && view.partner && !view.exitOpen &&
                                    apart > (backToPartner ? PARTNER_NEAR : PARTNER_LEASH);
                    const int goal =
                        backToPartner ? grid.nodeAt(*view.partner) : chooseGoal(view, grid, field, blockers);
                    route = goal >= 0 ? field.routeTo(goal) : std::vector<Vec>{};
                    replanFrame = frame + REPLAN_FRAMES;
                }
                if (auto next = carrot(view.player)) {
                    drive = *next - view.player;
                    deflection = 1;
                } else if (view.exitOpen) {
                    drive = door.side == "right"  ? Vec{1, 0}
                            : door.side == "left" ? Vec{-1, 0}
                            : door.side == "top"  ? Vec{0, -1}
                                                  : Vec{0, 1};
                    deflection = 1;
                } else {
                    drive = headingVector(view.playerHeading);
                }
            }
        }

        // Standing still while meaning to drive: shake loose in a random free direction.
        if (length(view.player - anchor) > 6) {
            anchor = view.player;
            anchorFrame = frame;
        } else if (deflection > 0 && frame - anchorFrame > 45 && frame >= wanderUntil) {
            std::uniform_real_distribution<double> angle(0, 360);
            for (int tries = 0; tries < 8; ++tries) {
                wanderDir = headingVector(angle(rng));
                if (grid.isFree(grid.nodeAt(view.player + wanderDir * 15))) break;
            }
            wanderUntil = frame + 12;
            anchorFrame = frame;
            route.clear();
        }

        std::optional<std::pair<ShotPlan, int>> shot;
        held.reset();
        if (view.clockMs >= nextFireMs) shot = shotFromHere(view, blockers);
        // A shot at the plan's enemy that its own shells would meet: step across the line, out of the
        // way of the shells it has aimed, and fire from there.
        if (!shot && held && held->second == planTarget && threats.empty() && frame >= sidestepUntil) {
            // The side the hull needs less turning for first.
            Vec across{-held->first.y, held->first.x};
            if (dot(across, headingVector(view.playerHeading)) < 0) across = across * -1.0f;
            for (Vec side : {across, across * -1.0f}) {
                if (grid.isFree(grid.nodeAt(view.player + side * 15)) &&
                    grid.isFree(grid.nodeAt(view.player + side * 30))) {
                    sidestepDir = side;
                    sidestepUntil = frame + SIDESTEP_FRAMES;
                    break;
                }
            }
        }
        if (frame < sidestepUntil && threats.empty()) {
            drive = sidestepDir;
            deflection = 1;
        }
        const bool muzzleFree = shot && muzzleClearOfHull(shot->first.aim, view.playerHeading);
        // Standing with a shot the hull's own corner would stop: swing the hull round to it.
        if (shot && !muzzleFree && deflection == 0) drive = shot->first.aim;
        if (viaPad)
            pad.drive(drive, deflection);
        else
            driver.drive(view, frame, drive, deflection);

        if (muzzleFree) {
            // A person's aim is a little off.
            const Vec aim = human ? aimWithError(shot->first.aim, rng) : shot->first.aim;
            if (viaPad ? pad.fireToward(aim) : driver.tapToward(view, frame, aim)) {
                const double flightMs = shot->first.flight / PLAYER_SHELL_SPEED * 1000;
                nextFireMs = view.clockMs + FIRE_INTERVAL_MS;
                pending.push_back({shot->second, view.clockMs + flightMs + 150, shot->first,
                                   livesOf(view, shot->second), view.player});
                hideUntilMs = view.clockMs + flightMs + COVER_AFTER_SHOT_MS;
                hideAfterShotAt = shot->second;
                replanFrame = frame;
            }
        }
    }
};

Autoplayer::Autoplayer(app::App& app, const play::CurrentLevel& level, unsigned seed, bool human)
    : impl_(std::make_unique<Impl>(app, level, seed, human, 1, std::nullopt)) {}
Autoplayer::Autoplayer(app::App& app, const play::CurrentLevel& level, unsigned seed, int tankNumber, int pad)
    : impl_(std::make_unique<Impl>(app, level, seed, false, tankNumber, pad)) {}
Autoplayer::~Autoplayer() = default;

void Autoplayer::beforeFrame(long frame) {
    impl_->play(frame);
}

}  // namespace bot
