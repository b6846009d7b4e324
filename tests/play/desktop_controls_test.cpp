// Keyboard, mouse and pad play in a real level: the deflections they give, the drive through the
// joystick's own rule, shots fired while driving, Space at the pointer, and the pad's reticle.

#include "play/desktop_controls.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "level_rig.h"

namespace {

using level_rig::LevelRig;

// Angles run clockwise from up, so up is 0, right 90, down 180 and left 270. Opposite keys cancel
// per axis, not as a whole: up, down and right together leave just right, which gives 90. When
// both axes cancel the result is empty, which keeps "no drive" apart from angle 0, a real
// direction.
TEST(DesktopControls, HeldKeysGiveEightDirectionsAtFullStrengthAndOppositesCancel) {
    struct Case {
        bool up, down, left, right;
        std::optional<double> angle;
    };
    for (const Case& c :
         {Case{true, false, false, false, 0}, Case{false, false, false, true, 90},
          Case{false, true, false, false, 180}, Case{false, false, true, false, 270},
          Case{true, false, false, true, 45}, Case{false, true, false, true, 135},
          Case{false, true, true, false, 225}, Case{true, false, true, false, 315},
          Case{true, true, false, false, std::nullopt}, Case{false, false, true, true, std::nullopt},
          Case{true, true, true, true, std::nullopt}, Case{true, true, false, true, 90},
          Case{false, true, true, true, 180}, Case{false, false, false, false, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
        const auto d = play::keysDeflection(c.up, c.down, c.left, c.right);
        ASSERT_EQ(d.has_value(), c.angle.has_value());
        // Both sides are known to be empty or both filled here, since the ASSERT above ends the
        // test on a mismatch. That also makes reading c.angle below valid.
        if (!d) continue;
        EXPECT_DOUBLE_EQ(d->strength, 1);
        EXPECT_NEAR(d->angle, *c.angle, 1e-9);
    }
}

// The dead zone reaches a length of 0.25, the boundary included, and the rest is stretched over 0
// to 1 as (length - 0.25) / 0.75. Stick y grows downward, so a negative y means up.
TEST(DesktopControls, AStickCountsBeyondItsDeadZoneStretchedToFullStrength) {
    struct Case {
        double x, y;
        std::optional<double> strength;
        double angle;
    };
    // Worked cases: (0, -0.625) gives 0.375 / 0.75 = 0.5. (-0.4, 0.3) has length 0.5, so 0.25 /
    // 0.75 = 1/3, pointing left and down at 180 + 53.13 degrees. (-1, -1) is 1.41 long and is
    // capped at 1. A NaN axis must count as no deflection rather than spread into the drive.
    for (const Case& c :
         {Case{0, 0, std::nullopt, 0}, Case{0.2, -0.1, std::nullopt, 0}, Case{0, -0.25, std::nullopt, 0},
          Case{0, -0.625, 0.5, 0}, Case{1, 0, 1, 90}, Case{0, 1, 1, 180}, Case{-1, -1, 1, 315},
          Case{-0.4, 0.3, 1.0 / 3, 233.13010235}, Case{std::nan(""), 0, std::nullopt, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const auto d = play::stickDeflection(c.x, c.y);
        ASSERT_EQ(d.has_value(), c.strength.has_value());
        if (!d) continue;
        EXPECT_NEAR(d->strength, *c.strength, 1e-9);
        EXPECT_NEAR(d->angle, c.angle, 1e-6);
    }
}

// Every test on this fixture starts in a running level one second after entry. Input is queued
// first and takes effect as frames run, so the helpers below are read after rig.frames or
// rig.runMs.
struct KeyDriving : ::testing::Test {
    LevelRig rig;
    // Bound from rig, so it must stay declared after it: members are initialised in the order of
    // declaration.
    app::App& app = rig.app();
    void SetUp() override {
        rig.enterLevel(1, 2);
        rig.runMs(1000);
    }
    std::shared_ptr<combat::PlayerTank> tank() { return rig.tank(); }
    // Looked up anew at each call, so it gives the state after the latest frame. Screen axes
    // apply: driving up shows as a negative y.
    engine::Point velocity() { return rig.engine().physics().bodyOf(tank().get())->linearVelocity(); }
    // Tells driving from coasting: 0 while a deflection drives the tank, PLAYER_REST_DAMPING once
    // nothing does. The tests use it because a released tank still has speed for a while.
    float damping() { return rig.engine().physics().bodyOf(tank().get())->linearDamping(); }
    // The key counts as held until up() is queued for it, however many frames pass.
    void down(const char* key) { rig.engine().input().queueKey(key, engine::KeyPhase::Down); }
    void up(const char* key) { rig.engine().input().queueKey(key, engine::KeyPhase::Up); }
    std::shared_ptr<engine::DisplayObject> reticle() { return rig.onScreen(play::RETICLE_NAME); }
};

TEST_F(KeyDriving, TheHullStepsTenDegreesAtHalfSpeedThenDrivesAtFullSpeedAndGlidesToAHalt) {
    const float start = tank()->rotation;
    // The expected angles below are frame * 10 and hold just for a hull that starts at 0.
    ASSERT_NEAR(start, 0, 1e-4);
    down("D");
    // The hull reaches 90 degrees in frame 9, yet that frame still runs at 40; full speed comes in
    // frame 10, when no turn is left. The velocity points right from frame 1, while the hull is at
    // 10 degrees, so the motion follows the keys and not the hull.
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        rig.frames(1);
        EXPECT_NEAR(tank()->rotation, std::min(90, frame * 10), 1e-4);
        EXPECT_NEAR(velocity().x, frame <= 9 ? 40 : 80, 1e-2) << "the joystick's own speeds";
        EXPECT_FLOAT_EQ(damping(), 0);
    }
    auto joystick = tank()->joystick;
    EXPECT_FALSE(joystick->enabled) << "no joystick is shown for key driving";
    EXPECT_FLOAT_EQ(joystick->alpha, 0);
    down("Left");  // opposite keys cancel: released as far as the drive goes
    rig.frames(1);
    EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING);
    // Rest damping slows the tank over several frames instead of stopping it, so after three more
    // frames the speed must lie strictly between 0 and 80.
    rig.frames(3);
    EXPECT_GT(velocity().x, 0) << "glides";
    EXPECT_LT(velocity().x, 80);
    // Left is still held from before, so releasing D ends the cancelling and leaves one direction,
    // opposite to the hull.
    up("D");
    rig.frames(1);
    EXPECT_NEAR(velocity().x, -40, 1e-2) << "Left alone: turning round at half speed";
}

TEST_F(KeyDriving, AClickFiresWhileTheKeysDriveOnAndAPressNeverBecomesADrag) {
    down("W");
    // The hull already points up, so no turn slows the start and the speed has settled at full by
    // now.
    rig.frames(12);
    ASSERT_NEAR(velocity().y, -80, 1e-2);
    const int shots = app.levelScore.bulletsShot;
    // A press that lasts and moves, as a drag would: still a click, fired where it ends.
    rig.touch(engine::TouchPhase::Began, 400, 100);
    rig.frames(5);
    rig.touch(engine::TouchPhase::Moved, 410, 110);
    rig.frames(1);
    // Checked while the press is still down. After the release a disabled joystick would prove
    // nothing about the drag.
    auto joystick = tank()->joystick;
    EXPECT_FALSE(joystick->enabled);
    rig.touch(engine::TouchPhase::Ended, 410, 110);
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1);
    EXPECT_NEAR(velocity().y, -80, 1e-2) << "the tank keeps driving while it fires";
    // The 400 ms limit between shots holds for clicks as for taps.
    rig.tap(400, 100);
    rig.frames(1);
    // The tap comes one frame after the shot and is dropped. It is not kept for later either:
    // after the 400 ms wait below, one new tap brings the total to shots + 2, not shots + 3.
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1);
    rig.runMs(400);
    rig.tap(400, 100);
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 2);
    up("W");
    rig.frames(1);
    EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING);
}

