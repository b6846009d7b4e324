// Buttons and their pressed looks, the chooser cards, popup parts, star bars and the loading
// bar. Every button is the same khaki (or leather, or blue) plate of buttonBody(): it stands
// on a dark lip and sinks onto it when pressed.

#include <cmath>
#include <string>

#include "catalogue.h"
#include "fonts.h"
#include "motifs.h"
#include "noise.h"
#include "palette.h"
#include "raster.h"
#include "shapes.h"

namespace art {

namespace {

// Draws the chevrons inside the buttonBody() callback, where shift moves them with the plate. The
// caption comes afterwards, outside the callback, and so has to add its own offset when pressed.
void menuButton(Canvas& c, const char* caption, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, 12, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        // The middle of the plate's face, leaving out the lip below it. The shift keeps the
        // drawing on the plate as it sinks.
        const double cy = (h - buttonDepth(h)) / 2 + shift;
        // Chevrons at both ends frame the caption.
        for (double side : {-1.0, 1.0}) {
            // The side factor mirrors the chevron so that both tips point outwards. With w = 200
            // the right one has x = 180, its ends at 176 and its tip at 183; the left one has ends
            // at 24 and its tip at 17.
            double x = w / 2 + side * (w / 2 - 20);
            cairo_move_to(cr, x - side * 4, cy - 8);
            cairo_line_to(cr, x + side * 3, cy);
            cairo_line_to(cr, x - side * 4, cy + 8);
            setColor(cr, palette::kInk);
            cairo_set_line_width(cr, 4.2);
            // Keeping the path lets the gold go over the same line. The widths 4.2 and 2.2 leave 1
            // pixel of ink on each side, and the wide stroke must come first or it would hide the
            // gold.
            cairo_stroke_preserve(cr);
            setColor(cr, press == Press::Down ? palette::kGoldDeep : palette::kGold);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
    });
    goldText(c, fonts::kTitle, 25, caption, w / 2,
             (h - buttonDepth(h)) / 2 + (press == Press::Down ? 2.5 : 0));
    if (press == Press::Down) {
        // Dim the caption a little with the plate.
        cairo_t* cr = c.cr();
        // Laid over the finished button, so plate, chevrons and caption darken together.
        roundedRect(cr, 1, 1, w - 2, h - 2, 12);
        setColor(cr, rgb(0, 0, 0, 0.12));
        cairo_fill(cr);
    }
}

// A corner radius of half the height rounds the plate's ends fully. The star is built from the
// shifted centre, and its gradient uses the same centre, so the shading travels with it when
// pressed.
void rateButton(Canvas& c, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, h / 2, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        const double cx = w / 2, cy = (h - buttonDepth(h)) / 2 + shift + 1;
        starPath(cr, cx, cy, 22, 9.5);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 22, 0, cy + 18);
        addStop(g, 0, palette::kGoldPale);
        addStop(g, 0.5, press == Press::Down ? palette::kGoldDeep : palette::kGold);
        addStop(g, 1, palette::kGoldDeep);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the source pattern, so this only gives up the
        // local one.
        cairo_pattern_destroy(g);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    });
}

