#pragma once
// The display tree: groups, images, shapes, text and frame animations, with position, rotation,
// scale, alpha, visibility, an optional clip mask and touch listeners.
//
// Objects are shared handles. Removing an object detaches it from its parent and marks its whole
// subtree as removed; code that still holds a handle can ask `isRemoved()`. Removing an object
// removes its physics body, then runs its removal hooks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/listener_list.h"

namespace engine {

struct TouchEvent;
class Group;
class DisplayObject;
class PhysicsWorld;

using DisplayPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

/// A touch listener returns true when it handled the touch, which stops the event there.
using TouchListener = std::function<bool(const TouchEvent&)>;

enum class DisplayKind { Group, Image, Rect, Circle, Text, Animation };

/// An axis-aligned clip opening. Only the part of the object that lies under the opening is drawn.
/// The opening is `width` × `height` in the object's local units, centred on the object's centre
/// (for groups: on the group's origin) and shifted by (`x`, `y`).
struct MaskOpening {
    float width = 0;
    float height = 0;
    float x = 0;
    float y = 0;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(DisplayKind kind) : kind_(kind) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    DisplayKind kind() const { return kind_; }

    // Plain fields: game code, tweens and the physics world write them directly.
    float x = 0;  ///< position of the anchor in the parent's coordinates, content pixels
    float y = 0;
    float rotation = 0;  ///< degrees, clockwise, about the anchor
    float xScale = 1;
    float yScale = 1;
    float alpha = 1;  ///< 0..1, multiplied down the tree
    bool isVisible = true;
    bool isHitTestable = false;  ///< receives touches even while invisible
    /// Where (x, y) sits inside the object's own box: 0 = left/top, 0.5 = centre, 1 = right/bottom.
    /// Groups ignore it: their origin is (x, y).
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    std::string name;  ///< free name ("tank", "wall"); collision handlers recognise objects by it
    std::optional<MaskOpening> mask;

    /// Unscaled size in content pixels (groups: the size of their children's bounds).
    virtual float width() const { return 0; }
    virtual float height() const { return 0; }

    /// The object's box in its own local frame (origin at its position, before rotation and scale).
    virtual Rect localBounds() const;

    Group* parent() const { return parent_; }
    /// Detaches the object from its parent and marks it and its subtree removed. Safe to call twice.
    void removeSelf();
    bool isRemoved() const { return removed_; }
    /// Moves the object to the top (front) of its parent's children.
    void toFront();

    /// Runs `hook` once when the object is removed (directly or with an ancestor).
    void addRemovalHook(std::function<void()> hook) { removalHooks_.push_back(std::move(hook)); }

    ListenerId addTouchListener(TouchListener listener) { return touchListeners_.add(std::move(listener)); }
    void removeTouchListener(ListenerId id) { touchListeners_.remove(id); }
    bool hasTouchListeners() const { return touchListeners_.size() > 0; }
    /// Delivers a touch to this object's listeners; true when one of them handled it.
    bool dispatchTouch(const TouchEvent& event) { return touchListeners_.dispatch(event); }

    /// Converts between this object's local frame and content coordinates, through all ancestors.
    Point localToContent(Point local) const;
    Point contentToLocal(Point content) const;
    /// The object's axis-aligned bounds in content coordinates.
    Rect contentBounds() const;
    /// True when the content point lies inside the object's shape (ignores visibility).
    virtual bool containsContentPoint(Point content) const;

    /// Visible on screen: it and every ancestor have isVisible and alpha > 0.
    bool isEffectivelyVisible() const;
    /// May receive touches: like visible, except that hit-testable objects count as visible.
    bool isTouchable() const;

  protected:
    friend class Group;
    void markRemoved();

  private:
    friend class PhysicsWorld;
    DisplayKind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    // The world that holds this object's body, told when the object is removed; null without a body.
    // The world clears it when the body goes first (and when the world itself goes), so it never
    // points at a dead world. A link of its own rather than a removal hook: a hook's callback and
    // list would be two heap blocks for every shell and probe.
    PhysicsWorld* bodyWorld_ = nullptr;
    ListenerList<bool(const TouchEvent&)> touchListeners_;
    std::vector<std::function<void()>> removalHooks_;
};

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(DisplayKind::Group) {}

    const std::vector<DisplayPtr>& children() const { return children_; }
    std::size_t numChildren() const { return children_.size(); }
    /// Inserts on top of the other children; a child of another group moves here.
    void insert(const DisplayPtr& child);
    /// Inserts at a position from the bottom (0) up; positions past the end append.
    void insertAt(std::size_t index, const DisplayPtr& child);
    /// Removes every child (each is marked removed).
    void removeAll();

    float width() const override { return localBounds().width; }
    float height() const override { return localBounds().height; }
    Rect localBounds() const override;
    bool containsContentPoint(Point content) const override;

