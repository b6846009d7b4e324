// Tanks, turrets and shells. Tanks face up; light comes from the top left.
// Player: olive green, round turret, long barrel. Light enemy: tan red, narrow hull,
// hexagonal turret, short barrel. Heavy enemy: dark grey blue, wide tracks, side skirts,
// boxy turret, thick barrel.

#include <cmath>

#include "catalogue.h"
#include "motifs.h"
#include "palette.h"
#include "raster.h"
#include "shapes.h"

namespace art {

namespace {

// The switch names each kind and has no default, so a compiler that checks enum switches can point
// out a kind added later without a case. Heavy breaks out to the final return, which also catches
// a value outside the enum. The result refers to a palette constant, so callers can hold it by
// reference.
const palette::Livery& liveryOf(TankKind kind) {
    switch (kind) {
        case TankKind::Player:
            return palette::kPlayer;
        case TankKind::Partner:
            return palette::kPartner;
        case TankKind::Light:
            return palette::kLightEnemy;
        case TankKind::Heavy:
            break;
    }
    return palette::kHeavyEnemy;
}

}  // namespace

// These proportions do not scale with the canvas: drawHull uses them as lengths in drawing units,
// so a larger w or h widens the body but leaves the tracks and cut corners the same size. As in
// liveryOf, Heavy shares the final return with a value outside the enum.
HullShape hullShapeOf(TankKind kind) {
    switch (kind) {
        case TankKind::Player:
        case TankKind::Partner:
            return {6.5, 3.5, 1.5};
        case TankKind::Light:
            return {5.5, 5.0, 2.5};
        case TankKind::Heavy:
            break;
    }
    return {8.0, 2.0, 1.0};
}

namespace {

void drawTrack(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, std::min(w, h) * 0.35);
    fillInk(cr, rgb(58, 52, 44), 0.8);
    cairo_save(cr);
    // The clip sits 0.6 inside the track so that the links and the light band stay off the inked
    // rim. It lasts until the restore at the end.
    roundedRect(cr, x + 0.6, y + 0.6, w - 1.2, h - 1.2, 1.5);
    cairo_clip(cr);
    setColor(cr, rgb(104, 96, 84));
    cairo_set_line_width(cr, 1.0);
    for (double ty = y + 1.6; ty < y + h; ty += 2.6) {
        cairo_move_to(cr, x, ty);
        cairo_line_to(cr, x + w, ty);
    }
    cairo_stroke(cr);
    // Light down the outer edge of the track.
    setColor(cr, rgb(255, 240, 210, 0.18));
    cairo_rectangle(cr, x, y, w * 0.35, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Paints from the bottom up: tracks, body, deck details, then the marks of the kind, so each step
// may cover the one before. Source colour and line width are changed without being saved, so a
// caller that needs its own settings afterwards must wrap the call in a save and restore.
void drawHull(cairo_t* cr, TankKind kind, double w, double h) {
    const auto& L = liveryOf(kind);
    const HullShape s = hullShapeOf(kind);
    const double m = 0.6;
    drawTrack(cr, m, m, s.track, h - 2 * m);
    drawTrack(cr, w - m - s.track, m, s.track, h - 2 * m);
    // Body between the tracks, its front corners cut.
    const double x0 = s.track - 1.2, x1 = w - s.track + 1.2, y0 = s.inset, y1 = h - s.inset;
    polygon(cr, {{x0 + s.chamfer, y0},
                 {x1 - s.chamfer, y0},
                 {x1, y0 + s.chamfer},
                 {x1, y1},
                 {x0, y1},
                 {x0, y0 + s.chamfer}});
    // The gradient runs corner to corner, so the top left is light and the bottom right dark, in
    // line with the light direction used for all the tanks.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStop(p, 0, L.light);
    addStop(p, 0.55, L.body);
    addStop(p, 1, L.dark);
    cairo_set_source(cr, p);
    // Filling with preserve keeps the outline for the ink stroke below. The pattern can be
    // released here because the context holds its own reference to it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Front glacis plate and engine deck.
    const double cx = w / 2;
    polygon(cr, {{x0 + s.chamfer + 0.8, y0 + 0.9},
                 {x1 - s.chamfer - 0.8, y0 + 0.9},
                 {x1 - s.chamfer - 2.2, y0 + 4.2},
                 {x0 + s.chamfer + 2.2, y0 + 4.2}});
    setColor(cr, withAlpha(shade(L.light, 1.15), 0.8));
    cairo_fill(cr);
    setColor(cr, withAlpha(L.dark, 0.9));
    cairo_set_line_width(cr, 0.7);
    // The grille lines are counted up from the rear edge, at 1.6, 3.2, 4.8 and 6.4 units from it,
    // so they follow the rear if the inset changes.
    for (int i = 0; i < 4; ++i) {
        double gy = y1 - 1.6 - i * 1.6;
        cairo_move_to(cr, cx - 4.5, gy);
        cairo_line_to(cr, cx + 4.5, gy);
    }
    cairo_stroke(cr);
    // Fenders along both tracks, lit on top.
    for (double fx : {x0 - 0.2, x1 - 1.8}) {
        cairo_rectangle(cr, fx, y0 + s.chamfer + 1, 2.0, y1 - y0 - s.chamfer - 3);
        setColor(cr, withAlpha(shade(L.body, 0.8), 0.9));
        cairo_fill(cr);
    }
    // Panel line between the hull front and the turret ring.
    cairo_move_to(cr, x0 + 2, y0 + 7.6);
    cairo_line_to(cr, x1 - 2, y0 + 7.6);
    setColor(cr, withAlpha(L.dark, 0.7));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    switch (kind) {
        case TankKind::Player:
        case TankKind::Partner: {
            // Gold chevron on the nose: the players' own mark.
            cairo_move_to(cr, cx - 3.2, y0 + 6.4);
            cairo_line_to(cr, cx, y0 + 4.6);
            cairo_line_to(cr, cx + 3.2, y0 + 6.4);
            setColor(cr, L.mark);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            // Headlights.
            circle(cr, x0 + 2.0, y0 + 2.6, 0.9);
            circle(cr, x1 - 2.0, y0 + 2.6, 0.9);
            setColor(cr, rgb(255, 246, 200));
            cairo_fill(cr);
            break;
        }
        case TankKind::Light: {
            // Pale stripe across the rear deck.
            cairo_rectangle(cr, x0 + 1, y1 - 8.2, x1 - x0 - 2, 1.5);
            setColor(cr, withAlpha(L.mark, 0.85));
            cairo_fill(cr);
            break;
        }
        case TankKind::Heavy: {
            // Side skirts over the tracks, riveted, and a red band.
            for (double sx : {0.6, w - 0.6 - 4.2}) {
                roundedRect(cr, sx, 3.0, 4.2, h - 6.0, 1.0);
                cairo_pattern_t* q = cairo_pattern_create_linear(0, 3, 0, h - 3);
                addStop(q, 0, L.light);
                addStop(q, 1, L.dark);
                cairo_set_source(cr, q);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(q);
                setColor(cr, palette::kInk);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
                setColor(cr, rgb(210, 220, 235, 0.8));
                // Rivets sit on the skirt's centre line, 2.1 in from its edge. With h at 32 they
                // fall at 6, 12, 18 and 24; 30 is past the limit of 28, which keeps them clear of
                // the skirt's end.
                for (double ry = 6; ry < h - 4; ry += 6) {
                    circle(cr, sx + 2.1, ry, 0.55);
                    cairo_fill(cr);
                }
            }
            cairo_rectangle(cr, x0 + 0.5, y0 + 5.0, x1 - x0 - 1, 1.6);
            setColor(cr, L.mark);
            cairo_fill(cr);
            break;
        }
    }
}

// The turret's centre is 8 units below the middle of the canvas, which leaves room for the barrel
// above. Code that places or turns a turret must use that point: drawTankIcon repeats the 8 in its
// offset, so the two have to change together.
void drawTurret(cairo_t* cr, TankKind kind, double w, double h) {
    const auto& L = liveryOf(kind);
    const double px = w / 2, py = h / 2 + 8;
    const double bw = kind == TankKind::Heavy ? 4.4 : kind == TankKind::Light ? 2.8 : 3.2;
    const double tip = 0.6;
    // Barrel, from the turret to the top edge, with a muzzle.
    cairo_rectangle(cr, px - bw / 2, tip + 1.5, bw, py - tip - 1.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(px - bw / 2, 0, px + bw / 2, 0);
    addStop(p, 0, L.light);
    addStop(p, 1, L.dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    const double mw = bw + (kind == TankKind::Light ? 0.8 : 1.8);
    roundedRect(cr, px - mw / 2, tip, mw, kind == TankKind::Heavy ? 4.0 : 3.0, 0.6);
    fillInk(cr, L.dark, 0.8);
    // Turret body.
    switch (kind) {
        case TankKind::Player:
        case TankKind::Partner:
            circle(cr, px, py, 7.4);
            break;
        case TankKind::Light: {
            const double r = 6.4;
            // Starting a new sub-path drops the current point, so the first line_to begins the
            // outline instead of drawing a line to it. The angles start at 30 degrees, which puts
            // corners at the top and bottom and flat sides at left and right.
            cairo_new_sub_path(cr);
            for (int i = 0; i < 6; ++i) {
                double a = M_PI / 6 + i * M_PI / 3;
                cairo_line_to(cr, px + r * std::cos(a), py + r * std::sin(a));
            }
            cairo_close_path(cr);
            break;
        }
        case TankKind::Heavy:
            polygon(cr, {{px - 5.5, py - 8.5},
                         {px + 5.5, py - 8.5},
                         {px + 8.6, py - 4.5},
                         {px + 8.6, py + 8.6},
                         {px - 8.6, py + 8.6},
                         {px - 8.6, py - 4.5}});
            break;
    }
    // The bright centre is moved 2.5 up and left for the light. Beyond radius 9 cairo continues
    // the last colour, so the heavy turret's rear corners, about 12 units out, are plain dark.
    cairo_pattern_t* g = cairo_pattern_create_radial(px - 2.5, py - 2.5, 0.5, px, py, 9);
    addStop(g, 0, shade(L.light, 1.1));
    addStop(g, 0.6, L.body);
    addStop(g, 1, L.dark);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Hatch.
    circle(cr, px + 1.8, py + 1.8, kind == TankKind::Heavy ? 2.6 : 2.1);
    fillInk(cr, L.dark, 0.6);
    circle(cr, px + 1.4, py + 1.4, 0.8);
    setColor(cr, withAlpha(L.light, 0.9));
    cairo_fill(cr);
    if (kind == TankKind::Player || kind == TankKind::Partner) {
        // A gold ring round the turret marks a player's tank at a glance.
        circle(cr, px, py, 5.6);
        setColor(cr, withAlpha(L.mark, 0.9));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
}

// Centres the hull on (cx, cy) and scales it to width w; the height follows as 32/30 of w. A
// positive turn, in radians, is clockwise because y points down. Hull and turret turn together,
// and the outer save and restore give the caller its transform and drawing settings back.
void drawTankIcon(cairo_t* cr, TankKind kind, double cx, double cy, double w, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    double k = w / 30.0;
    cairo_scale(cr, k, k);
    cairo_save(cr);
    cairo_translate(cr, -15, -16);
    drawHull(cr, kind, 30, 32);
    cairo_restore(cr);
    // The turret's centre on its 19 x 33 canvas is (9.5, 24.5), so this offset puts it at (0, 1),
    // one unit behind the middle of the hull. The inner restore matters here, since the offset is
    // measured from the hull's centre.
    cairo_translate(cr, -9.5, -16.5 - 8 + 1);
    drawTurret(cr, kind, 19, 33);
    cairo_restore(cr);
}

namespace {

// The soft shape goes down first, so the hull covers its middle and only the part beyond the
// hull's outline shows.
void hullPiece(Canvas& c, TankKind kind) {
    softShape(
        c,
        [&](cairo_t* t) {
            cairo_rectangle(t, 1.5, 1.5, c.width() - 3, c.height() - 3);
            cairo_fill(t);
        },
        0.8, 1.0, 1.2, rgb(40, 24, 10, 0.35));
    drawHull(c.cr(), kind, c.width(), c.height());
}

// The player's number on the engine deck behind the turret, in the gold of the players' marks over
// a dark plate, drawn as strokes so it reads the same at 1x and 2x: "1" a bar with a flag, "2" a
// hook and a foot.
void drawHullNumber(cairo_t* cr, int number, double w, double h) {
    // The plate spans h - 7.9 to h - 1.5. Round caps add half a unit to each stroke end, so a
    // digit 4.6 high takes 5.6 of the plate's 6.4. Any number other than 1 is drawn as "2", so a
    // third player would need a new branch.
    const double cx = w / 2, top = h - 7.0, height = 4.6, half = 1.7;
    roundedRect(cr, cx - 3.2, top - 0.9, 6.4, height + 1.8, 1.0);
    setColor(cr, withAlpha(palette::kInk, 0.75));
    cairo_fill(cr);
    if (number == 1) {
        cairo_move_to(cr, cx - 1.1, top + 1.0);
        cairo_line_to(cr, cx + 0.3, top);
        cairo_line_to(cr, cx + 0.3, top + height);
    } else {
        cairo_move_to(cr, cx - half, top + 1.3);
        // The control points lie above the digit, but the curve only reaches top + 0.1 at its
        // highest, so the hook stays level with the top of the "1".
        cairo_curve_to(cr, cx - half, top - 0.3, cx + half, top - 0.3, cx + half, top + 1.3);
        cairo_curve_to(cr, cx + half, top + 2.4, cx - half, top + 3.4, cx - half, top + height);
        cairo_line_to(cr, cx + half, top + height);
    }
    setColor(cr, palette::kPlayer.mark);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void numberedHullPiece(Canvas& c, TankKind kind, int number) {
    // The hull has to come first, because the number plate is painted over its engine deck.
    hullPiece(c, kind);
    drawHullNumber(c.cr(), number, c.width(), c.height());
}

void turretPiece(Canvas& c, TankKind kind) {
    // drawTurret serves as the shape too, so the soft layer follows the barrel and body of each
    // kind without a second outline to maintain.
    softShape(
        c, [&](cairo_t* t) { drawTurret(t, kind, c.width(), c.height()); }, 0.6, 1.0, 0.8,
        rgb(30, 18, 6, 0.45));
    drawTurret(c.cr(), kind, c.width(), c.height());
}

}  // namespace

// Only adds the closed outline to the current path; the caller fills or strokes it, and should
// start with an empty path. The returned body width lets the caller stretch a gradient across it.
// On a 10 x 20 canvas the body is 6.2 wide, with straight sides from y 12.4 up to y 6 and the nose
// at 0.4.
double shellBodyPath(cairo_t* cr, double w, double h) {
    const double cx = w / 2, bw = w * 0.62, bodyBottom = h * 0.62;
    cairo_move_to(cr, cx - bw / 2, bodyBottom);
    cairo_line_to(cr, cx - bw / 2, h * 0.3);
    cairo_curve_to(cr, cx - bw / 2, h * 0.12, cx - 0.2, 0.4, cx, 0.4);
    cairo_curve_to(cr, cx + 0.2, 0.4, cx + bw / 2, h * 0.12, cx + bw / 2, h * 0.3);
    cairo_line_to(cr, cx + bw / 2, bodyBottom);
    cairo_close_path(cr);
    return bw;
}

namespace {

// A shell pointing up with a glowing tracer tail; the ink rim keeps it visible on sand.
void shellPiece(Canvas& c, const Color& hot, const Color& core) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2;
    // Must match the body's base in shellBodyPath, which uses the same 0.62, or the tail would
    // come away from the shell.
    const double bodyBottom = h * 0.62;
    softShape(
        c,
        [&](cairo_t* t) {
            // The scale turns a unit circle into an ellipse. A cairo path is not part of the saved
            // state, so it survives the restore and can be filled afterwards.
            cairo_save(t);
            cairo_translate(t, cx, h * 0.55);
            cairo_scale(t, w * 0.32, h * 0.42);
            circle(t, 0, 0, 1);
            cairo_restore(t);
            cairo_fill(t);
        },
        0, 0, w * 0.2, withAlpha(hot, 0.85));
    // Tracer tail.
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, bodyBottom - 1, 0, h);
    addStop(tail, 0, withAlpha(core, 0.95));
    addStop(tail, 0.4, withAlpha(hot, 0.8));
    addStop(tail, 1, withAlpha(hot, 0));
    // The tail starts 1 unit inside the body and is 0.48 of the width against the body's 0.62, so
    // the body painted next hides its blunt top edge.
    cairo_move_to(cr, cx - w * 0.24, bodyBottom - 1);
    cairo_line_to(cr, cx + w * 0.24, bodyBottom - 1);
    cairo_line_to(cr, cx, h);
    cairo_close_path(cr);
    cairo_set_source(cr, tail);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    const double bw = shellBodyPath(cr, w, h);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - bw / 2, 0, cx + bw / 2, 0);
    addStop(body, 0, core);
    addStop(body, 0.45, mix(core, hot, 0.3));
    addStop(body, 1, shade(hot, 0.75));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// The loading screen's tank, seen from the side, driving to the right.
void loadTankPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const auto& L = palette::kPlayer;
    // Barrel.
    cairo_rectangle(cr, 16, 5.2, 13.2, 2.2);
    fillInk(cr, L.dark, 0.7);
    cairo_rectangle(cr, 26.8, 4.6, 2.6, 3.4);
    fillInk(cr, L.dark, 0.6);
    // Turret.
    polygon(cr, {{9, 9.5}, {10.5, 3.5}, {18.5, 3.0}, {21.5, 6.5}, {21.5, 9.5}});
    fillVertical(cr, 3, L.light, 9.5, L.body, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Hull.
    polygon(cr, {{2, 10}, {27, 10}, {29, 13.5}, {26.5, 15}, {3, 15}, {0.8, 12.5}});
    fillVertical(cr, 10, L.body, 15, L.dark, true);
    setColor(cr, palette::kInk);
    cairo_stroke(cr);
    // Track with road wheels.
    roundedRect(cr, 1.2, 14.2, 27.2, 7.2, 3.6);
    fillInk(cr, rgb(58, 52, 44), 0.8);
    for (int i = 0; i < 5; ++i) {
        // Wheel centres run from 4.9 to 24.9. The track's rounded ends are centred at 4.8 and
        // 24.8, so the outer wheels sit almost concentric with them.
        circle(cr, 4.9 + i * 5.0, 17.8, 2.1);
        fillInk(cr, rgb(130, 122, 104), 0.5);
    }
    cairo_move_to(cr, 12.5, 6.0);
    cairo_line_to(cr, 14.5, 4.6);
    cairo_line_to(cr, 16.5, 6.0);
    setColor(cr, L.mark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

}  // namespace

// Nothing is drawn here: each entry pairs a file name with a function that paints on whatever
// canvas it is later given. The functions capture nothing, so they do not depend on this call's
// locals.
void addVehicleArt(Catalogue& out) {
    out.push_back({"tankP.png", [](Canvas& c) { hullPiece(c, TankKind::Player); }});
    out.push_back({"tankP1.png", [](Canvas& c) { numberedHullPiece(c, TankKind::Player, 1); }});
    out.push_back({"tankP2.png", [](Canvas& c) { numberedHullPiece(c, TankKind::Partner, 2); }});
    out.push_back({"turretP2.png", [](Canvas& c) { turretPiece(c, TankKind::Partner); }});
    out.push_back({"tankE1.png", [](Canvas& c) { hullPiece(c, TankKind::Light); }});
    out.push_back({"tankE2.png", [](Canvas& c) { hullPiece(c, TankKind::Heavy); }});
    out.push_back({"turretP.png", [](Canvas& c) { turretPiece(c, TankKind::Player); }});
    out.push_back({"turretE1.png", [](Canvas& c) { turretPiece(c, TankKind::Light); }});
    out.push_back({"turretE2.png", [](Canvas& c) { turretPiece(c, TankKind::Heavy); }});
    out.push_back({"bulletG.png", [](Canvas& c) { shellPiece(c, rgb(120, 255, 40), rgb(240, 255, 200)); }});
    out.push_back({"bulletR.png", [](Canvas& c) { shellPiece(c, rgb(255, 70, 30), rgb(255, 230, 180)); }});
    out.push_back({"bulletB.png", [](Canvas& c) { shellPiece(c, rgb(60, 170, 255), rgb(225, 245, 255)); }});
    out.push_back({"LoadTank.png", loadTankPiece});
}

}  // namespace art
