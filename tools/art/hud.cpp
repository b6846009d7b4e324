// Controls and plates shown over play: joystick, touch marker, pause button, scoreboard,
// life icon, the tips panel with its buttons, and the three tip pictures.

#include <cmath>

#include "catalogue.h"
#include "fonts.h"
#include "motifs.h"
#include "palette.h"
#include "raster.h"
#include "shapes.h"

namespace art {

namespace {

// Draws the stick's base from back to front: a translucent disc, a metal ring, four arrows and a
// thin inner ring. The radius comes from the width alone, so an image less tall than wide would
// cut the circle at top and bottom.
void joystickOuterPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 1;
    circle(cr, cx, cy, r);
    setColor(cr, rgb(20, 14, 8, 0.38));
    cairo_fill(cr);
    // Metal rim.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Both circles go into one path, so the even-odd rule paints just the 4.5 px band between
    // them; under the winding rule two circles drawn the same way round would fill as a solid
    // disc.
    circle(cr, cx, cy, r);
    circle(cr, cx, cy, r - 4.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    addStop(g, 0, shade(palette::kKhaki, 1.5));
    addStop(g, 1, palette::kKhakiDark);
    cairo_set_source(cr, g);
    // Keeping the path lets the stroke below ink the ring's outer and inner edges in one go.
    cairo_fill_preserve(cr);
    // The context holds its own reference once the pattern is its source, so this drops just the
    // local one.
    cairo_pattern_destroy(g);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The fill rule is part of the context's state and would otherwise carry over into later
    // fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Direction arrows.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Quarter turns about the centre: i = 0 points up, 1 right, 2 down and 3 left, since
        // positive angles turn clockwise with y running down.
        cairo_rotate(cr, i * M_PI / 2);
        // The tip lies 7 px inside the outer radius, which is 2.5 px clear of the ring's inner
        // edge at r - 4.5.
        polygon(cr, {{0, -r + 7}, {5, -r + 13}, {-5, -r + 13}});
        fillInk(cr, palette::kGold, 0.8);
        cairo_restore(cr);
    }
    circle(cr, cx, cy, r * 0.62);
    setColor(cr, rgb(255, 240, 200, 0.25));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The radius stays 2.5 px short of the half width, which leaves room at the edge for the shadow.
// The shadow goes down first, so that the knob covers all of it but the offset rim.
void joystickInnerPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 2.5;
    softShape(
        c,
        [&](cairo_t* t) {
            circle(t, cx, cy, r);
            cairo_fill(t);
        },
        1, 1.5, 1.5, rgb(0, 0, 0, 0.5));
    circle(cr, cx, cy, r);
    // The highlight circle sits up and left of the centre. Its far side reaches about 0.53 r + 0.1
    // r = 0.63 r, inside the outer circle, so the gradient covers the whole knob without a gap.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    addStop(g, 0, shade(palette::kKhaki, 1.9));
    addStop(g, 0.55, palette::kKhaki);
    addStop(g, 1, palette::kKhakiDark);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (double k : {0.7, 0.45}) {
        circle(cr, cx, cy, r * k);
        setColor(cr, rgb(40, 36, 16, 0.5));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy, r * 0.18);
    setColor(cr, palette::kGold);
    cairo_fill(cr);
}

void targetPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 2;
    // Traces the whole sight in the colour already set on the context. It runs twice: first
    // widened in ink, then at normal width in gold. With `widen` 1.6 the arcs are 3.6 px wide
    // under 2.0 px of gold, so 0.8 px of ink shows on each side; the ring, hairs and centre dot
    // get the same margin.
    auto reticle = [&](cairo_t* t, double widen) {
        cairo_set_line_width(t, 2.0 + widen);
        cairo_set_line_cap(t, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i) {
            // The arcs are centred on the diagonals and reach 0.55 rad to each side, which leaves
            // gaps of about 0.47 rad on the axes for the cross hairs.
            double a = i * M_PI / 2 + M_PI / 4;
            // Without a new sub-path cairo would join each arc to the end of the previous one with
            // a straight line.
            cairo_new_sub_path(t);
            cairo_arc(t, cx, cy, r - 2, a - 0.55, a + 0.55);
        }
        cairo_stroke(t);
        cairo_set_line_width(t, 1.6 + widen);
        circle(t, cx, cy, r * 0.45);
        cairo_stroke(t);
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2;
            cairo_move_to(t, cx + std::cos(a) * r * 0.2, cy + std::sin(a) * r * 0.2);
            cairo_line_to(t, cx + std::cos(a) * r * 0.95, cy + std::sin(a) * r * 0.95);
        }
        cairo_stroke(t);
        circle(t, cx, cy, 1.8 + widen / 2);
        cairo_fill(t);
    };
    setColor(cr, withAlpha(palette::kInk, 0.85));
    reticle(cr, 1.6);
    setColor(cr, palette::kGold);
    reticle(cr, 0);
    // Same radius as the dot of the gold pass (1.8 with `widen` 0), so the red replaces it exactly
    // and the ink edge stays.
    circle(cr, cx, cy, 1.8);
    setColor(cr, palette::kRed);
    cairo_fill(cr);
}