// Rank badge standing in the menu's lower-left corner (its bottom 21 pixels lie off screen).
void badgePiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2;
    // Only builds the path and leaves filling or stroking to the caller. It takes the context as
    // an argument because softShape() hands its callback one to draw on, while the badge itself
    // goes to the canvas.
    auto shield = [&](cairo_t* t) {
        cairo_move_to(t, 6, 14);
        cairo_line_to(t, w - 6, 14);
        cairo_line_to(t, w - 6, h * 0.55);
        cairo_curve_to(t, w - 6, h * 0.8, cx + 10, h - 8, cx, h - 2);
        cairo_curve_to(t, cx - 10, h - 8, 6, h * 0.8, 6, h * 0.55);
        cairo_close_path(t);
    };
    // Has to come before the badge, which then covers all but the offset edge of this dark copy.
    softShape(
        c,
        [&](cairo_t* t) {
            shield(t);
            cairo_fill(t);
        },
        2, 3, 3, rgb(0, 0, 0, 0.55));
    shield(cr);
    fillVertical(cr, 14, shade(palette::kKhaki, 1.3), h, palette::kKhakiDark, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_save(cr);
    // Shrinks the shield about its vertical centre line for an inner border. A point ends at x =
    // cx + 0.86 * (x - cx) and y = 0.9 * (y + 8), so the top edge moves from 14 to 19.8.
    cairo_translate(cr, cx, 0);
    cairo_scale(cr, 0.86, 0.9);
    cairo_translate(cr, -cx, 8);
    shield(cr);
    // Cairo keeps the path as already transformed, so the outline stays small after the restore.
    // Stroking only now gives an even 1.5 pixel line, which the unequal scales would otherwise
    // distort.
    cairo_restore(cr);
    setColor(cr, palette::kGoldDeep);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Three chevrons pointing up, 11 pixels apart. The first has y = 40, with its tip at 38 and
    // its ends at 48; the ink shows 1.25 pixels on each side of the gold.
    for (int i = 0; i < 3; ++i) {
        double y = 40 + i * 11;
        cairo_move_to(cr, cx - 24, y + 8);
        cairo_line_to(cr, cx, y - 2);
        cairo_line_to(cr, cx + 24, y + 8);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        setColor(cr, palette::kGold);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    }
    // Centred on the shield's top edge at y = 14 and drawn last, so it lies over both borders. Its
    // radius of 13 just stays inside the image's top.
    starPath(cr, cx, 14, 13, 5.5);
    fillInk(cr, palette::kGold, 1.4);
}

// The plate is inset by 2 pixels on each side, so its lip depth must be taken from h - 4, the
// height that buttonBody() is given, and not from the full height.
void backButton(Canvas& c, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 2, 2, w - 4, h - 4, 9, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        // The face starts at y = 2 and is h - 4 - depth high, so its middle is 2 + (h - 4 - depth)
        // / 2, which is (h - depth) / 2. The extra 1 sets the arrow slightly lower.
        const double cy = (h - buttonDepth(h - 4)) / 2 + shift + 1, cx = w / 2;
        // A return arrow: a hook bending back to the left.
        cairo_new_path(cr);
        // Angles grow clockwise on screen because y points down, so the arc runs from the top
        // through the right to the bottom. The path must be empty beforehand, or cairo_arc would
        // join the old point to the arc with a line.
        cairo_arc(cr, cx + 3, cy, 7, -M_PI / 2, M_PI / 2);
        cairo_line_to(cr, cx - 4, cy + 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 5.6);
        cairo_stroke_preserve(cr);
        setColor(cr, palette::kGold);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        // The tip lies at cy - 7, the height of the arc's upper end, so the head belongs to that
        // end and points left.
        polygon(cr, {{cx - 12, cy - 7}, {cx - 2, cy - 14}, {cx - 2, cy}});
        fillInk(cr, palette::kGold, 1.0);
    });
}

// One drawing serves both directions: dir is 1 for right and -1 for left, and it multiplies each
// horizontal offset from the centre.
void pageButton(Canvas& c, double dir, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 2, 2, w - 4, h - 4, 9, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        const double cy = (h - buttonDepth(h - 4)) / 2 + shift + 1, cx = w / 2;
        // The trailing arrowhead is drawn first and the leading one over it, whichever way they
        // point. For dir = 1 the first spans cx - 10 to cx + 1 and the second cx to cx + 11, so
        // they overlap by 1 pixel.
        for (double off : {-5.0, 5.0}) {
            double x = cx + off * dir;
            polygon(cr, {{x + dir * 6, cy}, {x - dir * 5, cy - 9}, {x - dir * 5, cy + 9}});
            fillInk(cr, palette::kGold, 1.0);
        }
    });
}

