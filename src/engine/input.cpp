/*
 * Queued input is drained in arrival order: each event passes an observer, then a gate that may
 * drop it, and is then routed by its kind. A touch goes to its focused owner if that is still in
 * place, otherwise through the display tree from front to back, and last to the screen-wide
 * listeners. A key or pad button updates the held sets before the capture and the listeners see
 * it, so a listener that asks what is held gets the state after the event. Pad axes, pad devices
 * and window events change the held state first in the same way.
 */
#include "engine/input.h"

#include <cmath>
#include <cstdio>

namespace engine {

const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

const char* toString(WindowChange change) {
    switch (change) {
        case WindowChange::FocusLost:
            return "focus-lost";
        case WindowChange::FocusGained:
            return "focus-gained";
        case WindowChange::Minimized:
            return "minimized";
        case WindowChange::Restored:
            return "restored";
        case WindowChange::Resized:
            return "resize";
    }
    return "?";
}

KeyAction KeyEvent::action() const {
    if (fromPad) {
        // The typed button wins; an event built with just a name, as in dispatchQueued, falls back
        // to looking that name up.
        const PadButton b = button != PadButton::None ? button : padButtonFromName(keyName);
        if (b == PadButton::B || b == PadButton::Back) return KeyAction::Back;
        if (b == PadButton::Start) return KeyAction::Menu;
        return KeyAction::None;
    }
    const Key k = key ? key : keyFromName(keyName);
    for (const char* name : {"back", "Backspace", "AC Back", "Escape"})
        if (k == keyFromName(name)) return KeyAction::Back;
    for (const char* name : {"menu", "F1", "Menu", "Application"})
        if (k == keyFromName(name)) return KeyAction::Menu;
    return KeyAction::None;
}

// The sign is kept while magnitudes are compared: −0.4 on pad 0 and 0.3 on pad 1 give −0.4. On a
// tie the lower slot wins, because the map is ordered by slot and the comparison is strict.
float Input::padAxis(const std::string& axis) const {
    float furthest = 0;
    for (const auto& [at, value] : padAxes_)
        if (at.second == axis && std::abs(value) > std::abs(furthest)) furthest = value;
    return furthest;
}

float Input::padAxis(int pad, const std::string& axis) const {
    auto it = padAxes_.find({pad, axis});
    return it == padAxes_.end() ? 0.0f : it->second;
}

// Listeners get no release events from this; code that tracks keys itself has to watch for the
// loss of focus.
void Input::releaseHeld() {
    keysDown_.clear();
    keysHeld_.clear();
    padButtonsDown_.clear();
    padButtonsHeld_.clear();
    padAxes_.clear();
}

void Input::releasePad(int pad) {
    for (auto it = padButtonsHeld_.begin(); it != padButtonsHeld_.end();)
        it = it->first == pad ? padButtonsHeld_.erase(it) : std::next(it);
    // The names of held buttons are kept for any pad: keep those another pad still holds.
    padButtonsDown_.clear();
    for (const auto& [other, button] : padButtonsHeld_) padButtonsDown_.insert(padButtonName(button));
    for (auto it = padAxes_.begin(); it != padAxes_.end();)
        it = it->first.first == pad ? padAxes_.erase(it) : std::next(it);
}

void Input::setFocus(const DisplayPtr& object, int id) {
    if (object)
        focus_.set(id, object);
    else
        focus_.erase(id);
}

DisplayPtr Input::focusOf(int id) const {
    const auto* held = focus_.find(id);
    // Focus holds a weak reference, so it does not keep its object alive; an owner destroyed or
    // removed from the tree counts as no owner.
    if (!held) return nullptr;
    auto obj = held->lock();
    return obj && !obj->isRemoved() ? obj : nullptr;
}

// Depth first, topmost child first, a group after its children: the order in which the player sees
// the objects from the front to the back.
bool Input::dispatchToTree(DisplayObject& node, TouchEvent& event) {
    // A hidden or fully transparent group is skipped with all its children, unless it is marked
    // hit-testable.
    if (!node.isHitTestable && (!node.isVisible || node.alpha <= 0)) return false;
    // A listener may drop the last other reference to this node, which is still used after its
    // children have run.
    auto keep = node.shared_from_this();
    if (node.kind() == DisplayKind::Group) {
        const auto& children = static_cast<Group&>(node).children();
        const std::size_t base = walk_.size();
        walk_.insert(walk_.end(), children.begin(), children.end());
        bool handled = false;
        // By index: the walks of the children push above this group's range and pop back to it.
        for (std::size_t i = walk_.size(); i-- > base && !handled;) {
            // The copied range still holds a child that a sibling's listener has just removed, so
            // removal is checked at the moment of the visit.
            if (!walk_[i]->isRemoved()) handled = dispatchToTree(*walk_[i], event);
        }
        walk_.resize(base);
        if (handled) return true;
    }
    // Checked after the children, since one of their listeners may have removed this group and
    // still returned false.
    if (node.isRemoved() || !node.hasTouchListeners()) return false;
    if (!node.containsContentPoint({event.x, event.y})) return false;
    event.target = &node;
    return node.dispatchTouch(event);
}

bool Input::dispatchTouch(int id, TouchPhase phase, float x, float y, double nowMs, bool fromMouse) {
    // Cancelling at the recorded start lets listeners finish a touch with usable coordinates, and
    // the cleanup at the end then forgets it. The warning is worded before that, while the start
    // still tells a cancelled touch from a dropped one.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if (!nonFiniteReported_)
            std::fprintf(stderr,
                         "WARNING: Touch %d at a point that is not a number (%g, %g) was %s; later ones "
                         "are not reported\n",
                         id, x, y, starts_.contains(id) ? "cancelled" : "dropped");
        nonFiniteReported_ = true;
        const Point* began = starts_.find(id);
        if (!began) return false;
        phase = TouchPhase::Cancelled;
        x = began->x;
        y = began->y;
    }
    if (phase == TouchPhase::Began) starts_.set(id, {x, y});
    if (id == 0) pointer_ = {x, y};
    // Looked up afresh so that a touch just begun finds its own start. A move with no recorded
    // beginning uses its current point as start and is not counted as down.
    const Point* began = starts_.find(id);
    const Point start = began ? *began : Point{x, y};
    TouchEvent event{id, phase, x, y, start.x, start.y, nowMs, nullptr, fromMouse};
    const bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    bool handled = false;
    if (auto owner = focusOf(id)) {
        // A focused touch goes to its owner alone, wherever it is.
        event.target = owner.get();
        owner->dispatchTouch(event);
        // Focus consumes the touch whatever the owner's listener returns, so nothing behind it
        // sees the event.
        handled = true;
    } else {
        // Clears a focus whose owner has gone; this event and later ones are hit-tested again.
        focus_.erase(id);
        handled = dispatchToTree(root_, event);
        if (!handled) {
            event.target = nullptr;
            handled = screenListeners_.dispatch(event);
        }
    }
    // Done after dispatch, so the owner still receives the final event, and a focus set by a
    // listener during it does not carry over to the next touch with this id.
    if (finishing) {
        focus_.erase(id);
        starts_.erase(id);
    }
    return handled;
}

