// The automatic player's aim and footwork against the real engine: a banked shot solved around a wall
// destroys the enemy behind it, the forecast of a patrol follows the real patroller through its turns
// and a shell aimed ahead along it destroys the patroller, and stepping aside from a shell fired at
// the tank keeps its lives.

#include <gtest/gtest.h>

#include "bot/autoplayer.h"
#include "bot/patrol_forecast.h"
#include "bot/touch_driver.h"
#include "combat/bullet.h"
#include "combat/combat_arena.h"

namespace {

using combat_testing::CombatArena;

app::DevFlags harmlessEnemies() {
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    return flags;
}

struct BotArena : CombatArena {
    std::vector<bot::Box> walls;
    explicit BotArena(app::DevFlags flags = {}) : CombatArena(480, 320, flags) {
        addWall(0, 0, 480, 10);
        addWall(0, 310, 480, 10);
        addWall(0, 10, 10, 300);
        addWall(470, 10, 10, 300);
    }
    void addWall(float left, float top, float w, float h) {
        wall(left, top, w, h);
        walls.push_back({left, top, left + w, top + h});
    }
};

struct BankCase {
    const char* what;
    float wallTop, wallBottom;  // the wall between the tank and the enemy, x 235 to 245
    engine::Point tank, enemy;
};

TEST(BotAim, ABankedShotSolvedAroundAWallDestroysTheEnemyBehindIt) {
    const BankCase cases[] = {
        {"off the top border", 60, 310, {120, 200}, {360, 200}},
        {"off the bottom border", 10, 250, {120, 120}, {360, 120}},
        {"off the top border, tank and enemy at different heights", 70, 310, {100, 250}, {380, 170}},
    };
    for (const auto& c : cases) {
        BotArena a(harmlessEnemies());
        a.addWall(235, c.wallTop, 10, c.wallBottom - c.wallTop);
        a.player(c.tank.x, c.tank.y);
        auto enemy = a.enemy({c.enemy});
        a.frames(2);
        const bot::WorldView view = bot::readWorld(a.app, &a.combat);
        ASSERT_TRUE(view.inLevel) << c.what;
        const bot::Blockers blockers = bot::shotBlockers(a.walls, view, 0);
        const bot::Vec from{c.tank.x, c.tank.y}, target{c.enemy.x, c.enemy.y};
        EXPECT_FALSE(bot::directShot(blockers, from, target, 12)) << c.what;
        const auto shot = bot::ricochetShot(blockers, a.walls, from, target, 12, 300);
        ASSERT_TRUE(shot) << c.what;
        bot::TouchDriver driver(a.rig.engine().input());
        ASSERT_TRUE(driver.tapToward(view, a.rig.engine().frame(), shot->aim)) << c.what;
        EXPECT_TRUE(a.framesUntil([&] { return enemy->destroyed; }, 150)) << c.what;
        EXPECT_EQ(a.app.levelScore.bulletsShot, 1) << c.what;
        EXPECT_EQ(a.app.level.lives, 3) << c.what;
    }
}

// A patrol as the player sees it, frame by frame: the enemy's view with how long it has stood still.
struct PatrolWatch {
    std::optional<bot::Vec> last;
    int still = 0;
    bot::PatrolState see(const bot::WorldView& view) {
        const bot::SeenEnemy& e = view.enemies.front();
        still = last && bot::length(e.pos - *last) < 0.15f ? still + 1 : 0;
        last = e.pos;
        return bot::patrolOf(e, still);
    }
};

struct PatrolCase {
    const char* what;
    int type;
    std::vector<engine::Point> route;
};

const PatrolCase PATROLS[] = {
    {"light, back and forth", 2, {{100, 100}, {300, 100}}},
    {"light, round a triangle", 2, {{100, 100}, {300, 100}, {300, 250}}},
    {"heavy, round a triangle", 4, {{100, 100}, {300, 100}, {300, 250}}},
};

TEST(PatrolForecast, FollowsTheRealPatrollerThroughItsWaypointTurns) {
    for (const auto& c : PATROLS) {
        for (int start : {2, 25, 50, 80, 110}) {
            BotArena a(harmlessEnemies());
            a.player(420, 280);
            auto enemy = a.enemy(c.route, c.type, 1);
            PatrolWatch watch;
            bot::PatrolState seen;
            for (int f = 0; f < start; ++f) {
                a.frames(1);
                seen = watch.see(bot::readWorld(a.app, &a.combat));
            }
            int done = 0;
            for (int ahead : {15, 30, 45, 60, 90}) {
                a.frames(ahead - done);
                done = ahead;
                const bot::Vec forecast = bot::forecastPosition(seen, ahead / 30.0);
                EXPECT_LT(bot::length(forecast - bot::Vec{enemy->x, enemy->y}), 5)
                    << c.what << ", seen at frame " << start << ", " << ahead << " frames ahead: forecast ("
                    << forecast.x << ", " << forecast.y << "), real (" << enemy->x << ", " << enemy->y << ")";
            }
        }
    }
}

TEST(PatrolForecast, TheInterceptIsWhereTheShellsFlightMeetsTheForecast) {
    bot::PatrolState s;
    s.pos = {100, 100};
    s.heading = 90;
    s.route = {{100, 100}, {300, 100}};
    s.target = 1;
    const bot::Vec from{200, 250};
    const double t = bot::interceptTime(s, from, bot::SHELL_START, bot::PLAYER_SHELL_SPEED, 3);
    ASSERT_GT(t, 0);
    const float along = bot::length(bot::forecastPosition(s, t) - from);
    EXPECT_NEAR(along, bot::SHELL_START + bot::PLAYER_SHELL_SPEED * t, 0.5);
    EXPECT_LT(bot::interceptTime(s, from, bot::SHELL_START, bot::PLAYER_SHELL_SPEED, t - 0.1), 0);
}

TEST(BotAim, AShellLedAlongThePatrolHitsTheMovingPatroller) {
    // The player's tank stands below the patrol, in plain view of all of it; the first shell that
    // the lead allows is the only one fired, and it hits (a heavy keeps one of its two lives).
    for (const auto& c : PATROLS) {
        for (int start : {2, 25, 50, 80, 110}) {
            BotArena a(harmlessEnemies());
            a.player(200, 290);
            auto enemy = a.enemy(c.route, c.type, 1);
            PatrolWatch watch;
            bot::TouchDriver driver(a.rig.engine().input());
            int frame = 0;
            for (int fired = 0; !fired && frame < start + 150; ++frame) {
                const bot::WorldView view = bot::readWorld(a.app, &a.combat);
                const bot::PatrolState seen = watch.see(view);
                if (frame >= start)
                    if (const auto aim = bot::leadPoint(seen, view.player, 11)) {
                        ASSERT_TRUE(driver.tapToward(
                            view, frame, (*aim - view.player) * (1 / bot::length(*aim - view.player))));
                        fired = 1;
                    }
                a.frames(1);
            }
            const int shotAt = frame;
            EXPECT_TRUE(a.framesUntil([&] { return enemy->lives < combat::enemyType(c.type).lives; }, 120))
                << c.what << ", from frame " << start << ", fired at " << shotAt;
            EXPECT_EQ(a.app.levelScore.bulletsShot, 1) << c.what << ", from frame " << start;
        }
    }
}

// An arena twice as wide as the screen: the camera follows the tank sideways, and a shell that
// leaves the view is gone, so after a shot the tank stays where its shell's way stays on screen.
TEST(BotFootwork, AfterAShotTheTankKeepsTheShellsWayOnScreen) {
    bot::WorldView view;
    view.levelWidth = 960;
    view.levelHeight = 320;
    bot::ShotPlan direct;
    direct.target = {560, 160};  // 230 px right of the tank at (330, 160): 10 px inside its view
    bot::ShotPlan banked;
    banked.bounce = bot::Vec{120, 23};
    banked.target = {300, 160};
    struct Case {
        const char* what;
        bot::ShotPlan shot;
        bot::Vec spot;
        bool kept;
    };
    const Case cases[] = {
        {"standing where it fired", direct, {330, 160}, true},
        {"60 px farther from the target", direct, {270, 160}, false},
        {"60 px toward the target", direct, {390, 160}, true},
        {"up and down, the view keeps its place", direct, {330, 60}, true},
        {"the bank's target on screen, its bounce not", banked, {380, 160}, false},
        {"both on screen", banked, {330, 160}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(bot::keepsShotsInView(view, c.spot, {c.shot}), c.kept) << c.what;
}

// A shot from (100, 160) at an enemy at (300, 160) (its muzzle 20 px ahead, 170 px of flight), and
// one banked off the top border at (200, 13).
TEST(BotAim, AShotThatWouldMeetAShellInFlightIsHeld) {
    bot::ShotPlan direct;
    direct.aim = {1, 0};
    direct.flight = 170;
    direct.target = {290, 160};
    bot::ShotPlan banked;
    banked.bounce = bot::Vec{200, 13};
    banked.aim = bot::Vec{100, -147} * (1 / bot::length({100, -147}));
    banked.flight = bot::length({100, -147}) - bot::SHELL_START + bot::length({90, 147});
    banked.target = {290, 160};
    struct Case {
        const char* what;
        bot::ShotPlan shot;
        bot::Vec pos, velocity;
        bool mine, bounced, meets;
        float fromS = 0;  ///< a shell yet to be fired, this many seconds from now
    };
    const Case cases[] = {
        {"the enemy's shell coming down the same line", direct, {280, 160}, {-100, 0}, false, false, true},
        {"an enemy shell crossing the way where it meets it",
         direct,
         {200, 80},
         {0, 100},
         false,
         false,
         true},
        {"an enemy shell crossing the way after it has passed",
         direct,
         {200, 20},
         {0, 100},
         false,
         false,
         false},
        {"an enemy shell passing 30 px aside", direct, {280, 190}, {-100, 0}, false, false, false},
        {"its own earlier shell flying ahead", direct, {180, 160}, {100, 0}, true, false, false},
        {"its own shell coming back", direct, {280, 160}, {-100, 0}, true, true, true},
        {"down the bank's second leg", banked, {290, 160}, {-52, -85}, false, false, true},
        {"the direct line, where the bank does not go", banked, {280, 160}, {-100, 0}, false, false, false},
        // Fired from (280, 160) a second from now, and after the shot has landed (1.7 s).
        {"the enemy's next shell, fired while it is on its way",
         direct,
         {380, 160},
         {-100, 0},
         false,
         false,
         true,
         1.0f},
        {"the enemy's shell after next, fired once it has landed",
         direct,
         {455, 160},
         {-100, 0},
         false,
         false,
         false,
         1.75f},
    };
    for (const auto& c : cases) {
        bot::SeenShell s;
        s.pos = c.pos;
        s.velocity = c.velocity;
        s.mine = c.mine;
        s.bounced = c.bounced;
        s.fromS = c.fromS;
        EXPECT_EQ(bot::meetsShellInFlight(c.shot, {100, 160}, {s}), c.meets) << c.what;
    }
}

// The tank stands at (300, 160); its hull reaches x 287 to 311.
TEST(BotFootwork, AShellIsAThreatUnlessAWallStopsItBeforeTheHull) {
    bot::Blockers walls;
    walls.boxes = {{260, 200, 340, 210},   // across the way from below, left of x 340
                   {294, 100, 300, 130}};  // a post above, between x 290 and the tank's centre
    struct Case {
        const char* what;
        bot::Vec pos, velocity;
        bool mine, bounced, threat;
    };
    const Case cases[] = {
        {"straight at it from the right", {420, 160}, {-100, 0}, false, false, true},
        {"from below, behind the wall", {300, 290}, {0, -100}, false, false, false},
        {"from above at its left side, past the post toward its centre",
         {290, 30},
         {0, 100},
         false,
         false,
         true},
        {"its own shell, not yet bounced", {420, 160}, {-100, 0}, true, false, false},
        {"its own shell, on its way back", {420, 160}, {-100, 0}, true, true, true},
    };
    for (const auto& c : cases) {
        bot::SeenShell s;
        s.pos = c.pos;
        s.velocity = c.velocity;
        s.mine = c.mine;
        s.bounced = c.bounced;
        EXPECT_EQ(bot::shellIsThreat(s, {300, 160}, walls), c.threat) << c.what;
    }
}

// Light shells fired at the arena's border walls and the wall piece in the middle, read as the player
// sees them: the forecast of the ricochet to come follows the real shell after its bounce.
TEST(BotFootwork, TheForecastRicochetFollowsTheRealShellAfterItsBounce) {
    struct Case {
        const char* what;
        engine::Point from;
        double angle;
    };
    const Case cases[] = {
        {"up and right, off the top border", {200, 200}, 30},
        {"left and down, off the left border", {200, 150}, 250},
        {"right, off the middle piece's left face", {120, 140}, 80},
        {"up, off the middle piece's bottom face", {245, 280}, 350},
    };
    for (const auto& c : cases) {
        BotArena a(harmlessEnemies());
        a.addWall(230, 100, 30, 100);
        a.player(420, 290);
        a.frames(1);
        combat::BulletSpec light{"bulletR.png", 5, 13, true, 100, 1};
        combat::newBullet(a.app, *a.enemyGroup, c.from.x, c.from.y, c.angle, "tankAI", 7, light);
        a.frames(1);
        const bot::WorldView view = bot::readWorld(a.app, &a.combat);
        ASSERT_EQ(view.shells.size(), 1u) << c.what;
        const auto leg = bot::ricochetLeg(view.shells.front(), a.walls, 3);
        ASSERT_TRUE(leg) << c.what;
        const int bounceFrame = static_cast<int>(std::ceil(leg->fromS * 30));
        a.frames(bounceFrame + 10);
        const bot::WorldView later = bot::readWorld(a.app, &a.combat);
        ASSERT_EQ(later.shells.size(), 1u) << c.what;
        const bot::SeenShell& real = later.shells.front();
        EXPECT_TRUE(real.bounced) << c.what;
        const bot::Vec forecast = leg->pos + leg->velocity * ((bounceFrame + 10) / 30.0f);
        EXPECT_LT(bot::length(forecast - real.pos), 4)
            << c.what << ": forecast (" << forecast.x << ", " << forecast.y << "), real (" << real.pos.x
            << ", " << real.pos.y << ")";
    }
    bot::SeenShell heavy;
    heavy.pos = {200, 200};
    heavy.velocity = {0, -140};
    heavy.heavy = true;
    EXPECT_FALSE(bot::ricochetLeg(heavy, {{0, 0, 480, 10}}, 3)) << "a heavy shell does not bounce";
    bot::SeenShell light;
    light.pos = {200, 200};
    light.velocity = {0, -100};
    EXPECT_FALSE(bot::ricochetLeg(light, {{0, 0, 480, 10}}, 1)) << "no wall within a second";
    light.bounced = true;
    EXPECT_FALSE(bot::ricochetLeg(light, {{0, 0, 480, 10}}, 3)) << "bounced once already";
}

// The tank stands just below a wall, a shell coming at it along its row: the way up ends at the wall
// after a few pixels, so the dodge goes down.
TEST(BotFootwork, ADodgeTowardAWallEndsAtTheWall) {
    bot::NavGrid grid(480, 320);
    const bot::Box wall{0, 100, 480, 110};
    grid.blockBox(wall);
    const bot::Vec tank{240, 128};
    bot::SeenShell shell;
    shell.pos = {340, 128};
    shell.velocity = {-100, 0};
    const float up = bot::dodgeClearance(grid, {shell}, tank, {0, -1}, 0);
    const float down = bot::dodgeClearance(grid, {shell}, tank, {0, 1}, 180);
    EXPECT_LT(up, 10);
    EXPECT_GT(down, 40);
    const bot::Vec dir = bot::dodgeDirection(grid, {shell}, tank, 90);
    EXPECT_GT(dir.y, 0.5f);
}

// A shell coming up behind the tank along its line, faster than the tank drives: driving on ahead
// keeps it clear only for a while, so the dodge steps off the line, at any speed.
TEST(BotFootwork, ADodgeStepsOffTheLineOfAShellFromBehind) {
    bot::NavGrid grid(480, 320);
    const bot::Vec tank{240, 280};
    for (float speed : {100.0f, 115.0f, 140.0f, 200.0f}) {
        SCOPED_TRACE(testing::Message() << speed << " px/s");
        bot::SeenShell shell;
        shell.pos = {240, 280 + 130};
        shell.velocity = {0, -speed};
        EXPECT_LT(bot::dodgeClearance(grid, {shell}, tank, {0, -1}, 0), 20);
        const bot::Vec dir = bot::dodgeDirection(grid, {shell}, tank, 0);
        EXPECT_GT(std::fabs(dir.x), 0.25f) << "(" << dir.x << ", " << dir.y << ")";
        EXPECT_GT(bot::dodgeClearance(grid, {shell}, tank, dir, 0), 30);
    }
}

TEST(BotFootwork, SteppingAsideFromAShellFiredAtTheTankKeepsItsLives) {
    struct Case {
        bool dodging;
        int livesAfter;
    };
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        BotArena a;
        a.player(300, 160);
        a.frames(1);
        combat::BulletSpec light{"bulletR.png", 5, 13, true, 100, 1};
        combat::newBullet(a.app, *a.enemyGroup, 80, 160, 90, "tankAI", 7, light);
        bot::TouchDriver driver(a.rig.engine().input());
        bool threatened = false;
        for (int i = 0; i < 90; ++i) {
            const bot::WorldView view = bot::readWorld(a.app, &a.combat);
            const bot::NavGrid grid = bot::driveGrid(a.walls, view);
            std::vector<bot::SeenShell> threats;
            for (const auto& shell : view.shells)
                if (bot::shellThreatens(shell, view.player, 24, 1400)) threats.push_back(shell);
            threatened = threatened || !threats.empty();
            const bot::Vec dir = threats.empty()
                                     ? bot::Vec{}
                                     : bot::dodgeDirection(grid, threats, view.player, view.playerHeading);
            if (c.dodging)
                driver.drive(view, a.rig.engine().frame(), dir, dir.x != 0 || dir.y != 0 ? 1.0f : 0.0f);
            a.frames(1);
        }
        EXPECT_TRUE(threatened);
        EXPECT_EQ(a.app.level.lives, c.livesAfter) << (c.dodging ? "dodging" : "standing");
    }
}

// An enemy's shell as the automatic player reads it: the speed and weight it really flies with,
// also when a developer build makes enemy shells faster.
TEST(BotSight, AnEnemyShellIsSeenAtTheSpeedItFlies) {
    struct Case {
        int type;
        int speedPercent;
        float speed;
        bool heavy;
    };
    for (const Case c : {Case{1, 100, 100, false}, Case{3, 100, 140, true}, Case{1, 115, 115, false},
                         Case{3, 115, 161, true}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.speedPercent << " %");
        app::DevFlags flags;
        flags.FLAG_ENEMY_SHELL_SPEED_PERCENT = c.speedPercent;
        BotArena a(flags);
        a.player(400, 160);
        auto enemy = a.enemy({{100, 160}}, c.type);
        enemy->stopMoving = true;
        a.framesUntil([&] { return !bot::readWorld(a.app, &a.combat).shells.empty(); }, 200);
        a.frames(1);
        const bot::WorldView before = bot::readWorld(a.app, &a.combat);
        ASSERT_EQ(before.enemies.size(), 1u);
        EXPECT_NEAR(before.enemies.front().shellSpeed, c.speed, 0.01f);
        ASSERT_EQ(before.shells.size(), 1u);
        const bot::SeenShell& seen = before.shells.front();
        EXPECT_FALSE(seen.mine);
        EXPECT_EQ(seen.heavy, c.heavy);
        EXPECT_NEAR(bot::length(seen.velocity), c.speed, 0.01f);
        a.frames(3);
        const bot::WorldView after = bot::readWorld(a.app, &a.combat);
        ASSERT_EQ(after.shells.size(), 1u);
        const double seconds = 3 * engine::FRAME_MS / 1000;
        const bot::Vec flown = after.shells.front().pos - seen.pos;
        EXPECT_NEAR(flown.x, seen.velocity.x * seconds, 0.5);
        EXPECT_NEAR(flown.y, seen.velocity.y * seconds, 0.5);
    }
}

TEST(BotFootwork, AShellPassingWideOrFlyingAwayIsNoThreat) {
    struct Case {
        const char* what;
        bot::Vec pos, velocity;
        bool threat;
    };
    const Case cases[] = {
        {"straight at the tank", {0, 0}, {100, 0}, true},
        {"passing 30 px wide", {0, 30}, {100, 0}, false},
        {"passing 20 px wide", {0, 20}, {100, 0}, true},
        {"flying away", {0, 0}, {-100, 0}, false},
        {"too far to arrive within the horizon", {-200, 0}, {100, 0}, false},
    };
    for (const auto& c : cases) {
        bot::SeenShell s;
        s.pos = c.pos;
        s.velocity = c.velocity;
        EXPECT_EQ(bot::shellThreatens(s, {100, 0}, 24, 1400), c.threat) << c.what;
    }
}

}  // namespace

namespace {

// A shell starts 20 px ahead of the tank's centre: along the hull's axes that is clear of the hull,
// toward its corners (the body reaches 19.8 px to the front left) the shell would start touching it.
TEST(BotAim, ShotsTowardTheHullsCornersWaitForTheHullToTurn) {
    struct Case {
        double hull;
        double aim;  // degrees, like the hull
        bool clear;
    };
    for (const Case c : {Case{0, 0, true}, Case{0, 90, true}, Case{0, 180, true}, Case{0, 270, true},
                         Case{0, 319, false}, Case{0, 36, false}, Case{90, 126, false}, Case{90, 90, true},
                         Case{270, 229, false}, Case{45, 0, false}, Case{45, 45, true}}) {
        EXPECT_EQ(bot::muzzleClearOfHull(bot::headingVector(c.aim), c.hull), c.clear)
            << "hull " << c.hull << " aim " << c.aim;
    }
}

}  // namespace
