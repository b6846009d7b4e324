#pragma once
// Touch, key, game-pad and window input: hit-tested touch dispatch from the top object down,
// fall-through to the screen-wide listeners, focus per touch id; keys by SDL's key names with the two
// hardware keys "back" and "menu" as actions; pad buttons and axes by SDL's names; window events.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/display_object.h"
#include "engine/keys.h"
#include "engine/listener_list.h"
#include "engine/touch_table.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One touch event, in content coordinates (480 × 320).
struct TouchEvent {
    int id = 0;  ///< touch id; the mouse is touch 0
    TouchPhase phase = TouchPhase::Began;
    float x = 0;
    float y = 0;
    float xStart = 0;  ///< where this touch began
    float yStart = 0;
    double timeMs = 0;                ///< clock reading when dispatched
    DisplayObject* target = nullptr;  ///< the object whose listener is called; null for screen-wide
    bool fromMouse = false;           ///< the mouse's left button (touch 0), not a finger
};

enum class KeyPhase { Down, Up };

/// The two hardware keys of the touch game, and every other key.
enum class KeyAction { None, Back, Menu };

/// A key or a game-pad button.
struct KeyEvent {
    /// SDL's key name ("W", "Left", "Space", "Escape", "F1"), "back" or "menu" for the hardware keys
    /// themselves, or SDL's pad button name ("a", "b", "start", "dpup") when `fromPad`.
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
    bool fromPad = false;
    /// The key as a typed value (the empty key for a pad's button), or the pad's button (None for a
    /// key); the input fills both from the name.
    Key key{};
    PadButton button = PadButton::None;
    /// Which pad: its slot, from 0 (the first pad plugged in; a script's pad N).
    int pad = 0;
    /// Back: "back", Backspace, AC Back, Escape, pad b and back. Menu: "menu", F1, Menu, Application,
    /// pad start.
    KeyAction action() const;
};

/// A game-pad axis moved: SDL's axis name ("leftx", "righty", "triggerright"), value −1…1 (the
/// triggers 0…1), y down.
struct PadAxisEvent {
    std::string axis;
    float value = 0;
    int pad = 0;  ///< the pad's slot, from 0 (a script's pad N)
};

/// A game pad was plugged in or unplugged: `pad` is its slot, from 0 (a pad plugged in takes the
/// lowest free slot, so a pad plugged back in gets its old one).
struct PadDeviceEvent {
    int pad = 0;
    bool added = true;
};

enum class WindowChange { FocusLost, FocusGained, Minimized, Restored, Resized };

/// The window lost or gained focus, was minimised or restored, or took a new size (pixels).
struct WindowEvent {
    WindowChange change = WindowChange::FocusLost;
    int width = 0;
    int height = 0;
};

const char* toString(TouchPhase phase);
const char* toString(WindowChange change);

/// SDL's own spelling of a key name given in any case ("w" gives "W", "return" "Return"); "back" and
/// "menu" as they are; empty when SDL knows no such key.
std::string knownKeyName(const std::string& name);
/// Whether SDL names a game-pad button so ("a", "dpup", "start").
bool isPadButtonName(const std::string& name);
/// SDL's name of a game-pad axis ("leftx", "righty", "righttrigger", also given as "triggerright");
/// empty when there is no such axis.
std::string knownPadAxisName(const std::string& name);

class Input {
  public:
    /// `root` is the top of the display tree that touches are tested against.
    explicit Input(Group& root) : root_(root) {}

    /// Screen-wide touch listeners get every touch that no object handled (focused touches excepted).
    ListenerId addScreenTouchListener(TouchListener listener) {
        return screenListeners_.add(std::move(listener));
    }
    void removeScreenTouchListener(ListenerId id) { screenListeners_.remove(id); }
    std::size_t screenTouchListenerCount() const { return screenListeners_.size(); }