void pausePiece(Canvas& c) {
    // A pill button in the corner's upper right, where the touch area lies.
    Canvas& k = c;
    // The width leaves 2 px free at the right: 23 + (width - 25) = width - 2.
    const double x = 23, y = 2, w = c.width() - 25, h = 28;
    buttonBody(k, x, y, w, h, 10, palette::kKhaki, Press::Up, [&](cairo_t* cr, double) {
        // Centres the bars on the button's face, leaving out the lip below it. The button is drawn
        // in its up state alone, so the shift argument is not used.
        const double cx = x + w / 2, cy = y + (h - buttonDepth(h)) / 2;
        for (double dx : {-4.0, 2.0}) {
            roundedRect(cr, cx + dx, cy - 6.5, 3.4, 13, 1);
            fillInk(cr, palette::kGold, 0.8);
        }
    });
}

}  // namespace

// Stands outside the unnamed namespace because the enemies-left plate in marks.cpp is built on it
// too. `corner` must be more than 0.5, or the arc's radius is no longer positive.
void hudPlate(cairo_t* cr, double w, double h, double corner) {
    // Half-pixel insets keep the 1 px outline wholly inside the box instead of losing its outer
    // half at the image's edge.
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, w - 0.5, 0.5);
    cairo_line_to(cr, w - 0.5, h - corner);
    // Runs from the right edge to the bottom edge: with corner 10 the radius is 9.5, so it starts
    // at (w - 0.5, h - 10) and ends at (w - 10, h - 0.5), in line with the straight sides.
    cairo_arc(cr, w - corner, h - corner, corner - 0.5, 0, M_PI / 2);
    cairo_line_to(cr, 0.5, h - 0.5);
    cairo_close_path(cr);
    fillVertical(cr, 0, shade(palette::kLeather, 1.35), h, palette::kLeatherDark, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void hudWell(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, 2.5);
    // Darker at the top than at the bottom, the reverse of the plate's own gradient, which makes
    // the well look sunk. The path is kept for the pale rim.
    fillVertical(cr, y, rgb(16, 10, 4), y + h, rgb(44, 30, 16), true);
    setColor(cr, rgb(255, 220, 160, 0.35));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

namespace {

/// The gold trim along a plate's bottom and right edges, `inset` inside them, round its corner.
void hudTrim(cairo_t* cr, double w, double h, double inset, double radius) {
    cairo_move_to(cr, 0, h - inset);
    // The negative arc goes from the bottom (90 degrees) to the right (0) the short way; cairo_arc
    // would take the other three quarters of the circle. It also draws the straight line from the
    // current point to its start.
    cairo_arc_negative(cr, w - inset - radius, h - inset - radius, radius, M_PI / 2, 0);
    cairo_line_to(cr, w - inset, 0);
    setColor(cr, withAlpha(palette::kGoldDeep, 0.9));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void scoreboardPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    hudPlate(cr, w, h, 10);
    hudTrim(cr, w, h, 3, 7);
    // Recessed wells: the three life slots and the time field.
    hudWell(cr, 16, 3, 27, 18);
    // Starts at x 45, 2 px after the life well, which ends at 16 + 27 = 43.
    hudWell(cr, 45, 2.5, 42, 20);
    // Tank badge on the left: the player's mark.
    drawTankIcon(cr, TankKind::Player, 8.5, 12, 11, 0);
    // Rivets.
    setColor(cr, rgb(210, 170, 100, 0.9));
    for (double rx : {3.0, 92.0}) {
        circle(cr, rx, 27, 0.9);
        cairo_fill(cr);
    }
}

// Player 2's lives plate, right of the enemies left, in the scoreboard's leather and trim: a disc in
// the partner's colour under the HUD's "2" (plate x 1..17) and a well for the three life icons,
// which the game lays at x 17..41, y 4.5..19.5.
void partnerLivesPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    hudPlate(cr, w, h, 7);
    hudTrim(cr, w, h, 2.5, 4.5);
    // Covers x 16..43 and y 3.5..20.5, which leaves 1 px round the icons at the left, top and
    // bottom and 2 px at the right.
    hudWell(cr, 16, 3.5, 27, 17);
    circle(cr, 9, 12, 6.6);
    // The gradient spans the disc exactly: 12 - 6.6 = 5.4 to 12 + 6.6 = 18.6.
    fillVertical(cr, 5.4, palette::kPartner.body, 18.6, palette::kPartner.dark, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    circle(cr, 9, 12, 5.2);
    setColor(cr, withAlpha(palette::kPartner.mark, 0.8));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

void lifePiece(Canvas& c) {
    // A tank shell standing upright: brass case, copper head.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 1.3, 6.2, w - 2.6, h - 7.5, 0.6);
    // Shading runs across the case, from a bright left side to a dark right one, so that the flat
    // shape looks round.
    cairo_pattern_t* brass = cairo_pattern_create_linear(1.3, 0, w - 1.3, 0);
    addStop(brass, 0, rgb(255, 236, 140));
    addStop(brass, 0.4, rgb(232, 184, 60));
    addStop(brass, 1, rgb(150, 100, 20));
    cairo_set_source(cr, brass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(brass);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // The head starts at y 6.6, a little below the case's top at 6.2, so the two overlap and no
    // gap shows. Both curves reach the tip level, at y 0.6, which rounds it slightly.
    cairo_move_to(cr, 1.6, 6.6);
    cairo_curve_to(cr, 1.6, 3.0, w / 2 - 0.5, 0.6, w / 2, 0.6);
    cairo_curve_to(cr, w / 2 + 0.5, 0.6, w - 1.6, 3.0, w - 1.6, 6.6);
    cairo_close_path(cr);
    cairo_pattern_t* copper = cairo_pattern_create_linear(1.6, 0, w - 1.6, 0);
    addStop(copper, 0, rgb(250, 170, 120));
    addStop(copper, 1, rgb(150, 64, 30));
    cairo_set_source(cr, copper);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(copper);
    setColor(cr, palette::kInk);
    // Still uses the 0.7 px line width set for the case.
    cairo_stroke(cr);
    // The base rim stands out 0.5 px past the case on each side (0.8 against 1.3) and hides its
    // bottom edge at h - 1.3.
    cairo_rectangle(cr, 0.8, h - 2.2, w - 1.6, 1.6);
    fillInk(cr, rgb(200, 150, 40), 0.5);
}

void tipsPanelPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
    fillVertical(cr, 0, shade(palette::kLeather, 0.95), h, palette::kLeatherDark, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    roundedRect(cr, 3.5, 3.5, w - 7, h - 7, 7.5);
    setColor(cr, withAlpha(palette::kGoldDeep, 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Rule under the title and the picture's well (the picture sits at 8..68, 46..106).
    cairo_move_to(cr, 40, 24.5);
    cairo_line_to(cr, w - 40, 24.5);
    setColor(cr, withAlpha(palette::kGold, 0.45));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Spans 6..70 by 44..108, a dark margin of 2 px on every side of the picture. It must move
    // together with the picture's position.
    roundedRect(cr, 6, 44, 64, 64, 5);
    setColor(cr, rgb(10, 6, 2, 0.6));
    cairo_fill(cr);
}

// Round tip control with a gold symbol.
void tipButtonPiece(Canvas& c, int symbol) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, w / 2, palette::kLeather, Press::Up, [&](cairo_t* cr, double) {
        const double cx = w / 2, cy = (h - buttonDepth(h)) / 2 + 0.5;
        if (symbol == 0) {
            // Both bars share one path, so the ink pass is finished before the gold pass starts
            // and no ink line cuts through the crossing. The widths 4.4 and 2.6 leave 0.9 px of
            // ink round the gold.
            cairo_move_to(cr, cx - 4.5, cy - 4.5);
            cairo_line_to(cr, cx + 4.5, cy + 4.5);
            cairo_move_to(cr, cx + 4.5, cy - 4.5);
            cairo_line_to(cr, cx - 4.5, cy + 4.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, palette::kInk);
            cairo_set_line_width(cr, 4.4);
            cairo_stroke_preserve(cr);
            setColor(cr, palette::kGold);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
        } else {
            double d = symbol < 0 ? -1 : 1;
            // `d` mirrors the triangle about cx: at -1 the tip is at cx - 5.5 and the base at cx +
            // 3.5.
            polygon(cr, {{cx + d * 5.5, cy}, {cx - d * 3.5, cy - 6}, {cx - d * 3.5, cy + 6}});
            fillInk(cr, palette::kGold, 1.0);
        }
    });
}

void tipsIconPiece(Canvas& c) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, w / 2, palette::kLeather, Press::Up, [&](cairo_t* cr, double) {
        fonts::select(cr, fonts::kTitle, 21);
        fonts::centredTextPath(cr, "?", w / 2, (h - buttonDepth(h)) / 2 + 0.5);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2.0);
        // The fill comes after the stroke and covers its inner half, so 1 px of ink stays outside
        // the glyph and its strokes keep their full weight.
        cairo_stroke_preserve(cr);
        setColor(cr, palette::kGold);
        cairo_fill(cr);
    });
}

// Background of a tip picture: a patch of sand in a rounded frame.
void pictureFrame(Canvas& c) {
    roundedRect(c.cr(), 1, 1, c.width() - 2, c.height() - 2, 5);
    paintFloor(c, sandFloor, 0, 0, c.width(), c.height(), true);
}

// Call it last, so the outline lies over figures that reach the edge. It repeats the rectangle of
// pictureFrame, whose path is gone by then; the two must stay equal.
void pictureBorder(Canvas& c) {
    roundedRect(c.cr(), 1, 1, c.width() - 2, c.height() - 2, 5);
    setColor(c.cr(), palette::kInk);
    cairo_set_line_width(c.cr(), 1.5);
    cairo_stroke(c.cr());
}

// The fingertip is the origin, and the finger runs 30 px down from it before the turn. Turning
// therefore leaves the tip at (tipX, tipY), and a negative angle swings the other end to the
// right: at -0.35 it lies about 10 px right of the tip and 28 px below.
void finger(cairo_t* cr, double tipX, double tipY, double angle) {
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle);
    roundedRect(cr, -4.5, 0, 9, 30, 4.5);
    fillVertical(cr, 0, rgb(246, 204, 170), 30, rgb(214, 160, 126), true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    roundedRect(cr, -2.8, 1.5, 5.6, 6, 2.5);
    setColor(cr, rgb(255, 236, 222));
    cairo_fill(cr);
    cairo_restore(cr);
}

void arrowLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double a = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x0, y0);
    // The shaft stops 3 px short, under the head, which reaches from 5 px before the end point to
    // 1 px past it. From (40, 20) to (52, 10) the shaft ends near (49.7, 11.9), so its blunt end
    // does not show.
    cairo_line_to(cr, x1 - std::cos(a) * 3, y1 - std::sin(a) * 3);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kGold);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x1, y1);
    cairo_rotate(cr, a);
    polygon(cr, {{1, 0}, {-5, -4}, {-5, 4}});
    fillInk(cr, palette::kGold, 0.9);
    cairo_restore(cr);
}

void joystickPreviewPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    pictureFrame(c);
    circle(cr, 26, 30, 17);
    setColor(cr, rgb(20, 14, 8, 0.35));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kKhaki);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The knob is pushed 7 px right and 5 px up from the base's centre at (26, 30). The arrow
    // starts the same offset further on, and the finger's tip rests on the knob's centre.
    circle(cr, 33, 25, 8.5);
    fillInk(cr, shade(palette::kKhaki, 1.4), 1.0);
    arrowLine(cr, 40, 20, 52, 10);
    finger(cr, 33, 25, -0.35);
    pictureBorder(c);
}

void targetPreviewPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    pictureFrame(c);
    // An eighth of a turn aims the tank up and right. Tank (16, 44), shell path and crosshair (42,
    // 18) all lie on one diagonal, so moving one of them means moving the others.
    drawTankIcon(cr, TankKind::Player, 16, 44, 16, M_PI / 4);
    // Dotted shell path to the tap.
    const double dash[] = {2.0, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 22, 38);
    cairo_line_to(cr, 40, 20);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Dashes stay set on the context, so without this the rings, the finger and the border would
    // come out dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Crosshair where the tap lands, with the ripple of the tap.
    for (double r : {9.0, 5.0}) {
        circle(cr, 42, 18, r);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke_preserve(cr);
        setColor(cr, palette::kGold);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The tip is placed 4 px right of and below the crosshair's centre, which keeps the centre in
    // view.
    finger(cr, 46, 22, -0.6);
    pictureBorder(c);
}

void missionPreviewPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    pictureFrame(c);
    // Outer wall on the right with an open door.
    cairo_rectangle(cr, 48, 0, 12, 22);
    cairo_rectangle(cr, 48, 38, 12, 22);
    fillInk(cr, rgb(222, 210, 186), 1.0);
    cairo_rectangle(cr, 50, 18, 8, 4);
    cairo_rectangle(cr, 50, 38, 8, 4);
    fillInk(cr, palette::kHazard, 0.6);
    // A destroyed enemy, and the player heading for the exit.
    drawTankIcon(cr, TankKind::Light, 17, 16, 15, 0.4);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, 10, 9 + i * 0);
        cairo_line_to(cr, 24, 23);
        cairo_move_to(cr, 24, 9);
        cairo_line_to(cr, 10, 23);
    }
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kRed);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    // A quarter turn makes the tank face right, towards the wall; the arrow ends at (56, 30), the
    // middle of the door's height.
    drawTankIcon(cr, TankKind::Player, 20, 44, 15, M_PI / 2);
    arrowLine(cr, 31, 37, 56, 30);
    pictureBorder(c);
}

}  // namespace

// Registers each image name with the function that draws it; nothing is drawn here. The three tip
// buttons share one function, so small lambdas fix its `symbol` argument and leave the canvas as
// the single parameter.
void addHudArt(Catalogue& out) {
    out.push_back({"JoystickOuter.png", joystickOuterPiece});
    out.push_back({"JoystickInner.png", joystickInnerPiece});
    out.push_back({"Target.png", targetPiece});
    out.push_back({"PauseButton.png", pausePiece});
    out.push_back({"Scoreboard.png", scoreboardPiece});
    out.push_back({"Life.png", lifePiece});
    out.push_back({"PartnerLives.png", partnerLivesPiece});
    out.push_back({"TutorialBg.png", tipsPanelPiece});
    out.push_back({"TutorialX.png", [](Canvas& c) { tipButtonPiece(c, 0); }});
    out.push_back({"TutorialLeft.png", [](Canvas& c) { tipButtonPiece(c, -1); }});
    out.push_back({"TutorialRight.png", [](Canvas& c) { tipButtonPiece(c, 1); }});
    out.push_back({"TutorialIcon.png", tipsIconPiece});
    out.push_back({"JoystickPreview.png", joystickPreviewPiece});
    out.push_back({"TargetPreview.png", targetPreviewPiece});
    out.push_back({"MissionPreview.png", missionPreviewPiece});
}

}  // namespace art