// Pack card: a window onto the pack's terrain, the rank insignia and the pack's name.
void packButton(Canvas& c, int pack, Press press) {
    const double w = c.width(), h = c.height();
    const bool down = press == Press::Down;
    buttonBody(c, 0, 0, w, h, 16, palette::kLeather, press, [&](cairo_t* cr, double shift) {
        // The window's height is what remains of the face after a margin of 9 above and below and
        // 30 pixels for the name.
        const double m = 9, ih = h - buttonDepth(h) - 2 * m - 30;
        roundedRect(cr, m, m + shift, w - 2 * m, ih, 9);
        // The floor is confined to the rounded rectangle set just before. Any pack number other
        // than 1 gets the second pack's look, here and in the choices below.
        paintFloor(c, pack == 1 ? sandFloor : clayFloor, 0, 0, w, h, true);
        // The window's outline is built afresh for the ink edge, so the stroke does not depend on
        // what painting the floor leaves of the path.
        roundedRect(cr, m, m + shift, w - 2 * m, ih, 9);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const double cx = w / 2, cy = m + shift + ih / 2;
        // Insignia: the officer's star, the lieutenant's two bars under a star.
        softShape(
            c,
            [&](cairo_t* t) {
                // These shapes must match the ones filled with gold below, or the shadow would not
                // fit the insignia.
                if (pack == 1) {
                    starPath(t, cx, cy, 30, 13);
                } else {
                    starPath(t, cx, cy - 17, 17, 7.5);
                    roundedRect(t, cx - 30, cy + 2, 60, 9, 2);
                    roundedRect(t, cx - 30, cy + 15, 60, 9, 2);
                }
                cairo_fill(t);
            },
            2, 3, 3, rgb(0, 0, 0, 0.6));
        // One gradient spans the whole insignia, so star and bars are lit as a single piece. The
        // second pack's star reaches cy - 34, above the gradient's start, where cairo carries on
        // the first colour.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 30, 0, cy + 30);
        addStop(g, 0, palette::kGoldPale);
        addStop(g, 0.5, palette::kGold);
        addStop(g, 1, palette::kGoldDeep);
        if (pack == 1) {
            starPath(cr, cx, cy, 30, 13);
        } else {
            starPath(cr, cx, cy - 17, 17, 7.5);
            roundedRect(cr, cx - 30, cy + 2, 60, 9, 2);
            roundedRect(cr, cx - 30, cy + 15, 60, 9, 2);
        }
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    });
    // The callback's shift is out of reach here, so the caption's travel is worked out again as
    // three quarters of the lip: a lip of 8 pixels moves it by 6.
    const double shift = down ? buttonDepth(h) * 0.75 : 0;
    // The window ends 39 pixels above the face's lower edge, so 21 puts the name about midway in
    // the strip between. The longer name gets the smaller type to fit the width.
    goldText(c, fonts::kTitle, pack == 1 ? 22 : 19, pack == 1 ? "Officer" : "Lieutenant", w / 2,
             h - buttonDepth(h) - 21 + shift);
    if (down) {
        roundedRect(c.cr(), 1, 1, w - 2, h - 2, 16);
        setColor(c.cr(), rgb(0, 0, 0, 0.18));
        cairo_fill(c.cr());
    }
}

// Level card frame: a plate with a window for the preview (x 12..87, y 14..63) and a
// strip for the stars below it. Pressed, the plate glows gold round the window.
void levelFrame(Canvas& c, Press press) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool down = press == Press::Down;
    const double wx = 12.5, wy = 14.5, ww = 74, wh = 48;
    // With the even-odd rule the inner rectangle of the same path counts as outside, which cuts
    // the window out of the plate and leaves it transparent.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, 1, 1, w - 2, h - 2, 9);
    roundedRect(cr, wx, wy, ww, wh, 3);
    fillVertical(cr, 0, shade(palette::kLeather, down ? 1.0 : 1.4), h,
                 shade(palette::kLeatherDark, down ? 0.8 : 1.0), true);
    // The fill kept the path, so this single stroke inks both the plate's edge and the window's.
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The fill rule stays in the context until changed, so the usual one is put back for the
    // shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, 3.5, 3.5, w - 7, h - 7, 7);
    setColor(cr, withAlpha(palette::kGoldDeep, 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Well for the star bar.
    roundedRect(cr, 12, h - 19.5, 73, 16, 4);
    setColor(cr, rgb(12, 8, 4, 0.55));
    cairo_fill(cr);
    // Lies 1 pixel outside the window, so the 2.6 pixel gold line reaches only 0.3 pixels into it
    // and the preview area stays almost whole.
    roundedRect(cr, wx - 1, wy - 1, ww + 2, wh + 2, 4);
    if (down) {
        setColor(cr, withAlpha(palette::kGold, 0.95));
        cairo_set_line_width(cr, 2.6);
    } else {
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.4);
    }
    cairo_stroke(cr);
    if (down) {
        // A thin gold wash over the opening itself, which until now was left clear by the even-odd
        // fill.
        roundedRect(cr, wx, wy, ww, wh, 3);
        setColor(cr, rgb(255, 217, 0, 0.18));
        cairo_fill(cr);
    }
}