TEST_F(KeyDriving, SpaceFiresAtThePointersPlace) {
    const int shots = app.levelScore.bulletsShot;
    // The tank's position is relative to the level, while the pointer is in screen coordinates;
    // adding app.game's offset converts one to the other.
    const engine::Point centre{tank()->x + static_cast<float>(app.game.x),
                               tank()->y + static_cast<float>(app.game.y)};
    rig.engine().input().queuePointer(centre.x + 100, centre.y);  // straight to the right of the tank
    rig.key("Space");
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1);
    // The turret's rotation is relative to the hull, so the direction of fire is the sum of both.
    EXPECT_NEAR(tank()->rotation + tank()->turret->rotation, 90, 0.5);
}

TEST_F(KeyDriving, TheLeftStickDrivesTheRightStickAimsAndTheTriggerOrAFire) {
    auto& input = rig.engine().input();
    input.queuePadAxis("lefty", 0.1f);  // inside the dead zone
    rig.frames(2);
    EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING);
    // By the dead zone's rule 0.625 becomes strength 0.5, and half of the full 80 is the 40
    // expected below. The tank faces up, so no turn is involved in that speed.
    input.queuePadAxis("lefty", -0.625f);  // half strength up
    rig.frames(2);
    EXPECT_NEAR(velocity().y, -40, 1e-2);
    EXPECT_FALSE(reticle()->isVisible) << "shown only while the right stick leans";

    input.queuePadAxis("rightx", -1);
    rig.frames(1);
    ASSERT_TRUE(reticle()->isVisible);
    // Taken after the frame that placed the reticle. The tank is driving up meanwhile, so a centre
    // taken earlier would be off in y.
    const engine::Point centre{tank()->x + static_cast<float>(app.game.x),
                               tank()->y + static_cast<float>(app.game.y)};
    EXPECT_NEAR(reticle()->x, centre.x - play::RETICLE_DISTANCE, 0.01);
    EXPECT_NEAR(reticle()->y, centre.y, 0.01);

    const int shots = app.levelScore.bulletsShot;
    input.queuePadAxis("righttrigger", 1);
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1);
    const double heading = std::fmod(tank()->rotation + tank()->turret->rotation + 720, 360);
    EXPECT_NEAR(heading, 270, 0.5) << "toward the reticle";
    // 500 ms is longer than the 400 ms limit between shots, so a missing second shot is due to the
    // trigger being held and not to the limit. It also leaves the A button free to fire next.
    rig.runMs(500);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1) << "a trigger held down fires once";
    input.queuePadAxis("righttrigger", 0);
    // Press and release are queued before the same frame, and the short press must still fire.
    input.queuePadButton("a", engine::KeyPhase::Down);
    input.queuePadButton("a", engine::KeyPhase::Up);
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 2);
    EXPECT_NEAR(velocity().y, -40, 1e-2) << "driving on while it fires";

    input.queuePadAxis("rightx", 0);
    input.queuePadAxis("lefty", 0);
    rig.frames(1);
    EXPECT_FALSE(reticle()->isVisible);
    EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING);
}

