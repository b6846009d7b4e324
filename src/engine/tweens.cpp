/*
 * Moves fields of display objects towards goals by clock time, not by frame count. A tween is
 * queued by to, captures its starting values in begin on the first update at which it is due, and
 * is then written on each update until it is done. Ending one only sets a flag; update erases
 * flagged tweens after its loop.
 */
#include "engine/tweens.h"

#include <algorithm>

namespace engine {

namespace {

// Both curves map 0 to 0 and 1 to 1. For t = 0.25, OutQuad gives 0.4375 and InOutQuad 0.125.
double ease(Easing e, double t) {
    switch (e) {
        case Easing::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Easing::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::Linear:
        default:
            return t;
    }
}

}  // namespace

TweenId TweenList::to(double nowMs, DisplayPtr target, TweenTo to, TweenOptions options) {
    if (!target) return 0;
    const double begin = nowMs + std::max(0.0, options.delayMs);
    tweens_.push_back({++lastId_, std::move(target), to, std::move(options), begin, false, false, {}, 0});
    return lastId_;
}

void TweenList::begin(Tween& t) {
    DisplayObject& o = *t.target;
    auto add = [&](const std::optional<float>& goal, float* field) {
        if (goal) t.channels[t.channelCount++] = {field, *field, *goal};
    };
    add(t.to.x, &o.x);
    add(t.to.y, &o.y);
    add(t.to.rotation, &o.rotation);
    add(t.to.xScale, &o.xScale);
    add(t.to.yScale, &o.yScale);
    add(t.to.alpha, &o.alpha);
    // An object without a mask needs one before the lines below can take the addresses of its
    // fields.
    if ((t.to.maskX || t.to.maskY) && !o.mask) o.mask = MaskOpening{o.width(), o.height(), 0, 0};
    if (o.mask) {
        add(t.to.maskX, &o.mask->x);
        add(t.to.maskY, &o.mask->y);
    }
    t.begun = true;
}

// Leaves the fields at their last written values and skips onComplete. Nothing is erased, so a
// callback may cancel tweens while update walks the list.
bool TweenList::cancel(TweenId id) {
    for (auto& t : tweens_) {
        if (t.id == id && !t.done) {
            t.done = true;
            return true;
        }
    }
    return false;
}

bool TweenList::isActive(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Tween& t) { return t.id == id && !t.done; });
}

std::size_t TweenList::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.done; }));
}

void TweenList::update(double nowMs) {
    const TweenId lastAtStart = lastId_;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].done || tweens_[i].id > lastAtStart) continue;
        Tween& t = tweens_[i];
        // A removed target ends its tween without calling onComplete.
        if (t.target->isRemoved()) {
            t.done = true;
            continue;
        }
        if (nowMs + 1e-6 < t.beginMs) continue;
        if (!t.begun) begin(t);
        const double span = t.options.timeMs;
        // A zero duration finishes at once instead of dividing by zero, and a late frame is held
        // at 1.
        const double progress = span <= 0 ? 1.0 : std::clamp((nowMs - t.beginMs) / span, 0.0, 1.0);
        const bool finished = progress >= 1.0 - 1e-9;
        const double k = finished ? 1.0 : ease(t.options.easing, progress);
        for (int i = 0; i < t.channelCount; ++i) {
            const Channel& c = t.channels[i];
            *c.field = static_cast<float>(c.from + (c.to - c.from) * k);
        }
        if (finished) {
            // Set before the callback, which therefore sees its own tween as inactive.
            t.done = true;
            auto onComplete = std::move(t.options.onComplete);  // t may move if the callback adds tweens
            if (onComplete) onComplete();
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

}  // namespace engine
