#pragma once

#include <cairo.h>

#include <string>

/// System fonts found through fontconfig and drawn with Cairo's FreeType backend.
namespace art::fonts {

/// Title and caption faces. Each names fontconfig patterns tried in order.
inline constexpr const char* kTitle = "URW Bookman:weight=bold";    ///< "Dunebolt" and big captions
inline constexpr const char* kCaption = "Nimbus Sans:weight=bold";  ///< small labels

/// A new reference to the best face fontconfig finds for `pattern` (caller destroys it), or
/// nullptr with one console line when fontconfig finds nothing at all.
cairo_font_face_t* face(const std::string& pattern);

/// Selects `pattern` at `size` content pixels on `cr`, with hinting off so that the 1x and 2x
/// images show the same letter shapes.
void select(cairo_t* cr, const std::string& pattern, double size);

/// Adds the outline of `text` to the current path, its ink box centred on (cx, cy).
void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy);

}  // namespace art::fonts
