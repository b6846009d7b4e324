// The player's touch controls: taps aim and fire (400 ms apart at least), drags become the joystick.

#include "combat/tank_touch.h"

#include <gtest/gtest.h>

#include "combat_arena.h"

namespace {

using combat_testing::CombatArena;
using engine::TouchPhase;

struct TouchArena : CombatArena {
    std::shared_ptr<combat::PlayerTank> tank = player(240, 160);
    combat::Joystick& joystick() { return *tank->joystick; }
    void touch(int id, TouchPhase phase, float x, float y) {
        rig.engine().input().queueTouch(id, phase, x, y);
    }
    int shots() const { return app.levelScore.bulletsShot; }
    float marker() const { return tank->touchFeedback->alpha; }
};

TEST(PlayerTouch, BeginsWithTheJoystickStoppedAndHidden) {
    TouchArena a;
    EXPECT_FALSE(a.joystick().enabled);
    EXPECT_FLOAT_EQ(a.joystick().alpha, 0);
    EXPECT_FLOAT_EQ(a.marker(), 0);
    EXPECT_EQ(a.tank->name, "tank");
    EXPECT_FALSE(a.tank->tankNum);
    EXPECT_FLOAT_EQ(a.body(*a.tank)->linearDamping(), 5);
    EXPECT_FLOAT_EQ(a.body(*a.tank)->angularDamping(), 5);
}

TEST(PlayerTouch, FirstTapFiresAndASecondTap300msLaterOnlyTurnsTheTurret) {
    TouchArena a;
    a.frames(1);  // the clock is near 0: the first tap fires all the same
    a.rig.tap(240, 60);
    EXPECT_EQ(a.shots(), 1);
    EXPECT_NEAR(a.tank->turret->rotation, 0, 1e-4);
    EXPECT_EQ(a.sounds("playerFire.mp3"), 1);

    a.frames(8);  // second tap 9 frames (300 ms) after the first
    a.rig.tap(340, 160);
    EXPECT_NEAR(a.tank->turret->rotation, 90, 1e-4);
    EXPECT_EQ(a.shots(), 1);
    EXPECT_EQ(a.sounds("playerFire.mp3"), 1);

    a.frames(3);  // 400 ms after the first shot
    a.rig.tap(240, 260);
    EXPECT_NEAR(a.tank->turret->rotation, 180, 1e-4);
    EXPECT_EQ(a.shots(), 2);
}

// The clock reads frame × 1000/30 ms, so 12 frames after a shot come out as 399.99999999999994 ms
// on some frames (27, 30, 51, …): the limit must still count them as the full 400 ms, and 11 frames
// never. Each arena taps at 11 and 12 frames after every shot, from its own first frame on, so the
// twelve arenas together fire shots on every frame from 1 to 132.
TEST(PlayerTouch, FireLimitIsMetExactly12FramesAfterAShotWhateverFrameItFellOn) {
    for (long firstShot = 1; firstShot <= 12; ++firstShot) {
        TouchArena a;
        a.frames(static_cast<int>(firstShot - a.rig.engine().frame() - 1));
        a.rig.tap(240, 60);  // its touches are taken in the frame stepped now
        ASSERT_EQ(a.shots(), 1);
        for (long shotFrame = firstShot; shotFrame <= 132; shotFrame += 12) {
            SCOPED_TRACE("shot on frame " + std::to_string(shotFrame));
            ASSERT_EQ(a.rig.engine().frame(), shotFrame);
            const int shots = a.shots();
            a.frames(10);
            a.rig.tap(340, 160);  // 11 frames, 366.7 ms: only turns the turret
            EXPECT_EQ(a.shots(), shots);
            a.rig.tap(240, 260);  // 12 frames
            EXPECT_EQ(a.shots(), shots + 1);
        }
    }
}

TEST(PlayerTouch, TurretAimIsRelativeToTheHullAndTheCamera) {
    TouchArena a;
    a.tank->rotation = 90;
    a.app.game.x = -100;  // the world is scrolled: screen (240, 60) is arena (340, 60)
    a.app.engine.physics().pause();
    a.rig.tap(240, 60);
    // From (240, 160) toward (340, 60) is 45 degrees; the hull already faces 90.
    EXPECT_NEAR(a.tank->turret->rotation, -45, 1e-3);
}

TEST(PlayerTouch, TouchHeldStillOrMovedOnlyEarlyIsATapAtItsEnd) {
    {
        TouchArena a;
        a.touch(1, TouchPhase::Began, 240, 60);
        a.frames(60);  // two seconds, never moving
        EXPECT_FLOAT_EQ(a.marker(), 1);
        a.touch(1, TouchPhase::Ended, 240, 60);
        a.frames(1);
        EXPECT_EQ(a.shots(), 1);
        EXPECT_FALSE(a.joystick().enabled);
    }
    {
        TouchArena a;
        a.touch(1, TouchPhase::Began, 100, 100);
        a.frames(1);
        a.touch(1, TouchPhase::Moved, 340, 160);  // 33 ms after it began
        a.frames(1);
        EXPECT_FLOAT_EQ(a.tank->touchFeedback->x, 340);  // the marker follows
        EXPECT_FLOAT_EQ(a.marker(), 1);
        a.frames(5);
        a.touch(1, TouchPhase::Ended, 340, 160);
        a.frames(1);
        EXPECT_EQ(a.shots(), 1);
        EXPECT_NEAR(a.tank->turret->rotation, 90, 1e-4);
        a.frames(13);  // the marker fades out over 500 ms after the tap
        EXPECT_GT(a.marker(), 0);
        a.frames(3);
        EXPECT_FLOAT_EQ(a.marker(), 0);
    }
}

TEST(PlayerTouch, MoveAfter100msStartsADragUnderTheFingerAndNeverFires) {
    TouchArena a;
    a.touch(1, TouchPhase::Began, 200, 200);
    a.frames(2);
    a.touch(1, TouchPhase::Moved, 200, 200);  // 67 ms after it began: still a tap
    a.frames(1);
    EXPECT_FALSE(a.joystick().enabled);
    EXPECT_FLOAT_EQ(a.marker(), 1);
    a.frames(1);
    a.touch(1, TouchPhase::Moved, 200, 200);  // 133 ms
    a.frames(1);
    ASSERT_TRUE(a.joystick().enabled);
    EXPECT_FLOAT_EQ(a.marker(), 0);
    EXPECT_FLOAT_EQ(a.joystick().x, 200);
    EXPECT_FLOAT_EQ(a.joystick().y, 200);
    EXPECT_FALSE(a.joystick().joyVector);  // centred under the finger: nothing moves yet

    a.touch(1, TouchPhase::Moved, 200 + 32, 200);  // full deflection to the right
    a.frames(15);
    EXPECT_GT(a.tank->x, 240 + 10);
    EXPECT_NEAR(a.tank->rotation, 90, 1e-4);

    a.touch(1, TouchPhase::Ended, 232, 200);
    a.frames(1);
    EXPECT_FALSE(a.joystick().enabled);
    EXPECT_EQ(a.shots(), 0);
    EXPECT_FLOAT_EQ(a.body(*a.tank)->linearDamping(), 5);
}

// "More than 100 ms after the touch began": a move exactly 3 frames (100 ms) later stays a tap on
// every frame, even where the clock's rounding makes the difference a hair over 100; a move of the
// same touch a frame later starts the drag. Each arena begins a touch every 5 frames from its own
// first frame (the last one ends as the next begins), so the five arenas together begin touches on
// every frame from 1 to 130.
TEST(PlayerTouch, MoveExactly100msAfterTheTouchBeganNeverStartsADrag) {
    for (long firstTouch = 1; firstTouch <= 5; ++firstTouch) {
        TouchArena a;
        a.frames(static_cast<int>(firstTouch - a.rig.engine().frame() - 1));
        int finger = 1;
        for (long beganFrame = firstTouch; beganFrame <= 130; beganFrame += 5) {
            SCOPED_TRACE("touch began on frame " + std::to_string(beganFrame));
            if (beganFrame > firstTouch) a.touch(3 - finger, TouchPhase::Ended, 200, 200);
            a.touch(finger, TouchPhase::Began, 200, 200);
            a.frames(3);
            ASSERT_EQ(a.rig.engine().frame(), beganFrame + 2);
            a.touch(finger, TouchPhase::Moved, 200, 200);  // taken 3 frames after it began
            a.frames(1);
            EXPECT_FALSE(a.joystick().enabled);
            a.touch(finger, TouchPhase::Moved, 200, 200);  // 4 frames after
            a.frames(1);
            EXPECT_TRUE(a.joystick().enabled);
            finger = 3 - finger;
        }
    }
}

TEST(PlayerTouch, DragNearTheEdgeIsClampedInside) {
    struct Case {
        float x, y, cx, cy;
    } cases[] = {{5, 160, 50.5f, 160}, {478, 318, 429.5f, 269.5f}, {240, 2, 240, 50.5f}};
    for (const auto& c : cases) {
        TouchArena a;
        a.touch(1, TouchPhase::Began, c.x, c.y);
        a.frames(4);
        a.touch(1, TouchPhase::Moved, c.x, c.y);
        a.frames(1);
        ASSERT_TRUE(a.joystick().enabled);
        EXPECT_FLOAT_EQ(a.joystick().x, c.cx);
        EXPECT_FLOAT_EQ(a.joystick().y, c.cy);
    }
    // Starting 5 px from the left edge, the very first movement already deflects toward the edge.
    TouchArena a;
    a.touch(1, TouchPhase::Began, 5, 160);
    a.frames(4);
    a.touch(1, TouchPhase::Moved, 5, 160);
    a.touch(1, TouchPhase::Moved, 4, 160);
    a.frames(1);
    ASSERT_TRUE(a.joystick().joyAngle);
    EXPECT_NEAR(*a.joystick().joyAngle, 270, 1e-3);
    EXPECT_NEAR(*a.joystick().joyVector, 1, 1e-6);
}

TEST(PlayerTouch, SecondFingerWhileDrivingAlwaysTaps) {
    TouchArena a;
    a.touch(1, TouchPhase::Began, 100, 250);
    a.frames(4);
    a.touch(1, TouchPhase::Moved, 100, 250);
    a.frames(1);
    ASSERT_TRUE(a.joystick().enabled);

    a.touch(2, TouchPhase::Began, 400, 100);
    for (int i = 0; i < 20; ++i) {  // a long slide of finger 2
        a.touch(2, TouchPhase::Moved, 400 - i, 100);
        a.frames(1);
    }
    EXPECT_FLOAT_EQ(a.tank->touchFeedback->x, 381);
    a.touch(2, TouchPhase::Ended, 340, 160);
    a.frames(1);
    EXPECT_EQ(a.shots(), 1);
    EXPECT_NEAR(a.tank->turret->rotation, 90, 1e-4);
    EXPECT_TRUE(a.joystick().enabled);  // finger 1 still drives

    a.touch(1, TouchPhase::Ended, 100, 250);
    a.frames(1);
    EXPECT_FALSE(a.joystick().enabled);
    EXPECT_EQ(a.shots(), 1);
}

TEST(PlayerTouch, WhilePausedTouchesAreTakenAndIgnored) {
    TouchArena a;
    a.app.game.paused = true;
    a.rig.tap(240, 60);
    a.touch(1, TouchPhase::Began, 200, 200);
    a.frames(5);
    a.touch(1, TouchPhase::Moved, 210, 200);
    a.frames(1);
    EXPECT_EQ(a.shots(), 0);
    EXPECT_FLOAT_EQ(a.marker(), 0);
    EXPECT_FALSE(a.joystick().enabled);
    EXPECT_NEAR(a.tank->turret->rotation, 0, 1e-6);
}

TEST(PlayerTouch, ATouchTakenByAButtonNeverReachesTheTank) {
    TouchArena a;
    auto button = a.rig.engine().newRect(&a.rig.engine().screen(), 40, 40);
    button->x = 460;
    button->y = 20;
    button->addTouchListener([](const engine::TouchEvent&) { return true; });
    a.rig.tap(460, 20);
    EXPECT_EQ(a.shots(), 0);
    EXPECT_FLOAT_EQ(a.marker(), 0);
}

}  // namespace
