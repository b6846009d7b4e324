#pragma once
// Touch and key input: hit-tested dispatch from the top object down, fall-through to the
// screen-wide listeners, focus per touch id, and the hardware keys "back" and "menu".

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/display_object.h"
#include "engine/listener_list.h"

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
};

enum class KeyPhase { Down, Up };

/// A hardware key: "back" or "menu".
struct KeyEvent {
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
};

const char* toString(TouchPhase phase);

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
    std::size_t keyListenerCount() const { return keyListeners_.size(); }

    /// Sends every later event of touch `id` to `object` only, until it ends; null releases focus.
    void setFocus(const DisplayPtr& object, int id);
    DisplayPtr focusOf(int id) const;

    /// Dispatches a touch now. Returns true when some listener handled it. A point that is not finite
    /// (a broken driver, a bad script) never reaches a listener: it cancels the touch in progress at
    /// its start point, or is dropped when none is; the first one prints a console line.
    bool dispatchTouch(int id, TouchPhase phase, float x, float y, double nowMs);
    /// Dispatches a key now. Returns true when a listener handled it.
    bool dispatchKey(const std::string& keyName, KeyPhase phase);

    /// Events queued for the next frame's input phase (scripted runs, platform events).
    void queueTouch(int id, TouchPhase phase, float x, float y) {
        queue_.push_back({true, id, phase, x, y, {}, {}});
    }
    void queueKey(std::string keyName, KeyPhase phase) {
        queue_.push_back({false, 0, {}, 0, 0, std::move(keyName), phase});
    }
    /// Dispatches the queued events in order. Unhandled "back" releases are counted in
    /// unhandledBackCount() (the platform's own action for back is leaving the app).
    void dispatchQueued(double nowMs);
    int unhandledBackCount() const { return unhandledBack_; }

    /// Touches currently down, by id.
    bool isTouchDown(int id) const { return starts_.count(id) > 0; }

  private:
    struct Queued {
        bool isTouch;
        int id;
        TouchPhase phase;
        float x, y;
        std::string keyName;
        KeyPhase keyPhase;
    };
    bool dispatchToTree(DisplayObject& node, TouchEvent& event);

    Group& root_;
    ListenerList<bool(const TouchEvent&)> screenListeners_;
    ListenerList<bool(const KeyEvent&)> keyListeners_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::map<int, Point> starts_;
    std::deque<Queued> queue_;
    int unhandledBack_ = 0;
    bool nonFiniteReported_ = false;
};

}  // namespace engine
