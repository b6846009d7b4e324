#include "app_icon.h"

#include <cmath>

#include "motifs.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

// Wind ripples across the sand: long S-curves, each bent the other way from the last, with a dark
// lee below a lit crest. Clipped to the badge by the caller.
void drawRipples(cairo_t* cr, double size) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
        const double y = size * (0.24 + 0.19 * i);
        const double bend = size * (i % 2 == 0 ? 0.1 : -0.08);
        cairo_move_to(cr, -size * 0.05, y + bend * 0.4);
        cairo_curve_to(cr, size * 0.3, y - bend, size * 0.65, y + bend, size * 1.05, y - bend * 0.5);
        setColor(cr, withAlpha(palette::kSandDark, 0.5));
        cairo_set_line_width(cr, size * 0.035);
        cairo_stroke_preserve(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -size * 0.025);
        setColor(cr, withAlpha(palette::kSandLight, 0.75));
        cairo_set_line_width(cr, size * 0.015);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void drawAppIcon(cairo_t* cr, double size) {
    const double c = size / 2;
    const double outer = size * 0.47;
    const double rim = size * 0.055;
    cairo_save(cr);

    // Sand, lit from the top left, inside the rim.
    circle(cr, c, c, outer - rim);
    cairo_pattern_t* sand =
        cairo_pattern_create_radial(c - size * 0.15, c - size * 0.18, size * 0.05, c, c, outer);
    addStop(sand, 0, palette::kSandLight);
    addStop(sand, 0.7, palette::kSand);
    addStop(sand, 1, palette::kSandDark);
    cairo_set_source(cr, sand);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sand);
    cairo_save(cr);
    cairo_clip(cr);
    drawRipples(cr, size);

    // The tank drives up and to the right, its shadow cast down and right on the sand. The tank's
    // drawing spans 30 x 39.5 units with its middle 3.75 units above the hull centre.
    const double turn = 0.45;
    const double tankWidth = size * 0.47;
    const double k = tankWidth / 30.0;
    const double tx = c - std::sin(turn) * 3.75 * k, ty = c + std::cos(turn) * 3.75 * k;
    cairo_save(cr);
    cairo_translate(cr, tx + size * 0.035, ty + size * 0.045);
    cairo_rotate(cr, turn);
    roundedRect(cr, -15 * k, -16 * k, 30 * k, 32 * k, 4 * k);
    setColor(cr, palette::kShadow);
    cairo_fill(cr);
    cairo_restore(cr);
    drawTankIcon(cr, TankKind::Player, tx, ty, tankWidth, turn);
    cairo_restore(cr);  // the clip

    // Gold rim with an ink edge on both sides.
    circle(cr, c, c, outer - rim / 2);
    cairo_pattern_t* gold = cairo_pattern_create_linear(c - outer, c - outer, c + outer, c + outer);
    addStop(gold, 0, palette::kGoldPale);
    addStop(gold, 0.45, palette::kGold);
    addStop(gold, 1, palette::kGoldDeep);
    cairo_set_source(cr, gold);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, std::max(1.0, size * 0.014));
    circle(cr, c, c, outer);
    cairo_stroke(cr);
    circle(cr, c, c, outer - rim);
    cairo_stroke(cr);

    cairo_restore(cr);
}

}  // namespace art