// Unlike the frame, this piece is opaque: sand over its whole area, darkened by a translucent
// brown, with the padlock on top. The order matters, since the brown would otherwise dull the
// padlock too.
void lockPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2 + 3;
    paintFloor(c, sandFloor, 0, 0, w, h, false);
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, rgb(30, 18, 8, 0.55));
    cairo_fill(cr);
    // Padlock.
    cairo_new_path(cr);
    // From pi to 2 pi the arc passes over the top, from the left end to the right. The right leg
    // carries on from there; the left leg needs its own starting point, or a line would cross the
    // shackle.
    cairo_arc(cr, cx, cy - 6, 7, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 7, cy - 2);
    cairo_move_to(cr, cx - 7, cy - 2);
    cairo_line_to(cr, cx - 7, cy - 6);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColor(cr, rgb(190, 190, 184));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Drawn after the shackle, whose legs end at cy - 2, so that the body starting at cy - 3 hides
    // their ends.
    roundedRect(cr, cx - 11, cy - 3, 22, 16, 2.5);
    fillVertical(cr, cy - 3, palette::kGold, cy + 13, palette::kGoldDeep, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Circle and slot overlap between cy + 4 and cy + 5.7 and are filled as one path, so they
    // merge into a single keyhole.
    circle(cr, cx, cy + 3.5, 2.2);
    cairo_rectangle(cr, cx - 1, cy + 4, 2, 5);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
}

// Popup frame: leather border, sand-coloured inner panel (for dark olive text), gold trim.
// It is stretched vertically, so nothing in it depends on the height but the rivets.
void popupFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The half pixel inset keeps the whole 1 pixel outline inside the image; on the very edge half
    // of it would be cut off.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
    fillVertical(cr, 0, shade(palette::kLeather, 1.3), h, palette::kLeatherDark, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    roundedRect(cr, 9, 9, w - 18, h - 18, 8);
    // Mid-toned khaki sand: dark olive text and embossed gold both read on it.
    paintFloor(
        c, [](double x, double y) { return mix(sandFloor(x * 0.5, y * 0.5 + 90), rgb(128, 112, 66), 0.55); },
        0, 0, w, h, true);
    // Set again after the floor for three uses in a row: a faint dark veil, the gold line and the
    // ink line, with the first two calls preserving it.
    roundedRect(cr, 9, 9, w - 18, h - 18, 8);
    setColor(cr, rgb(0, 0, 0, 0.05));
    cairo_fill_preserve(cr);
    setColor(cr, palette::kGoldDeep);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke_preserve(cr);
    // Here the ink is the narrower line and goes on top, leaving 0.65 pixels of gold on each side
    // of a dark groove.
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    setColor(cr, rgb(226, 186, 110));
    // The rivets sit 4.8 pixels in from both edges at each corner, about the middle of the 9 pixel
    // leather border.
    for (auto [x, y] : {std::pair{4.8, 4.8}, {w - 4.8, 4.8}, {4.8, h - 4.8}, {w - 4.8, h - 4.8}}) {
        circle(cr, x, y, 1.6);
        fillInk(cr, rgb(226, 186, 110), 0.6);
    }
}

