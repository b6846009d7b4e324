/*
 * Steps a headless engine frame by frame and checks what each frame does and in which order.
 * Listeners, timers and tweens append to a local list or counter as they run, and the test
 * compares that record with the expected one after the steps. The clock, animations, end-of-frame
 * work, seeded random numbers, window events and headless drawing are each checked on a fresh
 * engine.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

class EngineFrame : public ::testing::Test {
  protected:
    // Declared before the engine, which is given its path: members are destroyed in reverse order,
    // so the folder outlives the engine.
    testing_support::TempDir docs;
    Engine engine{testing_support::headlessConfig(docs.str())};
};

// One frame runs input, timers, physics, contact events, tweens, enterFrame, in that order.
TEST_F(EngineFrame, RunsItsPhasesInTheFixedOrder) {
    std::vector<std::string> order;
    auto world = engine.newGroup(&engine.stage());
    auto wall = engine.newRect(world.get(), 100, 10);
    wall->x = 100;
    wall->y = 100;
    BodyDef wallDef;
    wallDef.type = BodyType::Static;
    ShapeDef box;
    box.width = 100;
    box.height = 10;
    wallDef.shapes.push_back(box);
    engine.physics().addBody(wall, wallDef);
    auto ball = engine.newCircle(world.get(), 3);
    ball->x = 100;
    // The ball's lower edge is at 92 + 3 = 95, and the wall's top edge at 100 - 10 / 2 = 95, so
    // the two touch from the start.
    ball->y = 92;
    BodyDef ballDef;
    ShapeDef circle;
    circle.kind = ShapeDef::Kind::Circle;
    circle.radius = 3;
    ballDef.shapes.push_back(circle);
    auto body = engine.physics().addBody(ball, ballDef);
    body->setLinearVelocity(0, 100);
    body->addCollisionListener([&](const CollisionEvent& e) {
        if (e.phase == CollisionPhase::Began) order.push_back("contact");
    });
    engine.physics().start();

    engine.input().addScreenTouchListener([&](const TouchEvent&) {
        order.push_back("touch");
        return true;
    });
    // A delay of 0 does not run the callback on the spot: it waits for the timer phase of the next
    // step, after the touch.
    engine.performWithDelay(0, [&] { order.push_back("timer"); });
    TweenTo to;
    to.alpha = 0.5f;
    // The 10 ms are shorter than one frame of about 33.3 ms, so the tween completes, and calls
    // back, within the single step.
    engine.tweenTo(wall, to, {10, 0, Easing::Linear, [&] { order.push_back("tween"); }});
    engine.addEnterFrame([&](const FrameEvent&) { order.push_back("enterFrame"); });
    engine.input().queueTouch(0, TouchPhase::Began, 10, 10);
    engine.step(false);  // the ball already touches the wall: its contact comes in this first frame
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "timer", "contact", "tween", "enterFrame"}));
}

// The clock counts milliseconds: 30 steps of 1000 / 30 make 1000. It moves by the same amount
// however long a step really takes.
TEST_F(EngineFrame, ClockAdvancesAFixedThirtiethOfASecond) {
    for (int i = 0; i < 30; ++i) engine.step(false);
    EXPECT_NEAR(engine.now(), 1000, 1e-6);
    EXPECT_EQ(engine.frame(), 30);
}

TEST_F(EngineFrame, AnimationsShowEveryFrameOnceBeforeTheFrameListenersLook) {
    auto anim = engine.newAnimation(&engine.stage(), {"explode1.png", "explode2.png", "explode3.png"});
    anim->play();
    std::vector<int> seen;
    engine.addEnterFrame([&](const FrameEvent&) { seen.push_back(anim->currentFrame()); });
    // Three images over four steps: the last one stays, so the fourth step sees 3 again instead of
    // going back to 1.
    for (int i = 0; i < 4; ++i) engine.step(false);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3})) << "frame 1 shows for a whole frame first";
    EXPECT_FLOAT_EQ(anim->width(), 64) << "frames are drawn at the frame image's own size";
}

TEST_F(EngineFrame, UnhandledBackKeyLeavesTheGameAndAHandledOneDoesNot) {
    // The listener returns true for every key, which marks the back key as handled and keeps the
    // engine from asking to quit.
    const ListenerId id = engine.input().addKeyListener([](const KeyEvent&) { return true; });
    engine.input().queueKey("back", KeyPhase::Up);
    engine.step(false);
    EXPECT_FALSE(engine.quitRequested());
    engine.input().removeKeyListener(id);
    engine.input().queueKey("back", KeyPhase::Up);
    engine.step(false);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(EngineFrame, ExitListenersRunOnceAtTheEndOfTheRun) {
    int exits = 0;
    engine.addExitListener([&] { ++exits; });
    engine.run(3);
    // The shutdown after a finished run must not call the exit listeners a second time.
    engine.shutdown();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(engine.frame(), 3);
}

TEST_F(EngineFrame, WorkForTheEndOfAFrameRunsThenOrAtOnceWhenItHasEnded) {
    std::vector<std::string> seen;
    engine.addEnterFrame([&](const FrameEvent& e) { seen.push_back("frame " + std::to_string(e.frame)); });
    // Registered before the work for frame 0 but run after it: the frame number decides, not the
    // order of the calls.
    engine.atEndOfFrame(1, [&] { seen.push_back("end of 1"); });
    engine.atEndOfFrame(0, [&] {
        seen.push_back("end of 0");
        // Frame 0 is already ending when this is asked for, so it runs inside the call, before the
        // work for frame 2 is even queued.
        engine.atEndOfFrame(0, [&] { seen.push_back("at once"); });
        engine.atEndOfFrame(2, [&] { seen.push_back("end of 2"); });
    });
    for (int i = 0; i < 4; ++i) engine.step(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame 0", "end of 0", "at once", "frame 1", "end of 1",
                                              "frame 2", "end of 2", "frame 3"}));
}

TEST_F(EngineFrame, RandomNumbersStayInRangeAndRepeatWithTheSeed) {
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) {
        const int r = engine.random(1, 6);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 6);
        a.push_back(r);
    }
    testing_support::TempDir other;
    // A second engine with the same headless settings starts its random sequence afresh. Both
    // lists begin with the first number drawn, so an extra draw on either side before its loop
    // would shift that list.
    Engine again(testing_support::headlessConfig(other.str()));
    std::vector<int> b;
    for (int i = 0; i < 50; ++i) b.push_back(again.random(1, 6));
    EXPECT_EQ(a, b);
}

TEST_F(EngineFrame, WindowEventsPauseTheSoundWhileMinimisedAndResizeTheScreen) {
    engine.input().queueWindow({WindowChange::Minimized, 0, 0});
    engine.step(false);
    EXPECT_TRUE(engine.audio().isPaused());
    // Regaining focus is not the same as being restored, so the sound has to stay paused after
    // this step.
    engine.input().queueWindow({WindowChange::FocusGained, 0, 0});
    engine.step(false);
    EXPECT_TRUE(engine.audio().isPaused()) << "only a restore ends the pause";
    engine.input().queueWindow({WindowChange::Restored, 0, 0});
    engine.step(false);
    EXPECT_FALSE(engine.audio().isPaused());

    const Letterbox before = engine.letterbox();
    // Two bars of 240 in a window 960 wide leave 480 for the content, which fills the full height
    // of 320.
    engine.input().queueWindow({WindowChange::Resized, 960, 320});
    engine.step(false);
    const Letterbox after = engine.letterbox();
    EXPECT_NEAR(after.left, 240, 0.5) << "a window twice as wide shows bars beside the content";
    EXPECT_NEAR(after.right, 240, 0.5);
    EXPECT_NEAR(after.top, 0, 0.5);
    EXPECT_NE(before.left, after.left);
}

}  // namespace

namespace {

// A headless run draws its frames only when asked to (a screenshot to take); the frames run the same.
TEST(HeadlessRun, DrawsNoFrameUnlessAskedToAndRunsTheSameFrames) {
    for (const bool draw : {false, true}) {
        testing_support::TempDir docs;
        auto config = testing_support::headlessConfig(docs.str());
        config.drawHeadlessFrames = draw;
        engine::Engine engine(config);
        auto box = engine.newRect(&engine.stage(), 40, 40);
        box->x = 100;
        box->y = 100;
        int frames = 0;
        engine.addEnterFrame([&](const engine::FrameEvent&) { ++frames; });
        engine.run(3);
        EXPECT_EQ(frames, 3) << draw;
        // Compares both ways: the asked-for run must have drawn something, and the other one
        // nothing at all.
        EXPECT_EQ(engine.renderer().lastDrawCount() > 0, draw) << draw;
    }
}

}  // namespace