bool Input::dispatchKey(const std::string& keyName, KeyPhase phase, bool fromPad, int pad) {
    std::set<std::string>& held = fromPad ? padButtonsDown_ : keysDown_;
    KeyEvent event{keyName, phase, fromPad};
    if (fromPad) {
        event.button = padButtonFromName(keyName);
        event.pad = pad;
    } else {
        event.key = keyFromName(keyName);
    }
    if (phase == KeyPhase::Down) {
        held.insert(keyName);
        if (fromPad)
            padButtonsHeld_.insert({pad, event.button});
        else
            keysHeld_.insert(event.key.code);
    } else {
        held.erase(keyName);
        if (fromPad)
            padButtonsHeld_.erase({pad, event.button});
        else
            keysHeld_.erase(event.key.code);
    }
    if (capture_) {
        // Calling a copy keeps the running function alive when it replaces or clears the stored
        // one.
        const auto capture = capture_;  // it may clear itself
        if (capture(event)) return true;
    }
    return keyListeners_.dispatch(event);
}

void Input::dispatchQueued(double nowMs) {
    while (!queue_.empty()) {
        // Taken off the queue before any callback runs, so callbacks may queue more; those events
        // are dispatched in this same call.
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        if (observer_) observer_(q);
        // The observer has already seen a dropped event, but the held state and the pointer stay
        // unchanged by it.
        if (gate_ && gate_(q)) continue;
        switch (q.kind) {
            case Queued::Touch:
                dispatchTouch(q.id, q.phase, q.x, q.y, nowMs);
                break;
            case Queued::Mouse:
                mouseSeen_ = true;
                dispatchTouch(0, q.phase, q.x, q.y, nowMs, true);
                break;
            case Queued::Key:
            case Queued::PadButton: {
                const bool fromPad = q.kind == Queued::PadButton;
                const bool handled = dispatchKey(q.name, q.keyPhase, fromPad, fromPad ? q.id : 0);
                const KeyEvent event{q.name, q.keyPhase, fromPad};
                // Counted on release only, so one press of back counts once; a press that was
                // handled does not exempt its release.
                if (!handled && q.keyPhase == KeyPhase::Up && event.action() == KeyAction::Back)
                    ++unhandledBack_;
                break;
            }
            case Queued::PadAxis: {
                padAxes_[{q.id, q.name}] = q.x;
                padAxisListeners_.dispatch(PadAxisEvent{q.name, q.x, q.id});
                break;
            }
            case Queued::PadAdded:
            case Queued::PadRemoved: {
                const bool added = q.kind == Queued::PadAdded;
                // Let go before the listeners hear of it, so they already find the pad's buttons
                // and axes at rest.
                if (!added) releasePad(q.id);
                padDeviceListeners_.dispatch(PadDeviceEvent{q.id, added});
                break;
            }
            case Queued::Pointer:
                mouseSeen_ = true;
                pointer_ = {q.x, q.y};
                break;
            case Queued::Window:
                // The releases of keys held now go to whichever window has the focus next.
                if (q.window.change == WindowChange::FocusLost) releaseHeld();
                windowListeners_.dispatch(q.window);
                break;
        }
    }
}

}  // namespace engine