// Medallion straddling the popup's top edge: gold rim, leather field, the player's tank, stars.
void popupMedal(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2 - 3, cy = h / 2, r = 44;
    // Laurel-like wings.
    for (double side : {-1.0, 1.0}) {
        // Five leaves climb each side from near the bottom, which is pi / 2 as y points down. The
        // offsets run from 0.5 to 1.7 radians, so the last leaf is just above the medallion's
        // middle. They are drawn first, and the disc covers their inner parts.
        for (int i = 0; i < 5; ++i) {
            double a = M_PI / 2 + side * (0.5 + i * 0.3);
            double x = cx + std::cos(a) * (r + 2), y = cy + std::sin(a) * (r + 2) * 0.95;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + side * M_PI / 2.4);
            // Turns the unit circle below into a leaf 12 long and 5.2 wide. The restore comes
            // before fillInk(), so the ink outline is not stretched along with it.
            cairo_scale(cr, 6, 2.6);
            circle(cr, 0, 0, 1);
            cairo_restore(cr);
            fillInk(cr, palette::kGoldDeep, 0.8);
        }
    }
    softShape(
        c,
        [&](cairo_t* t) {
            circle(t, cx, cy, r);
            cairo_fill(t);
        },
        1.5, 2.5, 3, rgb(0, 0, 0, 0.6));
    circle(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    addStop(g, 0, palette::kGoldPale);
    addStop(g, 0.5, palette::kGold);
    addStop(g, 1, palette::kGoldDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The leather-edged field is 7 pixels smaller in radius than the gold disc, and that
    // difference is the rim left showing.
    circle(cr, cx, cy, r - 7);
    paintFloor(c, sandFloor, 0, 0, w, h, true);
    circle(cr, cx, cy, r - 7);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawTankIcon(cr, TankKind::Player, cx, cy + 4, 40, 0);
    for (int i = -1; i <= 1; ++i) {
        // The outer two stars sit 14 pixels to the sides and 3 lower than the middle one, so the
        // row bends with the rim.
        starPath(cr, cx + i * 14, cy - r + 14 + std::abs(i) * 3, 5.5, 2.3);
        fillInk(cr, palette::kGold, 0.8);
    }
}

// Passes no callback to buttonBody(), so the plate stays bare and only its colour and press state
// vary.
void plainButton(Canvas& c, const Color& face, Press press) {
    buttonBody(c, 0, 0, c.width(), c.height(), 9, face, press);
}

void retryButton(Canvas& c, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, w / 2, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        const double cx = w / 2, cy = (h - buttonDepth(h)) / 2 + shift + 0.5;
        cairo_new_path(cr);
        // Runs clockwise from -63 to 261 degrees, which is 324 degrees of circle with a 36 degree
        // gap near the top.
        cairo_arc(cr, cx, cy, 9, -M_PI * 0.35, M_PI * 1.45);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 5.6);
        cairo_stroke_preserve(cr);
        setColor(cr, palette::kGold);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        // The point where the arc starts, about (cx + 4.1, cy - 8). Radius and angle must stay the
        // same as in the arc, or the arrowhead comes off the line.
        double ax = cx + 9 * std::cos(-M_PI * 0.35), ay = cy + 9 * std::sin(-M_PI * 0.35);
        polygon(cr, {{ax + 6, ay - 4}, {ax + 2, ay + 7}, {ax - 6, ay - 2}});
        fillInk(cr, palette::kGold, 1.0);
    });
}

/// The quit icon of the desktop menu: a power sign on a round plate.
void quitButton(Canvas& c, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, w / 2, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        const double cx = w / 2, cy = (h - buttonDepth(h)) / 2 + shift + 0.5, r = w * 0.22;
        // cairo_stroke uses up the path, so the shape is passed in as a function and built once
        // for the ink pass and again for the narrower gold pass.
        auto stroke = [&](auto path) {
            for (int pass = 0; pass < 2; ++pass) {
                cairo_new_path(cr);
                path();
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                setColor(cr, pass == 0 ? palette::kInk : palette::kGold);
                cairo_set_line_width(cr, pass == 0 ? 4.6 : 2.4);
                cairo_stroke(cr);
            }
        };
        // Leaves 72 degrees open at the top, from 234 to 306 degrees, and the upright bar drawn
        // next passes through that gap.
        stroke([&] { cairo_arc(cr, cx, cy, r, -M_PI * 0.3, M_PI * 1.3); });
        stroke([&] {
            cairo_move_to(cr, cx, cy - r - 2);
            cairo_line_to(cr, cx, cy - 1);
        });
    });
}

