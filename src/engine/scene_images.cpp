/*
 * Walks a display tree depth first and gathers image file names into the caller's set. The three
 * public functions run the same recursive walk with a different mode, and the walk carries down
 * whether an ancestor is already out of sight. Names are added to what the set holds, so several
 * trees can share one set.
 */
#include "engine/scene_images.h"

namespace engine {

namespace {

enum class Which { all, hidden, shown };

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void collect(const DisplayObject& o, Which which, bool hidden, ImageFiles& files, const Rect& area = {}) {
    hidden = hidden || !o.isVisible || !(o.alpha > 0);
    if (which == Which::shown && hidden) return;
    // Groups skip this area test because their children are tested one by one.
    if (which == Which::shown && o.kind() != DisplayKind::Group && !overlaps(o.contentBounds(), area)) return;
    switch (o.kind()) {
        case DisplayKind::Group:
            for (const DisplayPtr& child : static_cast<const Group&>(o).children())
                collect(*child, which, hidden, files, area);
            return;
        case DisplayKind::Image: {
            const auto& image = static_cast<const Image&>(o);
            // One drawn in pieces is never decoded whole: its pieces are made as they come near.
            if (which == Which::shown && image.drawnInPieces) return;
            if (hidden || which != Which::hidden) files.insert(image.file);
            return;
        }
        case DisplayKind::Animation: {
            const auto& animation = static_cast<const Animation&>(o);
            // Frames count from 1, so 0 matches none and a hidden animation gives all its frames
            // in hidden mode. With three frames and frame 2 current, hidden mode adds frames 1 and
            // 3, shown mode only frame 2.
            const int shown = hidden ? 0 : animation.currentFrame();
            for (std::size_t i = 0; i < animation.frames.size(); ++i) {
                const bool isShown = static_cast<int>(i + 1) == shown;
                if (which == Which::all || (which == Which::hidden) != isShown)
                    files.insert(animation.frames[i]);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

void addImageFiles(const DisplayObject& root, ImageFiles& files) {
    collect(root, Which::all, false, files);
}

void addHiddenImageFiles(const DisplayObject& root, ImageFiles& files) {
    collect(root, Which::hidden, false, files);
}

void addShownImageFiles(const DisplayObject& root, const Rect& area, ImageFiles& files) {
    collect(root, Which::shown, false, files, area);
}

}  // namespace engine
