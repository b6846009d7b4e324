#pragma once

#include <cairo.h>

/// The application icon that desktops show in their menus: the player's tank crossing a round
/// desert badge with a gold rim. Pure vector drawing, so the same code makes the PNGs and the SVG.
namespace art {

/// Draws the icon into the square (0, 0, size, size) of `cr`'s current coordinates.
void drawAppIcon(cairo_t* cr, double size);

}  // namespace art
