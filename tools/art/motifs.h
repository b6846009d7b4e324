#pragma once

#include <cairo.h>

#include "canvas.h"
#include "color.h"

/// Drawings that more than one image uses (a tank in a tip picture, the floor in a pack
/// button, the sound switch in the menu background), so that every appearance matches.
namespace art {

/// The three tank kinds; each has its own livery and silhouette.
/// Player is player 1's tank, Partner player 2's: the same shape and gold marks (round turret, ring,
/// chevron), so both are told apart from the enemies without their colour.
enum class TankKind { Player, Partner, Light, Heavy };

/// Draws a hull facing up into the box (0, 0, w, h) of `cr`'s current coordinates.
void drawHull(cairo_t* cr, TankKind kind, double w, double h);
/// Draws a turret pointing up into (0, 0, w, h); it turns about (w / 2, h / 2 + 8).
void drawTurret(cairo_t* cr, TankKind kind, double w, double h);
/// Hull plus turret as one small icon of width w centred on (cx, cy), turned by `turn` radians.
void drawTankIcon(cairo_t* cr, TankKind kind, double cx, double cy, double w, double turn);

/// Colour of the pack 1 sand floor at content pixel (x, y); tiles every 480 x 320.
Color sandFloor(double x, double y);
/// Colour of the pack 2 cracked-clay floor at (x, y); tiles every 480 x 320.
Color clayFloor(double x, double y);
/// Fills the rectangle (x, y, w, h) of the canvas with a floor shader, clipped to the current
/// path if `clipToPath` (the path is then consumed).
void paintFloor(Canvas& canvas, Color (*floor)(double, double), double x, double y, double w, double h,
                bool clipToPath);

/// The sound-effects or music switch of the menu at (x, y, w, h): "on" as the menu background
/// shows it, "off" as the switch image that covers it.
enum class SwitchKind { Effects, Music };
void drawSoundSwitch(Canvas& canvas, SwitchKind kind, bool off, double x, double y, double w, double h);

/// The title "Dunebolt" in gold, centred on (cx, cy), `size` content pixels high.
void drawTitle(Canvas& canvas, double cx, double cy, double size);

}  // namespace art
