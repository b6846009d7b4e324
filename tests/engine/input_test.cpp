/*
 * Sends touches, keys, pad input and window events through an Input and checks who hears them and
 * what state remains. Touches mostly go straight to dispatchTouch, which offers them to the
 * objects under the point from the top down and then to the screen listeners, until one returns
 * true or a focus claims the touch. Key, pad and window events are mostly queued first and
 * delivered in order by dispatchQueued. Held keys, buttons and axes are read back afterwards from
 * the Input itself.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace engine;

// The position is the centre of the rectangle, so a box of 50 x 50 at (100, 100) spans 75 to 125
// each way. A box inserted later lies above earlier ones in the same group.
std::shared_ptr<RectShape> box(Group& parent, float x, float y, float w, float h) {
    auto r = std::make_shared<RectShape>(w, h);
    r->x = x;
    r->y = y;
    parent.insert(r);
    return r;
}

// The root is declared before the input because the input is built from it, and members are
// initialised in order of declaration.
struct InputRig {
    std::shared_ptr<Group> root = std::make_shared<Group>();
    Input input{*root};
    std::vector<std::string> log;
    // The listener keeps a pointer to this rig for its log, so the rig must stay in place for as
    // long as the object can receive touches. The handles flag is what the listener returns: true
    // ends the touch's way down, false lets it go on.
    ListenerId listen(const DisplayPtr& obj, const std::string& name, bool handles) {
        return obj->addTouchListener([this, name, handles](const TouchEvent& e) {
            log.push_back(name + ":" + toString(e.phase));
            return handles;
        });
    }
    // Delivers at once, without the queue, so a test can look at the log right after the call.
    void touch(int id, TouchPhase phase, float x, float y) { input.dispatchTouch(id, phase, x, y, 0); }
};

TEST(Touch, TopObjectFirstThenFallThroughToScreenListeners) {
    InputRig rig;
    auto below = box(*rig.root, 100, 100, 50, 50);
    auto above = box(*rig.root, 110, 110, 50, 50);
    rig.listen(below, "below", false);
    rig.listen(above, "above", false);
    rig.input.addScreenTouchListener([&](const TouchEvent& e) {
        rig.log.push_back(std::string("screen:") + toString(e.phase));
        return false;
    });
    // The boxes span 75 to 125 and 85 to 135, so the point lies in both; the later one is asked
    // first. Since no listener handles the touch, it gets as far as the screen.
    rig.touch(0, TouchPhase::Began, 105, 105);  // inside both
    EXPECT_EQ(rig.log, (std::vector<std::string>{"above:began", "below:began", "screen:began"}));
}

TEST(Touch, HandledTouchStopsAtTheHandler) {
    InputRig rig;
    auto below = box(*rig.root, 100, 100, 50, 50);
    // Both boxes cover the same area and would handle the touch, so the log shows only which one
    // was asked first.
    auto above = box(*rig.root, 100, 100, 50, 50);
    rig.listen(below, "below", true);
    rig.listen(above, "above", true);
    rig.touch(0, TouchPhase::Began, 100, 100);
    EXPECT_EQ(rig.log, std::vector<std::string>{"above:began"});
}

TEST(Touch, FocusedTouchNeverReachesTheObjectBelowOrTheScreen) {
    InputRig rig;
    auto below = box(*rig.root, 100, 100, 200, 200);
    auto button = box(*rig.root, 100, 100, 20, 20);
    rig.listen(below, "below", false);
    bool screen = false;
    // Assigns and returns true in one expression: the screen listener notes the touch and handles
    // it.
    rig.input.addScreenTouchListener([&](const TouchEvent&) { return screen = true; });
    button->addTouchListener([&](const TouchEvent& e) {
        rig.log.push_back(std::string("button:") + toString(e.phase));
        // Focus is set per touch id, while the began event is being delivered; later events with
        // this id go to the button wherever they are.
        if (e.phase == TouchPhase::Began) rig.input.setFocus(button, e.id);
        return false;  // even unhandled, a focused touch stays with its owner
    });
    rig.touch(3, TouchPhase::Began, 100, 100);
    rig.log.clear();
    screen = false;  // the unhandled began itself fell through; what follows must not
    // The button spans 90 to 110, the box below 0 to 200, so by position alone this would go to
    // the box below.
    rig.touch(3, TouchPhase::Moved, 180, 180);  // off the button, over the object below
    rig.touch(3, TouchPhase::Ended, 180, 180);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"button:moved", "button:ended"}));
    EXPECT_FALSE(screen);
    // The ended event is still delivered to the owner, and only then is the focus gone.
    EXPECT_EQ(rig.input.focusOf(3), nullptr) << "focus ends with the touch";
}

TEST(Touch, SeveralTouchesKeepTheirOwnFocusAndStart) {
    InputRig rig;
    auto left = box(*rig.root, 50, 160, 100, 100);
    auto right = box(*rig.root, 400, 160, 100, 100);
    std::vector<std::pair<int, std::string>> got;
    for (auto& obj : {left, right}) {
        DisplayObject* o = obj.get();  // a raw pointer: the object owns its listener
        o->addTouchListener([&, o](const TouchEvent& e) {
            // Focus takes a shared pointer, which is made here from the raw one. Capturing a
            // shared pointer in the listener instead would make the object own itself, and it
            // would never be freed.
            if (e.phase == TouchPhase::Began) rig.input.setFocus(o->shared_from_this(), e.id);
            got.emplace_back(e.id, o == left.get() ? "left" : "right");
            return true;
        });
    }
    rig.touch(1, TouchPhase::Began, 50, 160);
    rig.touch(2, TouchPhase::Began, 400, 160);
    rig.touch(1, TouchPhase::Moved, 420, 170);  // finger 1 slides over the right object
    // Finger 2 lifts over the left object, which spans 0 to 100, yet the right one hears it,
    // because each id keeps its own focus.
    rig.touch(2, TouchPhase::Ended, 60, 160);
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{
                       {1, "left"}, {2, "right"}, {1, "left"}, {2, "right"}}));
}

TEST(Touch, EventCarriesStartOfItsTouch) {
    InputRig rig;
    TouchEvent last;
    rig.input.addScreenTouchListener([&](const TouchEvent& e) {
        last = e;
        return true;
    });
    rig.touch(5, TouchPhase::Began, 10, 20);
    // The start point is remembered per id from the began event; a move changes x and y but not
    // xStart and yStart.
    rig.touch(5, TouchPhase::Moved, 30, 40);
    EXPECT_EQ(last.id, 5);
    EXPECT_FLOAT_EQ(last.xStart, 10);
    EXPECT_FLOAT_EQ(last.yStart, 20);
    EXPECT_FLOAT_EQ(last.x, 30);
}

TEST(Touch, InvisibleObjectsGetTouchesOnlyWhenHitTestable) {
    InputRig rig;
    auto ghost = box(*rig.root, 100, 100, 40, 40);
    // An invisible object is left out of hit testing by default; isHitTestable overrides that
    // without making it visible.
    ghost->isVisible = false;
    rig.listen(ghost, "ghost", true);
    rig.touch(0, TouchPhase::Began, 100, 100);
    EXPECT_TRUE(rig.log.empty());
    ghost->isHitTestable = true;
    rig.touch(0, TouchPhase::Began, 100, 100);
    EXPECT_EQ(rig.log, std::vector<std::string>{"ghost:began"});
}

TEST(Touch, HitTestFollowsRotationAndGroupOffset) {
    InputRig rig;
    auto group = std::make_shared<Group>();
    group->x = 200;
    group->y = 100;
    rig.root->insert(group);
    auto bar = box(*group, 0, 0, 100, 10);  // centred on the group's origin
    bar->rotation = 90;                     // now 10 wide, 100 tall
    rig.listen(bar, "bar", true);
    // Unrotated, the bar would span x 150 to 250 and y 95 to 105, which contains (240, 100).
    // Turned by 90 degrees it spans x 195 to 205 and y 50 to 150, so this misses and (202, 140)
    // hits.
    rig.touch(0, TouchPhase::Began, 240, 100);  // would hit unrotated
    EXPECT_TRUE(rig.log.empty());
    rig.touch(0, TouchPhase::Began, 202, 140);
    EXPECT_EQ(rig.log, std::vector<std::string>{"bar:began"});
}

TEST(Touch, ListenerRemovingItsObjectDuringDispatchIsSafe) {
    InputRig rig;
    auto below = box(*rig.root, 100, 100, 50, 50);
    auto above = box(*rig.root, 100, 100, 50, 50);
    rig.listen(below, "below", false);
    above->addTouchListener([&](const TouchEvent&) {
        // Both objects leave the tree while the touch is on its way. The local shared pointers
        // keep them alive, so the lower one is skipped because it was removed, not because it was
        // destroyed.
        above->removeSelf();
        below->removeSelf();
        // Returning false lets the touch go on, so the lower box would be next in line if it were
        // still there.
        return false;
    });
    rig.touch(0, TouchPhase::Began, 100, 100);
    EXPECT_TRUE(rig.log.empty()) << "an object removed during dispatch gets no touch";
    EXPECT_EQ(rig.root->numChildren(), 0u);
}

// A touch walks the children each group had when the touch reached it: children a listener inserts
// meanwhile into a group being walked (enough to make its list grow) or above it wait for the next
// touch, and the objects below still get this one, in order.
TEST(Touch, ChildrenInsertedDuringDispatchWaitForTheNextTouch) {
    InputRig rig;
    auto inner = std::make_shared<Group>();
    rig.root->insert(inner);
    auto bottom = box(*inner, 100, 100, 50, 50);
    auto middle = box(*inner, 100, 100, 50, 50);
    auto top = box(*inner, 100, 100, 50, 50);
    rig.listen(bottom, "bottom", false);
    rig.listen(middle, "middle", false);
    bool inserted = false;
    top->addTouchListener([&](const TouchEvent& e) {
        rig.log.push_back(std::string("top:") + toString(e.phase));
        if (inserted) return false;
        inserted = true;
        // These go into the group whose children are being walked at this moment, above the boxes
        // that have yet to be asked.
        for (int i = 0; i < 50; ++i) rig.listen(box(*inner, 100, 100, 50, 50), "new", false);
        // This one goes into the root, above the whole inner group, and handles what it gets. That
        // is why the second touch is logged once and none of the 50 new boxes below hears it.
        rig.listen(box(*rig.root, 100, 100, 50, 50), "new top", true);
        return false;
    });
    rig.touch(0, TouchPhase::Began, 100, 100);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"top:began", "middle:began", "bottom:began"}));
    rig.log.clear();
    rig.touch(1, TouchPhase::Began, 100, 100);
    EXPECT_EQ(rig.log, std::vector<std::string>{"new top:began"});
}

TEST(Touch, APointThatIsNotANumberNeverReachesAListener) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float INF = std::numeric_limits<float>::infinity();
    InputRig rig;
    auto button = box(*rig.root, 100, 100, 50, 50);
    std::vector<std::string> seen;
    button->addTouchListener([&](const TouchEvent& e) {
        seen.push_back(std::string(toString(e.phase)) + " " + std::to_string(int(e.x)) + "," +
                       std::to_string(int(e.y)));
        return true;
    });

    // Standard error is captured because the number of messages is checked as well as the events.
    testing::internal::CaptureStderr();
    rig.touch(1, TouchPhase::Began, NaN, 100);  // nothing in progress: dropped
    rig.touch(2, TouchPhase::Began, 110, 110);
    // One bad coordinate is enough to spoil the point. The cancel carries the last good position,
    // so the listener does not see the 120 either.
    rig.touch(2, TouchPhase::Moved, 120, INF);  // ends touch 2 where it began, as a cancel
    rig.touch(2, TouchPhase::Ended, NaN, NaN);  // touch 2 is over: dropped
    const std::string out = testing::internal::GetCapturedStderr();

    EXPECT_EQ(seen, (std::vector<std::string>{"began 110,110", "cancelled 110,110"}));
    EXPECT_FALSE(rig.input.isTouchDown(2));
    // Three events have a bad point, yet just one line is written, so a stream of them cannot
    // flood the output.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST(Keys, ListenersReportHandledAndUnhandledBackIsCounted) {
    std::shared_ptr<Group> root = std::make_shared<Group>();
    Input input(*root);
    // No listener is registered yet, so this release has nobody to handle it and is counted.
    input.queueKey("back", KeyPhase::Up);
    input.dispatchQueued(0);
    EXPECT_EQ(input.unhandledBackCount(), 1);
    std::vector<std::string> seen;
    const ListenerId id = input.addKeyListener([&](const KeyEvent& e) {
        seen.push_back(e.keyName + (e.phase == KeyPhase::Up ? " up" : " down"));
        return true;
    });
    input.queueKey("back", KeyPhase::Down);
    input.queueKey("back", KeyPhase::Up);
    input.queueKey("menu", KeyPhase::Up);
    input.dispatchQueued(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"back down", "back up", "menu up"}));
    // The count is still the 1 from before: the listener handled the second release.
    EXPECT_EQ(input.unhandledBackCount(), 1);
    input.removeKeyListener(id);
    // With the listener removed, the direct dispatch reports that nobody handled the key.
    EXPECT_FALSE(input.dispatchKey("back", KeyPhase::Up));
}

TEST(Keys, KeysAndPadButtonsGiveTheTwoHardwareActions) {
    struct Case {
        const char* name;
        bool fromPad;
        KeyAction action;
    };
    // The same name can mean different things by source: "b" on a pad is Back while the key "B" is
    // nothing, and "Escape" counts only as a key. So the name alone is not enough to find the
    // action.
    for (const Case& c : {Case{"back", false, KeyAction::Back}, Case{"Backspace", false, KeyAction::Back},
                          Case{"Escape", false, KeyAction::Back}, Case{"AC Back", false, KeyAction::Back},
                          Case{"menu", false, KeyAction::Menu}, Case{"F1", false, KeyAction::Menu},
                          Case{"Menu", false, KeyAction::Menu}, Case{"P", false, KeyAction::None},
                          Case{"B", false, KeyAction::None}, Case{"b", true, KeyAction::Back},
                          Case{"back", true, KeyAction::Back}, Case{"start", true, KeyAction::Menu},
                          Case{"a", true, KeyAction::None}, Case{"Escape", true, KeyAction::None}}) {
        EXPECT_EQ(KeyEvent({c.name, KeyPhase::Up, c.fromPad}).action(), c.action)
            << c.name << " " << c.fromPad;
    }
}

TEST(Keys, HeldKeysButtonsAndAxesFollowTheQueuedEventsUntilFocusIsLost) {
    std::shared_ptr<Group> root = std::make_shared<Group>();
    Input input(*root);
    std::vector<std::string> seen;
    input.addKeyListener([&](const KeyEvent& e) {
        seen.push_back(e.keyName + (e.fromPad ? " pad" : " key"));
        return true;
    });
    input.queueKey("W", KeyPhase::Down);
    input.queuePadButton("a", KeyPhase::Down);
    input.queuePadAxis("leftx", -0.25f);
    // Pressed and released within one batch: both events reach the listener, but the key is up
    // again once the batch is done.
    input.queueKey("D", KeyPhase::Down);
    input.queueKey("D", KeyPhase::Up);
    input.queuePointer(30, 40);
    input.dispatchQueued(0);
    // Axis and pointer events change the state but do not go to key listeners, so four entries are
    // expected.
    EXPECT_EQ(seen, (std::vector<std::string>{"W key", "a pad", "D key", "D key"}));
    EXPECT_TRUE(input.isKeyDown("W"));
    EXPECT_FALSE(input.isKeyDown("D"));
    EXPECT_FALSE(input.isKeyDown("a")) << "pad buttons are held apart from keys";
    EXPECT_TRUE(input.isPadButtonDown("a"));
    EXPECT_FLOAT_EQ(input.padAxis("leftx"), -0.25f);
    // An axis that has reported nothing reads as 0, the same as one at rest.
    EXPECT_FLOAT_EQ(input.padAxis("rightx"), 0);
    EXPECT_FLOAT_EQ(input.pointer().x, 30);

    std::vector<std::string> windows;
    input.addWindowListener([&](const WindowEvent& e) { windows.push_back(toString(e.change)); });
    // Losing focus clears the keys, buttons and axes that were held, since their releases may
    // never arrive here. Otherwise W would seem held down for good.
    input.queueWindow({WindowChange::FocusLost, 0, 0});
    input.dispatchQueued(0);
    EXPECT_EQ(windows, (std::vector<std::string>{"focus-lost"}));
    EXPECT_FALSE(input.isKeyDown("W")) << "its key-up goes to another window";
    EXPECT_FALSE(input.isPadButtonDown("a"));
    EXPECT_FLOAT_EQ(input.padAxis("leftx"), 0);
}

// An unplugged pad lets go of what it held, and only that: the other pad and the keys keep theirs.
TEST(Keys, AnUnpluggedPadLetsGoOfItsOwnButtonsAndAxesOnly) {
    std::shared_ptr<Group> root = std::make_shared<Group>();
    Input input(*root);
    std::vector<std::string> seen;
    input.addKeyListener([&](const KeyEvent& e) {
        seen.push_back(e.keyName + " " + std::to_string(e.pad));
        return true;
    });
    std::vector<std::string> devices;
    input.addPadDeviceListener([&](const PadDeviceEvent& e) {
        devices.push_back(std::to_string(e.pad) + (e.added ? " added" : " removed"));
    });
    input.queuePadDevice(1, true);
    input.queueKey("W", KeyPhase::Down);
    input.queuePadButton("a", KeyPhase::Down, 0);
    input.queuePadButton("a", KeyPhase::Down, 1);
    input.queuePadButton("x", KeyPhase::Down, 1);
    input.queuePadAxis("leftx", 0.5f, 0);
    input.queuePadAxis("leftx", -0.75f, 1);
    // Queued behind the presses and delivered in the same batch, so pad 1 is heard pressing its
    // buttons before it goes.
    input.queuePadDevice(1, false);
    input.dispatchQueued(0);
    // The unplugging adds no entries: the buttons are let go in the state, without a key event for
    // each. A keyboard key reports pad 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"W 0", "a 0", "a 1", "x 1"}));
    EXPECT_EQ(devices, (std::vector<std::string>{"1 added", "1 removed"}));
    EXPECT_TRUE(input.isKeyDown("W"));
    EXPECT_TRUE(input.isPadButtonDown(0, PadButton::A));
    EXPECT_FALSE(input.isPadButtonDown(1, PadButton::A));
    EXPECT_TRUE(input.isPadButtonDown("a")) << "pad 0 still holds it";
    // Only pad 1 held x, so nothing is left holding it, whereas a is still held on pad 0.
    EXPECT_FALSE(input.isPadButtonDown("x"));
    EXPECT_FLOAT_EQ(input.padAxis(0, "leftx"), 0.5f);
    EXPECT_FLOAT_EQ(input.padAxis(1, "leftx"), 0);
}

TEST(Keys, UnhandledBackActionsCountWhateverKeyGaveThem) {
    std::shared_ptr<Group> root = std::make_shared<Group>();
    Input input(*root);
    // Without a key listener nothing is handled, but only Escape and Backspace of these mean Back;
    // P and F1 leave the count alone.
    for (const char* key : {"Escape", "Backspace", "P", "F1"}) input.queueKey(key, KeyPhase::Up);
    input.queuePadButton("b", KeyPhase::Up);
    input.queuePadButton("a", KeyPhase::Up);
    // A press of a Back key does not count, so this one does not raise the total of 2 keys and 1
    // pad button.
    input.queueKey("Escape", KeyPhase::Down);
    input.dispatchQueued(0);
    EXPECT_EQ(input.unhandledBackCount(), 3) << "Escape, Backspace and pad b, on release only";
}

}  // namespace
