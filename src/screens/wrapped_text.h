#pragma once
// A block of text broken into lines no wider than a given width, measured with the real font.

#include <functional>
#include <string>
#include <vector>

#include "engine/display_object.h"
#include "screens/ui_caption.h"

namespace engine {
class Engine;
}

namespace screens {

/// Distance between the tops of two lines of a block, in units of the text size.
inline constexpr float WRAPPED_LINE_SPACING = 1.3f;

/// Measures a line's rendered width in content pixels.
using LineMeasure = std::function<float(const std::string& line)>;

/// Breaks `text` into lines at most `width` wide by `measure`. Paragraphs are split at newlines
/// (empty ones dropped); within one, words are runs without white space or hyphens, and each word
/// carries the separators that follow it. A word wider than `width` gets a line of its own, after
/// the line before it (emitted even when empty). Returns no lines for an empty text.
std::vector<std::string> wrapLines(const std::string& text, float width, const LineMeasure& measure);

/// A block of `text` wrapped at `width` content pixels: one text object per line, left-aligned, line
/// tops 1.3 × `size` apart, in `font` at `size` content pixels, opaque `color` (its opacity is
/// ignored). The group's origin is the centre of its bounding box, so the caller places the block by
/// its centre and inserts it. Null when `text` is empty. A size that is not a positive number
/// counts as 12.
engine::GroupPtr autoWrappedText(engine::Engine& engine, const std::string& text,
                                 const std::string& font = SYSTEM_FONT, float size = 12,
                                 engine::Color color = {255, 255, 255, 255},
                                 float width = engine::CONTENT_WIDTH);

}  // namespace screens