  private:
    friend class DisplayObject;
    void detach(DisplayObject* child);
    std::vector<DisplayPtr> children_;
};

/// An image file shown at a given content size. The renderer picks "name_2x.ext" on screens of
/// content scale 2 or more, when that file exists.
class Image : public DisplayObject {
  public:
    Image(std::string file, float w, float h)
        : DisplayObject(DisplayKind::Image), file(std::move(file)), w(w), h(h) {}
    std::string file;
    float w;
    float h;
    /// Kept as textures only for its pieces on or near the screen, made from its file as they come
    /// near and freed as they go: for a large image of which little shows at a time (a level's floor
    /// tiles). Drawn pixel for pixel as the whole image would be; where that cannot be promised
    /// (scaled, turned, a GPU renderer) it is drawn whole.
    bool drawnInPieces = false;
    float width() const override { return w; }
    float height() const override { return h; }
};

/// A filled rectangle, with rounded corners when cornerRadius > 0, and an optional outline.
class RectShape : public DisplayObject {
  public:
    RectShape(float w, float h, float cornerRadius = 0)
        : DisplayObject(DisplayKind::Rect), w(w), h(h), cornerRadius(cornerRadius) {}
    float w;
    float h;
    float cornerRadius;
    Color fill{255, 255, 255, 255};
    Color stroke{0, 0, 0, 0};
    float strokeWidth = 0;
    float width() const override { return w; }
    float height() const override { return h; }
};

/// A filled circle centred on its position.
class Circle : public DisplayObject {
  public:
    explicit Circle(float radius) : DisplayObject(DisplayKind::Circle), radius(radius) {}
    float radius;
    Color fill{255, 255, 255, 255};
    float width() const override { return radius * 2; }
    float height() const override { return radius * 2; }
    bool containsContentPoint(Point content) const override;
};

/// Measures single-line text; implemented by the renderer's font library.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    /// Size in content pixels of `text` in `font` at `size` content pixels.
    virtual Point measure(const std::string& font, float size, const std::string& text) = 0;
    /// Size of `text` set glyph by glyph (each character's own width, no shaping or kerning), as a
    /// text drawn from glyphs is drawn.
    virtual Point measureGlyphs(const std::string& font, float size, const std::string& text) {
        return measure(font, size, text);
    }
    /// Measures the glyphs of `characters` ahead, so that no later measureGlyphs of them does.
    virtual void prepareGlyphs(const std::string& /*font*/, float /*size*/,
                               const std::string& /*characters*/) {}
};

/// One line of text in a named font. Its size is measured with the real font.
class Text : public DisplayObject {
  public:
    Text(TextMeasurer* measurer, std::string text, std::string font, float size);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    float size() const { return size_; }
    /// Changes the text and measures it again; the anchor stays where it was.
    void setText(std::string text);
    /// From now on the text is measured and drawn glyph by glyph, each character rendered once and
    /// kept: for a text that changes often and is made of a few characters (a clock's digits and
    /// colon), which then costs no shaping, no rendering and no heap block when it changes.
    /// `characters`: all it will show, measured now and rendered when the text is first drawn.
    void drawFromGlyphs(std::string characters);
    bool drawnFromGlyphs() const { return fromGlyphs_; }
    const std::string& glyphCharacters() const { return glyphCharacters_; }
    Color color{255, 255, 255, 255};
    float width() const override { return measured_.x; }
    float height() const override { return measured_.y; }

  private:
    TextMeasurer* measurer_;
    std::string text_;
    std::string font_;
    float size_;
    Point measured_;
    bool fromGlyphs_ = false;
    std::string glyphCharacters_;
};

/// A frame-by-frame animation over an ordered list of image files, all of one size.
/// Advances at most one frame per display frame, so a per-frame check sees every frame.
class Animation : public DisplayObject {
  public:
    Animation(std::vector<std::string> frames, float w, float h)
        : DisplayObject(DisplayKind::Animation), frames(std::move(frames)), w(w), h(h) {}
    std::vector<std::string> frames;
    float w;
    float h;
    /// Normal pace, frames per second; `speed` scales it (0.9 = a little slower).
    float framesPerSecond = 30;
    float speed = 1;
    bool loop = false;

    /// Starts from frame 1.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// The frame shown, 1 … frames.size().
    int currentFrame() const { return currentFrame_; }
    const std::string& currentFile() const { return frames.at(currentFrame_ - 1); }
    /// Called by the engine once per display frame with the frame's length in ms.
    void advance(double ms);

    float width() const override { return w; }
    float height() const override { return h; }

  private:
    bool playing_ = false;
    int currentFrame_ = 1;
    double elapsed_ = 0;
};

}  // namespace engine
