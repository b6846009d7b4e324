/*
 * Drives a TweenList against a simulated clock and checks the properties it writes to shared
 * display objects. Tests queue a tween at the current clock time, advance whole frames, then
 * inspect values, completion callbacks and the active count. Thirty frames make 1000 ms, so
 * durations translate directly into frame counts without real waiting.
 */
#include "engine/tweens.h"

#include <gtest/gtest.h>

#include "engine/clock.h"

namespace {

using namespace engine;

struct TweenRig {
    Clock clock;
    TweenList tweens;
    // Advances the clock before updating, so the first update after queuing a tween already sees
    // one frame of elapsed time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance();
            tweens.update(clock.now());
        }
    }
};

TEST(Tweens, LinearByDefaultAndCompletesOnceWithFinalValues) {
    TweenRig rig;
    auto obj = std::make_shared<RectShape>(10, 10);
    obj->x = 0;
    obj->alpha = 1;
    int completions = 0;
    TweenTo to;
    to.x = 300;
    to.alpha = 0;
    rig.tweens.to(rig.clock.now(), obj, to, {1000, 0, Easing::Linear, [&] { ++completions; }});
    rig.frames(15);  // half way
    EXPECT_NEAR(obj->x, 150, 0.01);
    EXPECT_NEAR(obj->alpha, 0.5, 0.001);
    rig.frames(15);
    EXPECT_FLOAT_EQ(obj->x, 300);
    EXPECT_FLOAT_EQ(obj->alpha, 0);
    EXPECT_EQ(completions, 1);
    rig.frames(10);
    EXPECT_EQ(completions, 1);
}

TEST(Tweens, DelayReadsStartValuesWhenTheTweenBegins) {
    TweenRig rig;
    auto obj = std::make_shared<Group>();
    TweenTo to;
    to.rotation = 90;
    rig.tweens.to(rig.clock.now(), obj, to, {300, 300, Easing::Linear, nullptr});
    obj->rotation = 60;  // changed during the delay
    rig.frames(9);       // 300 ms: the tween just begins
    // A start value captured at queuing would give 0 here, since progress is still zero; 60 proves
    // it was read after the delay.
    EXPECT_FLOAT_EQ(obj->rotation, 60);
    rig.frames(9);
    EXPECT_FLOAT_EQ(obj->rotation, 90);
}

TEST(Tweens, CancelBeforeCompletionKeepsValueAndSkipsCompletion) {
    TweenRig rig;
    auto obj = std::make_shared<Image>("x.png", 10, 10);
    bool completed = false;
    TweenTo to;
    to.xScale = 3;
    const TweenId id =
        rig.tweens.to(rig.clock.now(), obj, to, {300, 0, Easing::Linear, [&] { completed = true; }});
    // Three frames are 100 ms of 300, so the tween is cancelled about a third of the way through.
    rig.frames(3);
    const float partial = obj->xScale;
    EXPECT_TRUE(rig.tweens.cancel(id));
    rig.frames(20);
    EXPECT_FLOAT_EQ(obj->xScale, partial);
    EXPECT_FALSE(completed);
}

TEST(Tweens, MaskOffsetIsTweenable) {
    TweenRig rig;
    auto bar = std::make_shared<Image>("bar.png", 222, 33);
    bar->mask = MaskOpening{222, 33, -222, 0};
    TweenTo to;
    to.maskX = -10;
    rig.tweens.to(rig.clock.now(), bar, to, {1000, 0, Easing::Linear, nullptr});
    rig.frames(30);
    ASSERT_TRUE(bar->mask);
    EXPECT_FLOAT_EQ(bar->mask->x, -10);
}

TEST(Tweens, RemovedTargetEndsWithoutCompletion) {
    TweenRig rig;
    auto parent = std::make_shared<Group>();
    auto obj = std::make_shared<Circle>(5);
    parent->insert(obj);
    bool completed = false;
    TweenTo to;
    to.y = 100;
    rig.tweens.to(rig.clock.now(), obj, to, {200, 0, Easing::Linear, [&] { completed = true; }});
    rig.frames(2);
    // Removes the parent rather than the target, so the tween must also end when an ancestor goes.
    parent->removeSelf();
    rig.frames(10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rig.tweens.activeCount(), 0u);
}

TEST(Tweens, CompletionMayStartTheNextTween) {
    TweenRig rig;
    auto obj = std::make_shared<Group>();
    std::vector<std::string> steps;
    TweenTo first;
    first.x = 10;
    // The callback adds to the list from within its own update, so update() must tolerate
    // insertion. Ten frames, about 333 ms, cover both 100 ms tweens.
    rig.tweens.to(rig.clock.now(), obj, first,
                  {100, 0, Easing::Linear, [&] {
                       steps.push_back("first");
                       TweenTo second;
                       second.x = 20;
                       rig.tweens.to(rig.clock.now(), obj, second,
                                     {100, 0, Easing::Linear, [&] { steps.push_back("second"); }});
                   }});
    rig.frames(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(obj->x, 20);
}

}  // namespace
