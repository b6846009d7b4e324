#pragma once
// The image files a display tree holds: those it can show at all (kept when the textures of other
// scenes are freed) and those it keeps out of sight to show later (made ahead of their first frame).

#include <string>
#include <unordered_set>

#include "engine/display_object.h"

namespace engine {

using ImageFiles = std::unordered_set<std::string>;

/// Adds every image file of `root`'s tree to `files`: each image's, and each frame of each animation,
/// hidden or transparent objects included.
void addImageFiles(const DisplayObject& root, ImageFiles& files);

/// Adds the image files of `root`'s tree that are not drawn now because they or a group above them
/// are hidden or fully transparent: a button's pressed look, a hidden explosion frame, a marker
/// shown on a touch. Animations count with every frame but the one they show, when they are drawn.
void addHiddenImageFiles(const DisplayObject& root, ImageFiles& files);

/// Adds the image files of `root`'s tree that are not hidden and lie over `area` (content
/// coordinates), each animation's with the frame it shows; not those of images drawn in pieces.
void addShownImageFiles(const DisplayObject& root, const Rect& area, ImageFiles& files);

}  // namespace engine