/// The options icon: a gear on a round plate.
void optionsButton(Canvas& c, Press press) {
    const double w = c.width(), h = c.height();
    buttonBody(c, 0, 0, w, h, w / 2, palette::kKhaki, press, [&](cairo_t* cr, double shift) {
        const double cx = w / 2, cy = (h - buttonDepth(h)) / 2 + shift + 0.5;
        const double outer = w * 0.3, inner = w * 0.21, hole = w * 0.09;
        cairo_new_path(cr);
        constexpr int TEETH = 8;
        // Each tooth takes four points, a quarter of its 45 degrees apart: inner, outer, outer,
        // inner. For i = 5 the integer division gives tooth 1, so the angle is 1.25 * 45 = 56.25
        // degrees at the outer radius.
        for (int i = 0; i < TEETH * 4; ++i) {
            const double a = (i / 4 + (i % 4) * 0.25) * 2 * M_PI / TEETH;
            const double r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        // Closing the outline leaves a current point at its start, and without a new sub-path the
        // arc would be joined to it by a line.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, hole, 0, -2 * M_PI);
        // Even-odd makes the inner circle a hole. The rule outlasts this callback, so it is set
        // back to winding once the gear is done.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColor(cr, palette::kGold);
        cairo_fill_preserve(cr);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    });
}

// The filled and the empty bar share the same star positions and sizes, so at equal image sizes
// they lie exactly on top of each other.
void starBar(Canvas& c, bool filled) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), step = w / 5;
    for (int i = 0; i < 5; ++i) {
        // Each star is centred in its fifth of the width: a bar 70 wide gives 7, 21, 35, 49 and
        // 63. The centre lies 0.6 below the middle and the radius is h / 2 + 0.4, which puts the
        // upper tip at 0.2, just inside the image.
        double cx = step * (i + 0.5), cy = h / 2 + 0.6;
        starPath(cr, cx, cy, h / 2 + 0.4, h * 0.22);
        if (filled) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            addStop(g, 0, palette::kGoldPale);
            addStop(g, 0.5, palette::kGold);
            addStop(g, 1, palette::kGoldDeep);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
        } else {
            setColor(cr, rgb(40, 30, 20, 0.55));
            cairo_fill_preserve(cr);
        }
        setColor(cr, filled ? palette::kInk : withAlpha(palette::kGoldDeep, 0.9));
        cairo_set_line_width(cr, 0.8);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

// A clipping mask: opaque white where the masked image shows, which is the whole bar.
void maskPiece(Canvas& c) {
    cairo_set_source_rgb(c.cr(), 1, 1, 1);
    cairo_paint(c.cr());
}

