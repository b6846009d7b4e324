#include "engine/scene_images.h"

namespace engine {

namespace {

void collect(const DisplayObject& o, bool hiddenOnly, bool hidden, ImageFiles& files) {
    hidden = hidden || !o.isVisible || !(o.alpha > 0);
    switch (o.kind()) {
        case DisplayKind::Group:
            for (const DisplayPtr& child : static_cast<const Group&>(o).children())
                collect(*child, hiddenOnly, hidden, files);
            return;
        case DisplayKind::Image:
            if (hidden || !hiddenOnly) files.insert(static_cast<const Image&>(o).file);
            return;
        case DisplayKind::Animation: {
            const auto& animation = static_cast<const Animation&>(o);
            const int shown = hidden ? 0 : animation.currentFrame();
            for (std::size_t i = 0; i < animation.frames.size(); ++i)
                if (!hiddenOnly || static_cast<int>(i + 1) != shown) files.insert(animation.frames[i]);
            return;
        }
        default:
            return;
    }
}

}  // namespace

void addImageFiles(const DisplayObject& root, ImageFiles& files) {
    collect(root, false, false, files);
}

void addHiddenImageFiles(const DisplayObject& root, ImageFiles& files) {
    collect(root, true, false, files);
}

}  // namespace engine