    /// Key listeners return true when they handled the key.
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> listener) {
        return keyListeners_.add(std::move(listener));
    }
    void removeKeyListener(ListenerId id) { keyListeners_.remove(id); }
    /// While set, every key and pad button goes to `capture` first, before any listener (a screen
    /// waiting for the key to bind); what it returns false for goes on to the listeners. It may
    /// clear itself; empty gives every key back to the listeners.
    void setKeyCapture(std::function<bool(const KeyEvent&)> capture) { capture_ = std::move(capture); }
    bool isCapturingKeys() const { return static_cast<bool>(capture_); }
    std::size_t keyListenerCount() const { return keyListeners_.size(); }

    /// Pad axis listeners get every axis change; window listeners every window event. Both only watch.
    ListenerId addPadAxisListener(std::function<void(const PadAxisEvent&)> listener) {
        return padAxisListeners_.add(std::move(listener));
    }
    void removePadAxisListener(ListenerId id) { padAxisListeners_.remove(id); }
    /// Pad device listeners get every pad plugged in or unplugged; they only watch.
    ListenerId addPadDeviceListener(std::function<void(const PadDeviceEvent&)> listener) {
        return padDeviceListeners_.add(std::move(listener));
    }
    void removePadDeviceListener(ListenerId id) { padDeviceListeners_.remove(id); }
    ListenerId addWindowListener(std::function<void(const WindowEvent&)> listener) {
        return windowListeners_.add(std::move(listener));
    }
    void removeWindowListener(ListenerId id) { windowListeners_.remove(id); }

    /// Sends every later event of touch `id` to `object` only, until it ends; null releases focus.
    void setFocus(const DisplayPtr& object, int id);
    DisplayPtr focusOf(int id) const;

    /// Dispatches a touch now. Returns true when some listener handled it. A point that is not finite
    /// (a broken driver, a bad script) never reaches a listener: it cancels the touch in progress at
    /// its start point, or is dropped when none is; the first one prints a console line.
    bool dispatchTouch(int id, TouchPhase phase, float x, float y, double nowMs, bool fromMouse = false);
    /// Dispatches a key (or pad button) now. Returns true when a listener handled it.
    bool dispatchKey(const std::string& keyName, KeyPhase phase, bool fromPad = false, int pad = 0);

    /// An event waiting for the next frame's input phase.
    struct Queued {
        enum Kind { Touch, Mouse, Key, PadButton, PadAxis, PadAdded, PadRemoved, Pointer, Window } kind;
        int id;
        TouchPhase phase;
        float x, y;
        std::string name;
        KeyPhase keyPhase;
        WindowEvent window;
        /// Queued by the game itself (the title screen's demonstration), not by a person or a script.
        bool synthetic = false;
    };

    /// Events queued for the next frame's input phase (scripted runs, platform events).
    void queueTouch(int id, TouchPhase phase, float x, float y) {
        push({Queued::Touch, id, phase, x, y, {}, {}, {}});
    }
    /// The mouse's left button went down, moved held or came up: touch 0, marked as the mouse's.
    void queueMouse(TouchPhase phase, float x, float y) { push({Queued::Mouse, 0, phase, x, y, {}, {}, {}}); }
    void queueKey(std::string keyName, KeyPhase phase) {
        push({Queued::Key, 0, {}, 0, 0, std::move(keyName), phase, {}});
    }
    /// A pad's button or axis; `pad` is the controller's slot, from 0 (its `id` in the queue).
    void queuePadButton(std::string button, KeyPhase phase, int pad = 0) {
        push({Queued::PadButton, pad, {}, 0, 0, std::move(button), phase, {}});
    }
    void queuePadAxis(std::string axis, float value, int pad = 0) {
        push({Queued::PadAxis, pad, {}, value, 0, std::move(axis), {}, {}});
    }
    /// Pad slot `pad` was plugged in (`added`) or unplugged; an unplugged pad's held buttons and axes
    /// are let go, so a tank does not drive on by itself.
    void queuePadDevice(int pad, bool added) {
        push({added ? Queued::PadAdded : Queued::PadRemoved, pad, {}, 0, 0, {}, {}, {}});
    }
    /// The mouse pointer moved with no button held (content coordinates).
    void queuePointer(float x, float y) { push({Queued::Pointer, 0, {}, x, y, {}, {}, {}}); }
    void queueWindow(WindowEvent event) { push({Queued::Window, 0, {}, 0, 0, {}, {}, event}); }
    /// While on, every event queued is marked `synthetic`: the game's own input, not a person's.
    void setQueueingSynthetic(bool on) { queueingSynthetic_ = on; }
    /// Called with every queued event just before it is dispatched, whatever device it came from
    /// (recording a run); empty for none.
    void setQueuedObserver(std::function<void(const Queued&)> observer) { observer_ = std::move(observer); }
    /// Called with every queued event after the observer; an event it returns true for is dropped,
    /// reaching no listener (a key that only wakes the title screen). Empty: every event goes on.
    void setQueuedGate(std::function<bool(const Queued&)> gate) { gate_ = std::move(gate); }
    /// Forgets touch `id` without telling anyone: its focus and start (its owner has gone).
    void forgetTouch(int id) {
        focus_.erase(id);
        starts_.erase(id);
    }
    /// Dispatches the queued events in order. Unhandled back-key releases are counted in
    /// unhandledBackCount() (the platform's own action for back is leaving the app).
    void dispatchQueued(double nowMs);
    int unhandledBackCount() const { return unhandledBack_; }

    /// Touches currently down, by id.
    bool isTouchDown(int id) const { return starts_.contains(id); }
    /// Keys held now, by the names of their events (pad buttons apart).
    bool isKeyDown(const std::string& keyName) const { return keysDown_.count(keyName) > 0; }
    bool isKeyDown(Key key) const { return keysHeld_.count(key.code) > 0; }
    /// Whether any pad holds the button down.
    bool isPadButtonDown(const std::string& button) const { return padButtonsDown_.count(button) > 0; }
    /// Whether pad `pad` holds the button down.
    bool isPadButtonDown(int pad, PadButton button) const { return padButtonsHeld_.count({pad, button}) > 0; }
    /// Whether any pad holds the button down.
    bool isPadButtonDown(PadButton button) const {
        for (const auto& held : padButtonsHeld_)
            if (held.second == button) return true;
        return false;
    }
    /// The axis's last value from any pad (the one leaning furthest), 0 before any.
    float padAxis(const std::string& axis) const;
    /// The axis's last value on pad `pad`, 0 before any.
    float padAxis(int pad, const std::string& axis) const;
    /// Where the mouse (or touch 0) was last seen, content coordinates; the screen centre before any.
    Point pointer() const { return pointer_; }
    /// Whether a mouse has moved or pressed since the start (scripted touches are not a mouse).
    bool mouseSeen() const { return mouseSeen_; }
    /// Forgets every held key, button and axis (the window lost the keyboard).
    void releaseHeld();
    /// Forgets what pad `pad` holds (it was unplugged).
    void releasePad(int pad);

  private:
    bool dispatchToTree(DisplayObject& node, TouchEvent& event);
    void push(Queued q) {
        q.synthetic = queueingSynthetic_;
        queue_.push_back(std::move(q));
    }

    Group& root_;
    ListenerList<bool(const TouchEvent&)> screenListeners_;
    ListenerList<bool(const KeyEvent&)> keyListeners_;
    ListenerList<void(const PadAxisEvent&)> padAxisListeners_;
    ListenerList<void(const PadDeviceEvent&)> padDeviceListeners_;
    ListenerList<void(const WindowEvent&)> windowListeners_;
    std::set<std::string> keysDown_;
    std::set<std::int32_t> keysHeld_;
    std::set<std::string> padButtonsDown_;
    std::set<std::pair<int, PadButton>> padButtonsHeld_;
    std::map<std::pair<int, std::string>, float> padAxes_;
    Point pointer_{CONTENT_WIDTH / 2, CONTENT_HEIGHT / 2};
    TouchTable<std::weak_ptr<DisplayObject>> focus_;
    TouchTable<Point> starts_;
    std::deque<Queued> queue_;
    // The children of the groups a touch is passing through, as they were when it reached each one
    // (listeners may insert or remove children): one stack for the whole tree, kept between touches so
    // that a touch's walk allocates nothing once it has grown.
    std::vector<DisplayPtr> walk_;
    std::function<void(const Queued&)> observer_;
    std::function<bool(const KeyEvent&)> capture_;
    std::function<bool(const Queued&)> gate_;
    bool queueingSynthetic_ = false;
    int unhandledBack_ = 0;
    bool mouseSeen_ = false;
    bool nonFiniteReported_ = false;
};

}  // namespace engine
