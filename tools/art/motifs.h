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

/// The proportions of a kind's hull, in content pixels; the tracks run down both sides from 0.6 px
/// inside the box's edges.
struct HullShape {
    double track;    ///< track width
    double chamfer;  ///< front corner cut of the body
    double inset;    ///< body top and bottom inset
};
HullShape hullShapeOf(TankKind kind);

/// Draws a hull facing up into the box (0, 0, w, h) of `cr`'s current coordinates.
void drawHull(cairo_t* cr, TankKind kind, double w, double h);
/// Draws a turret pointing up into (0, 0, w, h); it turns about (w / 2, h / 2 + 8).
void drawTurret(cairo_t* cr, TankKind kind, double w, double h);
/// Adds a shell's body, pointing up with an ogive nose, to the path, in the box (0, 0, w, h); it
/// ends 0.62 h down, where the tracer tail begins. Returns the body's width.
double shellBodyPath(cairo_t* cr, double w, double h);
/// The HUD's leather plate in the box (0, 0, w, h): square on the screen's edges, its lower inner
/// corner rounded by `corner`.
void hudPlate(cairo_t* cr, double w, double h, double corner);
/// A recessed dark well of the HUD plates, for a number or icons.
void hudWell(cairo_t* cr, double x, double y, double w, double h);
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
