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
    return "?";
}

void Input::setFocus(const DisplayPtr& object, int id) {
    if (object)
        focus_[id] = object;
    else
        focus_.erase(id);
}

DisplayPtr Input::focusOf(int id) const {
    auto it = focus_.find(id);
    if (it == focus_.end()) return nullptr;
    auto obj = it->second.lock();
    return obj && !obj->isRemoved() ? obj : nullptr;
}

// Depth first, topmost child first, a group after its children: the order in which the player sees
// the objects from the front to the back.
bool Input::dispatchToTree(DisplayObject& node, TouchEvent& event) {
    if (!node.isHitTestable && (!node.isVisible || node.alpha <= 0)) return false;
    auto keep = node.shared_from_this();
    if (node.kind() == DisplayKind::Group) {
        // Copy: listeners may insert or remove children.
        const std::vector<DisplayPtr> children = static_cast<Group&>(node).children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->isRemoved()) continue;
            if (dispatchToTree(**it, event)) return true;
        }
    }
    if (node.isRemoved() || !node.hasTouchListeners()) return false;
    if (!node.containsContentPoint({event.x, event.y})) return false;
    event.target = &node;
    return node.dispatchTouch(event);
}

bool Input::dispatchTouch(int id, TouchPhase phase, float x, float y, double nowMs) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if (!nonFiniteReported_)
            std::fprintf(stderr,
                         "WARNING: Touch %d at a point that is not a number (%g, %g) was %s; later ones "
                         "are not reported\n",
                         id, x, y, starts_.count(id) ? "cancelled" : "dropped");
        nonFiniteReported_ = true;
        if (!starts_.count(id)) return false;
        phase = TouchPhase::Cancelled;
        x = starts_[id].x;
        y = starts_[id].y;
    }
    if (phase == TouchPhase::Began) starts_[id] = {x, y};
    const Point start = starts_.count(id) ? starts_[id] : Point{x, y};
    TouchEvent event{id, phase, x, y, start.x, start.y, nowMs, nullptr};
    const bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    bool handled = false;
    if (auto owner = focusOf(id)) {
        // A focused touch goes to its owner alone, wherever it is.
        event.target = owner.get();
        owner->dispatchTouch(event);
        handled = true;
    } else {
        focus_.erase(id);
        handled = dispatchToTree(root_, event);
        if (!handled) {
            event.target = nullptr;
            handled = screenListeners_.dispatch(event);
        }
    }
    if (finishing) {
        focus_.erase(id);
        starts_.erase(id);
    }
    return handled;
}

bool Input::dispatchKey(const std::string& keyName, KeyPhase phase) {
    KeyEvent event{keyName, phase};
    return keyListeners_.dispatch(event);
}

void Input::dispatchQueued(double nowMs) {
    while (!queue_.empty()) {
        Queued q = std::move(queue_.front());
        queue_.pop_front();
        if (q.isTouch) {
            dispatchTouch(q.id, q.phase, q.x, q.y, nowMs);
        } else if (!dispatchKey(q.keyName, q.keyPhase) && q.keyName == "back" && q.keyPhase == KeyPhase::Up) {
            ++unhandledBack_;
        }
    }
}

}  // namespace engine