TEST_F(KeyDriving, NothingDrivesOrFiresWhilePausedAndTheReticleGoesWithTheLevel) {
    auto& input = rig.engine().input();
    rig.key("P");
    rig.frames(2);
    ASSERT_TRUE(app.game.paused);
    const int shots = app.levelScore.bulletsShot;
    const float x = tank()->x;
    // These stay held through the ten paused frames, so a drive or shot that ignored the pause
    // would show.
    down("D");
    input.queuePadAxis("rightx", 1);
    input.queuePadAxis("righttrigger", 1);
    rig.frames(10);
    EXPECT_EQ(app.levelScore.bulletsShot, shots);
    EXPECT_FLOAT_EQ(tank()->x, x);
    EXPECT_FALSE(reticle()->isVisible);
    // Keeps the object itself, because the removal is asked of it after the level has been left,
    // when a lookup by name would no longer serve.
    auto shown = reticle();
    rig.key("Backspace");
    rig.frames(2);
    EXPECT_TRUE(shown->isRemoved());
}

TEST_F(KeyDriving, WhatIsHeldIsReadAfreshWhenPlayResumes) {
    auto& input = rig.engine().input();
    struct Case {
        const char* what;
        std::function<void()> hold, release;
    };
    // Both devices go through the same steps: released during a pause, then pressed during one. A
    // drive that relied on changes seen while playing would miss both.
    for (const Case& c : {Case{"D", [&] { down("D"); }, [&] { up("D"); }},
                          Case{"left stick", [&] { input.queuePadAxis("leftx", 1); },
                               [&] { input.queuePadAxis("leftx", 0); }}}) {
        SCOPED_TRACE(c.what);
        c.hold();
        // Enough for a quarter turn at ten degrees a frame, nine frames, and then full speed.
        rig.frames(15);
        ASSERT_NEAR(std::hypot(velocity().x, velocity().y), 80, 1e-2);
        rig.key("P");
        rig.frames(2);
        ASSERT_TRUE(app.game.paused);
        c.release();
        rig.frames(3);
        rig.key("P");
        rig.frames(2);
        ASSERT_FALSE(app.game.paused);
        rig.frames(20);
        EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING) << "released during the pause";
        EXPECT_LT(std::hypot(velocity().x, velocity().y), 5) << "the tank does not drive on by itself";
        // Held down during the pause: it drives once play resumes.
        rig.key("P");
        rig.frames(2);
        c.hold();
        rig.frames(2);
        rig.key("P");
        rig.frames(15);
        EXPECT_NEAR(std::hypot(velocity().x, velocity().y), 80, 1e-2);
        // Lets go and glides out, so that the next case begins without a held input.
        c.release();
        rig.frames(20);
    }
}