// Fill of the loading bar; the trough it fills is drawn in the loading background.
void loadProgressPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A radius of half the bar's height gives fully round ends.
    roundedRect(cr, 4, 6, w - 8, h - 12, (h - 12) / 2);
    cairo_save(cr);
    // Clips the stripes and the highlight to the bar while keeping the path for the gradient fill.
    // The path is then dropped, or the bar itself would be filled again together with the stripes.
    cairo_clip_preserve(cr);
    fillVertical(cr, 6, palette::kGoldPale, h - 6, rgb(214, 120, 20), true);
    cairo_new_path(cr);
    // The stripes are 6 wide with gaps of 6 and lean right by h - 12 on their way up. Starting at
    // -h lets the slant cover the left end too: with h = 30 the first one runs from x = -30 at the
    // bottom to -12 at the top.
    for (double x = -h; x < w + h; x += 12) {
        polygon(cr, {{x, h - 6}, {x + 6, h - 6}, {x + 6 + (h - 12), 6}, {x + (h - 12), 6}});
    }
    setColor(cr, rgb(255, 255, 255, 0.22));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 6, w, 3);
    setColor(cr, rgb(255, 255, 255, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    // The edge is stroked after the clip has been lifted, otherwise its outer half would be cut
    // away. The fills used up the earlier path, so it is built again.
    roundedRect(cr, 4, 6, w - 8, h - 12, (h - 12) / 2);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

}  // namespace

// Takes a position and size so that a switch can be drawn anywhere on a canvas. The plate is
// always drawn up and the callback ignores its shift; the state shows in the symbol's colour, the
// slash and the lamp.
void drawSoundSwitch(Canvas& c, SwitchKind kind, bool off, double x, double y, double w, double h) {
    buttonBody(c, x + 1, y + 1, w - 2, h - 2, 8, palette::kLeather, Press::Up, [&](cairo_t* cr, double) {
        // The symbol hangs a fixed 21 pixels below the top and the lamp stands 15 above the
        // bottom, so a change of height alters only the space between them.
        const double cx = x + w / 2, cy = y + 21;
        const Color icon = off ? rgb(170, 150, 110) : palette::kGold;
        if (kind == SwitchKind::Effects) {
            polygon(cr, {{cx - 9, cy - 4},
                         {cx - 4, cy - 4},
                         {cx + 2, cy - 10},
                         {cx + 2, cy + 10},
                         {cx - 4, cy + 4},
                         {cx - 9, cy + 4}});
            fillInk(cr, icon, 1.2);
            // Two sound waves, arcs of 0.8 radians to either side of straight right, centred on
            // the middle of the speaker's mouth at cx + 2.
            for (double r : {5.5, 9.5}) {
                cairo_new_path(cr);
                cairo_arc(cr, cx + 2, cy, r, -0.8, 0.8);
                setColor(cr, icon);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            }
        } else {
            // A pair of beamed quavers.
            for (double dx : {-6.0, 5.0}) {
                cairo_save(cr);
                // The unit circle is scaled, then turned, then moved, the reverse of the order of
                // these calls. That gives a tilted oval note head of 8.4 x 6.
                cairo_translate(cr, cx + dx - 1.5, cy + 7);
                cairo_rotate(cr, -0.4);
                cairo_scale(cr, 4.2, 3.0);
                circle(cr, 0, 0, 1);
                cairo_restore(cr);
                fillInk(cr, icon, 1.0);
                cairo_rectangle(cr, cx + dx + 1.3, cy - 9, 1.8, 16);
                fillInk(cr, icon, 0.6);
            }
            // The beam's ends meet the stems' outer edges: the left stem starts at cx - 6 + 1.3 =
            // cx - 4.7 and the right one ends at cx + 5 + 1.3 + 1.8 = cx + 8.1. Moving a note
            // means moving these corners as well.
            polygon(cr, {{cx - 4.7, cy - 9}, {cx + 8.1, cy - 12}, {cx + 8.1, cy - 8}, {cx - 4.7, cy - 5}});
            fillInk(cr, icon, 0.8);
        }
        // Comes after the symbol so that the slash crosses over it, with ink under the red to set
        // it apart.
        if (off) {
            cairo_move_to(cr, cx - 11, cy + 11);
            cairo_line_to(cr, cx + 11, cy - 11);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, palette::kInk);
            cairo_set_line_width(cr, 5.5);
            cairo_stroke_preserve(cr);
            setColor(cr, palette::kRed);
            cairo_set_line_width(cr, 3.2);
            cairo_stroke(cr);
        }
        // Lamp: green while on, red while off.
        const double ly = y + h - 15;
        circle(cr, cx, ly, 4.2);
        // The small inner circle sits up and to the left of the lamp's centre, which places the
        // highlight there.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 1.2, ly - 1.2, 0.4, cx, ly, 4.2);
        addStop(g, 0, off ? rgb(255, 170, 150) : rgb(200, 255, 170));
        addStop(g, 1, off ? rgb(150, 20, 10) : rgb(40, 140, 30));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, palette::kInk);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    });
}

