/*
 * Keeps a tree of display objects in order, converts points between their frames, tests hits and
 * steps frame animations. A parent's list holds shared handles and each child points back with a
 * raw pointer, so inserting and detaching change both ends. Points go up by applying each object's
 * transform in turn and come down by undoing them from the root; bounds and hit tests rest on
 * these conversions. Removal unlinks an object first, then marks it and its descendants.
 */
#include "engine/display_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/physics_world.h"

namespace engine {

namespace {

// Local → parent: scale, rotate (clockwise in a y-down frame), translate.
Point toParent(const DisplayObject& o, Point p) {
    const double rad = o.rotation * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double sx = p.x * o.xScale, sy = p.y * o.yScale;
    // With rotation 90 and scale 1, local (10, 0) lands 10 below the object's position: right
    // turns to down.
    return {static_cast<float>(o.x + sx * c - sy * s), static_cast<float>(o.y + sx * s + sy * c)};
}

// Undoes toParent in reverse order: translation, then rotation by the opposite angle, then scale.
// A scale of 0 has no inverse, so that coordinate becomes 0 instead of a division by zero.
Point fromParent(const DisplayObject& o, Point p) {
    const double rad = o.rotation * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double dx = p.x - o.x, dy = p.y - o.y;
    const double rx = dx * c + dy * s, ry = -dx * s + dy * c;
    return {static_cast<float>(o.xScale != 0 ? rx / o.xScale : 0),
            static_cast<float>(o.yScale != 0 ? ry / o.yScale : 0)};
}

}  // namespace

// The anchor is the local origin: a width of 100 with anchorX 0.5 spans -50 to 50, with anchorX 1
// it spans -100 to 0.
Rect DisplayObject::localBounds() const {
    const float w = width(), h = height();
    return {-anchorX * w, -anchorY * h, w, h};
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Keep ourselves alive while the parent lets go of its handle.
    auto keep = shared_from_this();
    if (parent_) parent_->detach(this);
    markRemoved();
}

void DisplayObject::markRemoved() {
    if (removed_) return;
    // Set before any callback runs, so a hook that calls removeSelf() on this object returns at
    // once.
    removed_ = true;
    touchListeners_.clear();
    if (PhysicsWorld* world = std::exchange(bodyWorld_, nullptr)) world->objectRemoved(*this);
    // The hooks run from a local list, so one that adds a hook here does not disturb the loop.
    auto hooks = std::move(removalHooks_);
    removalHooks_.clear();
    for (auto& hook : hooks) hook();
    if (kind_ == DisplayKind::Group) {
        auto* group = static_cast<Group*>(this);
        for (auto& child : group->children_) {
            child->markRemoved();
            child->parent_ = nullptr;
        }
        group->children_.clear();
    }
}

void DisplayObject::toFront() {
    if (!parent_) return;
    // This handle keeps the object alive while the list briefly holds none.
    auto self = shared_from_this();
    auto& siblings = parent_->children_;
    std::erase(siblings, self);
    siblings.push_back(self);
}

Point DisplayObject::localToContent(Point local) const {
    Point p = toParent(*this, local);
    for (const DisplayObject* a = parent_; a; a = a->parent_) p = toParent(*a, p);
    return p;
}

Point DisplayObject::contentToLocal(Point content) const {
    // Undone from the root down, through the ancestors on the stack (a touch tests many objects).
    return fromParent(*this, parent_ ? parent_->contentToLocal(content) : content);
}

// All four corners are converted because rotation can make any of them the outermost: a 100 × 20
// box turned by 90 degrees gives bounds 20 wide and 100 high.
Rect DisplayObject::contentBounds() const {
    const Rect b = localBounds();
    const Point corners[4] = {
        {b.x, b.y}, {b.x + b.width, b.y}, {b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Point c : corners) {
        const Point p = localToContent(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool DisplayObject::containsContentPoint(Point content) const {
    // The point is taken into the local frame, where the box is upright, so a rotated object is
    // hit by its real outline and not by its contentBounds().
    return localBounds().contains(contentToLocal(content));
}

bool DisplayObject::isEffectivelyVisible() const {
    for (const DisplayObject* a = this; a; a = a->parent_)
        if (!a->isVisible || a->alpha <= 0) return false;
    return true;
}

bool DisplayObject::isTouchable() const {
    // Each level must pass by itself: a hit-testable child in an invisible group gets no touches
    // unless the group is hit-testable too.
    for (const DisplayObject* a = this; a; a = a->parent_)
        if (!a->isHitTestable && (!a->isVisible || a->alpha <= 0)) return false;
    return true;
}

void Group::insert(const DisplayPtr& child) {
    insertAt(children_.size(), child);
}

void Group::insertAt(std::size_t index, const DisplayPtr& child) {
    if (!child || child.get() == this || isRemoved()) return;
    auto keep = child;
    if (child->parent_) child->parent_->detach(child.get());
    // Clamped after the detach, which may have shortened this very list: re-inserting A on top of
    // [A, B, C] asks for index 3, but only two children remain, so it goes in at 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
}

void Group::removeAll() {
    // The group is already empty and each child unlinked when removal hooks run, so a hook that
    // changes this group does not touch the list being walked.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        child->parent_ = nullptr;
        child->markRemoved();
    }
}

void Group::detach(DisplayObject* child) {
    child->parent_ = nullptr;
    std::erase_if(children_, [child](const DisplayPtr& c) { return c.get() == child; });
}

Rect Group::localBounds() const {
    // Without this, the starting extremes below would come out as a huge negative size.
    if (children_.empty()) return {0, 0, 0, 0};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& child : children_) {
        const Rect b = child->localBounds();
        const Point corners[4] = {
            {b.x, b.y}, {b.x + b.width, b.y}, {b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}};
        for (Point c : corners) {
            // Only the child's own transform applies, which gives the group's local frame; nested
            // groups have already folded in theirs through localBounds().
            const Point p = toParent(*child, c);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// A group has no area of its own: gaps between children miss, and children that cannot receive
// touches do not count.
bool Group::containsContentPoint(Point content) const {
    for (const auto& child : children_)
        if (child->isTouchable() && child->containsContentPoint(content)) return true;
    return false;
}

bool Circle::containsContentPoint(Point content) const {
    const Point p = contentToLocal(content);
    // Measured from the local origin whatever the anchor, and before scale: radius 10 at scale 2
    // reaches 20 pixels in the parent. Comparing squares saves the root.
    return p.x * p.x + p.y * p.y <= radius * radius;
}

Text::Text(TextMeasurer* measurer, std::string text, std::string font, float size)
    : DisplayObject(DisplayKind::Text),
      measurer_(measurer),
      text_(std::move(text)),
      font_(std::move(font)),
      size_(size) {
    if (measurer_) measured_ = measurer_->measure(font_, size_, text_);
}

void Text::setText(std::string text) {
    text_ = std::move(text);
    if (!measurer_) return;
    // Measured the way it is drawn, since widths set glyph by glyph can differ from shaped text.
    measured_ =
        fromGlyphs_ ? measurer_->measureGlyphs(font_, size_, text_) : measurer_->measure(font_, size_, text_);
}

void Text::drawFromGlyphs(std::string characters) {
    fromGlyphs_ = true;
    glyphCharacters_ = std::move(characters);
    if (!measurer_) return;
    measurer_->prepareGlyphs(font_, size_, glyphCharacters_);
    measured_ = measurer_->measureGlyphs(font_, size_, text_);
}

void Animation::play() {
    playing_ = true;
    currentFrame_ = 1;
    elapsed_ = 0;
}

// Adds scaled time and moves on by one frame at most per call, carrying the remainder over. At 30
// frames per second and speed 0.9, a call of 33.33 ms adds 30, so ten calls advance nine frames.
void Animation::advance(double ms) {
    if (!playing_ || frames.empty()) return;
    elapsed_ += ms * speed;
    const double frameMs = 1000.0 / framesPerSecond;
    // The small tolerance keeps rounding error from delaying a frame that is due exactly now.
    if (elapsed_ + 1e-9 < frameMs) return;
    elapsed_ -= frameMs;
    // At speed 3 a call adds 100 ms and leaves 66.67, cut to 33.33, so no backlog builds up.
    if (elapsed_ > frameMs) elapsed_ = frameMs;  // never skip frames; fall behind instead
    if (currentFrame_ < static_cast<int>(frames.size())) {
        ++currentFrame_;
    } else if (loop) {
        currentFrame_ = 1;
    } else {
        // Reached only after the last frame has had its full time; currentFrame_ stays on it.
        playing_ = false;
    }
}

}  // namespace engine