/// The left mouse button as SDL reports it, at a window point (the headless window is the play area).
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL's motion event carries a mask of the buttons held, whereas a button event names the one
    // button that changed.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // value on error. A failed ASSERT here leaves just this helper; the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The mouse events go through SDL's own queue, so the way from SDL event to joystick is covered
// too. The base stays at the press (200, 200) and the pointer at (240, 200) is 40 pixels to the
// right: angle 90, deflection 1.
TEST_F(KeyDriving, AMouseDragPutsTheJoysticksBaseWhereTheButtonWentDownAndDrivesAtOnce) {
    auto joystick = tank()->joystick;
    pushMouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    rig.frames(4);  // past the drag's 100 ms
    pushMouse(SDL_MOUSEMOTION, 240, 200);
    rig.frames(1);
    ASSERT_TRUE(joystick->enabled) << "the drag has begun";
    EXPECT_FLOAT_EQ(joystick->x, 200) << "the base where the button went down";
    EXPECT_FLOAT_EQ(joystick->y, 200);
    ASSERT_TRUE(joystick->joyVector);
    EXPECT_DOUBLE_EQ(*joystick->joyVector, 1) << "40 pixels out: full deflection at once";
    EXPECT_NEAR(*joystick->joyAngle, 90, 1e-4);
    rig.frames(1);
    EXPECT_GT(velocity().x, 0) << "the tank drives without waiting for the pointer to move again";
    pushMouse(SDL_MOUSEBUTTONUP, 240, 200);
    rig.frames(1);
    EXPECT_FALSE(joystick->enabled);

    // A touch keeps the joystick's rule: centred under the finger, no deflection yet.
    rig.runMs(600);
    // The same path as a touch, marked by the last argument. The base lands at the finger's new
    // place, 240, so the deflection is empty until the finger moves on.
    rig.touch(engine::TouchPhase::Began, 200, 200, 1);
    rig.frames(4);
    rig.touch(engine::TouchPhase::Moved, 240, 200, 1);
    rig.frames(1);
    ASSERT_TRUE(joystick->enabled);
    EXPECT_FLOAT_EQ(joystick->x, 240);
    EXPECT_FALSE(joystick->joyVector);
    rig.touch(engine::TouchPhase::Ended, 240, 200, 1);
    rig.frames(1);
}

// Direction of fire in degrees clockwise from up. std::fmod keeps the sign of its first argument,
// so 720 is added first: a sum of -90 becomes 630 and then 270.
double heading(const combat::PlayerTank& tank) {
    return std::fmod(tank.rotation + tank.turret->rotation + 720, 360);
}

TEST_F(KeyDriving, TheDPadDrivesInEightDirectionsLikeTheKeys) {
    auto& input = rig.engine().input();
    struct Case {
        std::vector<const char*> buttons;
        double angle;
    };
    // The hull keeps the angle of the case before. From 90 to 315 is 135 degrees one way and 225
    // the other; at ten degrees a frame even the longer way takes 23 of the 25 frames.
    for (const Case& c : {Case{{"dpright"}, 90}, Case{{"dpup", "dpleft"}, 315}, Case{{"dpdown"}, 180}}) {
        SCOPED_TRACE(c.angle);
        for (const char* b : c.buttons) input.queuePadButton(b, engine::KeyPhase::Down);
        rig.frames(25);
        const engine::Point v = velocity();
        EXPECT_NEAR(std::hypot(v.x, v.y), 80, 1e-2);
        // A hull facing up and left may stand at -45; adding 360 first brings it to the 315 of the
        // table.
        EXPECT_NEAR(std::fmod(tank()->rotation + 360, 360), c.angle, 1e-3);
        for (const char* b : c.buttons) input.queuePadButton(b, engine::KeyPhase::Up);
        rig.frames(1);
        EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING);
    }
}