// Adds pairs of a file name and a painter. Nothing is drawn here; each painter takes its
// measurements from the canvas it is later given. A button and its Over image share one function
// and differ only in the Press value, which keeps the two aligned.
void addButtonArt(Catalogue& out) {
    const std::pair<const char*, const char*> menu[] = {
        {"StartGame", "Start Game"}, {"LevelSelect", "Level Select"}, {"HighScores", "High Scores"}};
    for (auto [stem, caption] : menu) {
        std::string s = stem;
        std::string text = caption;
        // The painter runs after this loop has moved on, so it owns a copy of the caption; a
        // reference to text would be left dangling.
        out.push_back({s + "Button.png", [text](Canvas& c) { menuButton(c, text.c_str(), Press::Up); }});
        out.push_back(
            {s + "ButtonOver.png", [text](Canvas& c) { menuButton(c, text.c_str(), Press::Down); }});
    }
    out.push_back({"RateAppButton.png", [](Canvas& c) { rateButton(c, Press::Up); }});
    out.push_back({"RateAppButtonOver.png", [](Canvas& c) { rateButton(c, Press::Down); }});
    out.push_back({"UpgradeButton.png", badgePiece});
    // Both switch images show the off look and fill their whole canvas.
    out.push_back({"SfxOff.png", [](Canvas& c) {
                       drawSoundSwitch(c, SwitchKind::Effects, true, 0, 0, c.width(), c.height());
                   }});
    out.push_back({"MusicOff.png", [](Canvas& c) {
                       drawSoundSwitch(c, SwitchKind::Music, true, 0, 0, c.width(), c.height());
                   }});
    out.push_back({"LevelsBackButton.png", [](Canvas& c) { backButton(c, Press::Up); }});
    out.push_back({"LevelsBackButtonOver.png", [](Canvas& c) { backButton(c, Press::Down); }});
    out.push_back({"LevelsLeftButton.png", [](Canvas& c) { pageButton(c, -1, Press::Up); }});
    out.push_back({"LevelsLeftButtonOver.png", [](Canvas& c) { pageButton(c, -1, Press::Down); }});
    out.push_back({"LevelsRightButton.png", [](Canvas& c) { pageButton(c, 1, Press::Up); }});
    out.push_back({"LevelsRightButtonOver.png", [](Canvas& c) { pageButton(c, 1, Press::Down); }});
    out.push_back({"LevelPack1Button.png", [](Canvas& c) { packButton(c, 1, Press::Up); }});
    out.push_back({"LevelPack1ButtonOver.png", [](Canvas& c) { packButton(c, 1, Press::Down); }});
    out.push_back({"LevelPack2Button.png", [](Canvas& c) { packButton(c, 2, Press::Up); }});
    out.push_back({"LevelPack2ButtonOver.png", [](Canvas& c) { packButton(c, 2, Press::Down); }});
    out.push_back({"LevelsFrame.png", [](Canvas& c) { levelFrame(c, Press::Up); }});
    out.push_back({"LevelsFrameOver.png", [](Canvas& c) { levelFrame(c, Press::Down); }});
    out.push_back({"LevelsLock.png", lockPiece});
    out.push_back({"PopupFrame.png", popupFrame});
    out.push_back({"PopupImage.png", popupMedal});
    out.push_back({"PopupButton.png", [](Canvas& c) { plainButton(c, palette::kKhaki, Press::Up); }});
    out.push_back({"PopupButtonOver.png", [](Canvas& c) { plainButton(c, palette::kKhaki, Press::Down); }});
    out.push_back({"buttonBlue.png", [](Canvas& c) { plainButton(c, rgb(52, 92, 168), Press::Up); }});
    out.push_back({"RetryButton.png", [](Canvas& c) { retryButton(c, Press::Up); }});
    out.push_back({"RetryButtonOver.png", [](Canvas& c) { retryButton(c, Press::Down); }});
    out.push_back({"QuitButton.png", [](Canvas& c) { quitButton(c, Press::Up); }});
    out.push_back({"QuitButtonOver.png", [](Canvas& c) { quitButton(c, Press::Down); }});
    out.push_back({"OptionsButton.png", [](Canvas& c) { optionsButton(c, Press::Up); }});
    out.push_back({"OptionsButtonOver.png", [](Canvas& c) { optionsButton(c, Press::Down); }});
    out.push_back({"ScoreFilled.png", [](Canvas& c) { starBar(c, true); }});
    out.push_back({"ScoreEmpty.png", [](Canvas& c) { starBar(c, false); }});
    out.push_back({"ScoreMask.png", maskPiece});
    out.push_back({"LoadProgress.png", loadProgressPiece});
    // The same painter serves both masks, since it paints the full canvas whatever its size.
    out.push_back({"LoadProgressMask.png", maskPiece});
}

}  // namespace art