TEST_F(KeyDriving, QAndETurnAReticleThatSpaceFiresAtUntilTheMouseMoves) {
    auto& input = rig.engine().input();
    const double start = heading(*tank());
    // E is held for five frames and released before the sixth, so the reticle turns by exactly
    // five steps of KEY_AIM_STEP.
    down("E");
    rig.frames(5);
    up("E");
    rig.frames(1);
    ASSERT_TRUE(reticle()->isVisible) << "the keyboard's reticle";
    const double aimed = std::fmod(start + 5 * play::KEY_AIM_STEP, 360);
    const engine::Point centre{tank()->x + static_cast<float>(app.game.x),
                               tank()->y + static_cast<float>(app.game.y)};
    const double radians = aimed * std::numbers::pi / 180;
    // With 0 pointing up and angles running clockwise, x goes with the sine and y with the
    // negative cosine: 90 degrees puts the reticle straight to the right of the tank.
    EXPECT_NEAR(reticle()->x, centre.x + std::sin(radians) * play::RETICLE_DISTANCE, 0.01);
    EXPECT_NEAR(reticle()->y, centre.y - std::cos(radians) * play::RETICLE_DISTANCE, 0.01);
    EXPECT_NEAR(heading(*tank()), start, 1e-3) << "the turret turns only when it fires";

    // Shift turns it finely, the other way with Q.
    down("Left Shift");
    // Shift goes down before Q and both go up before the same frame, so no frame sees Q without
    // Shift and all three steps are fine ones.
    down("Q");
    rig.frames(3);
    up("Q");
    up("Left Shift");
    rig.frames(1);
    const int shots = app.levelScore.bulletsShot;
    rig.key("Space");
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1);
    EXPECT_NEAR(heading(*tank()), aimed - 3 * play::KEY_AIM_FINE_STEP, 1e-3) << "at the reticle";

    // The mouse moved last: Space fires at the pointer, under a crosshair.
    input.queuePointer(centre.x, centre.y + 100);
    rig.frames(1);
    EXPECT_FALSE(reticle()->isVisible);
    auto crosshair = rig.onScreen(play::CROSSHAIR_NAME);
    ASSERT_TRUE(crosshair);
    EXPECT_TRUE(crosshair->isVisible);
    EXPECT_FLOAT_EQ(crosshair->x, centre.x);
    EXPECT_FLOAT_EQ(crosshair->y, centre.y + 100);
    rig.runMs(450);
    rig.key("Space");
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 2);
    EXPECT_NEAR(heading(*tank()), 180, 0.5);
    input.queuePointer(-5, 100);  // over the bars beside the play area: the system's cursor
    rig.frames(1);
    EXPECT_FALSE(crosshair->isVisible);
}

TEST_F(KeyDriving, ARefusedShotDimsTheMarkSilently) {
    auto& input = rig.engine().input();
    input.queuePointer(300, 100);
    rig.frames(1);
    auto crosshair = rig.onScreen(play::CROSSHAIR_NAME);
    ASSERT_TRUE(crosshair && crosshair->isVisible);
    rig.key("Space");
    rig.frames(1);
    EXPECT_FLOAT_EQ(crosshair->alpha, 1) << "a shot that left";
    // Both baselines are taken after the first shot, so the refused one must leave them unchanged.
    const int sounds = rig.plays("playerFire.mp3");
    const int shots = app.levelScore.bulletsShot;
    rig.frames(3);
    rig.key("Space");
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots) << "within 400 ms: refused";
    EXPECT_FLOAT_EQ(crosshair->alpha, play::REFUSED_SHOT_ALPHA);
    EXPECT_EQ(rig.plays("playerFire.mp3"), sounds) << "the refusal plays nothing";
    rig.runMs(play::REFUSED_SHOT_DIM_MS + 40);
    EXPECT_FLOAT_EQ(crosshair->alpha, 1);
}

TEST_F(KeyDriving, TheKeysComeThroughThePlayersBindings) {
    app::Bindings& bindings = app.players.front().bindings;
    // Binding slot 0 replaces the key that was there, which is why Space and D go dead below. The
    // level is already running, so the new keys must be picked up without entering it again.
    ASSERT_TRUE(bindings.bindKey(app::Action::Fire, 0, engine::keyFromName("K")));
    ASSERT_TRUE(bindings.bindKey(app::Action::DriveRight, 0, engine::keyFromName("L")));
    const int shots = app.levelScore.bulletsShot;
    rig.key("Space");
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots) << "Space is no longer the fire key";
    rig.key("K");
    rig.frames(1);
    EXPECT_EQ(app.levelScore.bulletsShot, shots + 1);
    down("L");
    rig.frames(15);
    EXPECT_NEAR(velocity().x, 80, 1e-2);
    up("L");
    // Queued before the same frame as the release of L, so D is the one key held and rest damping
    // shows that it drives nothing.
    down("D");
    rig.frames(2);
    EXPECT_FLOAT_EQ(damping(), combat::PLAYER_REST_DAMPING) << "D drives no more";
}

}  // namespace
