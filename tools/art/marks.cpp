// Marks that tell the enemy kinds apart by shape, not only by colour, drawn as one overlay the size
// of the hull image for each kind and number of lives left (the game lays it over the hull, under
// the turret):
// - a sentry's tracks lie under sandbags (it never drives);
// - a patroller's tracks show bright chevron treads pointing the way it drives;
// - every life left is a pale armour plate on the engine deck: one on a light tank, two side by
//   side on a heavy one, whose right plate is gone after the first hit.
// Also the player's shell once its one ricochet is spent: cold and dark, without its tracer, and
// the enemies-left plate of the HUD. Tones are chosen far apart in brightness, so each mark reads
// in greyscale and at 1x.

#include <cmath>

#include "catalogue.h"
#include "motifs.h"
#include "palette.h"
#include "shapes.h"

namespace art {

namespace {

constexpr double TRACK_MARGIN = 0.6;  // the tracks' distance from the hull image's edges
constexpr Color BURLAP_LIGHT = rgb(240, 228, 190);
constexpr Color BURLAP_DARK = rgb(186, 168, 124);
constexpr Color TREAD_DARK = rgb(40, 36, 30);
constexpr Color TREAD_BRIGHT = rgb(252, 242, 200);
constexpr Color STEEL_LIGHT = rgb(246, 248, 250);
constexpr Color STEEL_DARK = rgb(178, 186, 196);

/// The left and right track bands of a hull of kind `kind` in a w × h image: x of each, width, top
/// and height.
struct TrackBands {
    double left, right, width, top, height;
};

TrackBands tracksOf(TankKind kind, double w, double h) {
    const double track = hullShapeOf(kind).track;
    return {TRACK_MARGIN, w - TRACK_MARGIN - track, track, TRACK_MARGIN, h - 2 * TRACK_MARGIN};
}

// A column of sandbags over each track, a little wider than the track, lit from above.
void sentryMark(Canvas& c, TankKind kind) {
    cairo_t* cr = c.cr();
    const TrackBands t = tracksOf(kind, c.width(), c.height());
    const double bagW = t.width + 0.6;
    const int bags = static_cast<int>(t.height / 4.6);
    const double bagH = t.height / bags;
    for (double x : {t.left - 0.3, t.right - 0.3}) {
        for (int i = 0; i < bags; ++i) {
            const double y = t.top + i * bagH;
            roundedRect(cr, x, y + 0.2, bagW, bagH - 0.4, bagH * 0.45);
            fillVertical(cr, y, BURLAP_LIGHT, y + bagH, BURLAP_DARK, true);
            setColor(cr, palette::kInk);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
}

// Dark track bands with bright chevron treads pointing forward (up).
void patrolMark(Canvas& c, TankKind kind) {
    cairo_t* cr = c.cr();
    const TrackBands t = tracksOf(kind, c.width(), c.height());
    const double pitch = 3.6, rise = t.width * 0.45;
    for (double x : {t.left, t.right}) {
        roundedRect(cr, x, t.top, t.width, t.height, t.width * 0.35);
        fillInk(cr, TREAD_DARK, 0.8);
        cairo_save(cr);
        roundedRect(cr, x, t.top, t.width, t.height, t.width * 0.35);
        cairo_clip(cr);
        for (double y = t.top + rise + 1.2; y < t.top + t.height; y += pitch) {
            cairo_move_to(cr, x + 0.5, y);
            cairo_line_to(cr, x + t.width / 2, y - rise);
            cairo_line_to(cr, x + t.width - 0.5, y);
        }
        setColor(cr, TREAD_BRIGHT);
        cairo_set_line_width(cr, 1.3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// One armour plate of the engine deck, behind the turret: `slot` -1 left, 0 across the middle, 1 right.
// The turret's barrel rests over the front, so the rear keeps a plate whole to the eye.
void platePiece(Canvas& c, TankKind kind, int slot) {
    cairo_t* cr = c.cr();
    const bool heavy = kind == TankKind::Heavy;
    const double cx = c.width() / 2.0 - 0.5, bottom = c.height() - hullShapeOf(kind).inset - 0.6;
    const double pw = slot == 0 ? 13.0 : 7.6, ph = heavy ? 5.6 : 4.8;
    const double x = slot == 0 ? cx - pw / 2 : slot < 0 ? cx - 0.8 - pw : cx + 0.8;
    const double y0 = bottom - ph;
    roundedRect(cr, x, y0, pw, ph, 1.0);
    fillVertical(cr, y0, STEEL_LIGHT, bottom, STEEL_DARK, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Bolts at the plate's ends.
    for (double bx : {x + 1.5, x + pw - 1.5}) {
        circle(cr, bx, y0 + ph / 2, 0.6);
        cairo_fill(cr);
    }
}

// The player's shell after its ricochet: the same outline, cold grey-olive with a dark band and no
// tracer glow.
void spentShellPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, bodyBottom = h * 0.62;
    const double bw = shellBodyPath(cr, w, h);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - bw / 2, 0, cx + bw / 2, 0);
    addStop(body, 0, rgb(120, 126, 100));
    addStop(body, 1, rgb(54, 58, 44));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - bw / 2, h * 0.4, bw, h * 0.08);
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    // A short dark smoke wisp where the tracer was.
    cairo_move_to(cr, cx - w * 0.16, bodyBottom);
    cairo_line_to(cr, cx + w * 0.16, bodyBottom);
    cairo_line_to(cr, cx, h * 0.85);
    cairo_close_path(cr);
    setColor(cr, rgb(60, 56, 50, 0.6));
    cairo_fill(cr);
}

// The HUD's enemies-left plate, beside the scoreboard: a light enemy's badge and a well for the count.
void enemyCountPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    hudPlate(cr, w, h, 7);
    hudWell(cr, 19, 2.5, w - 22, h - 5);
    drawTankIcon(cr, TankKind::Light, 9.5, h / 2, 12, 0);
}

// A kind's overlay: its track mark, and its plates for the lives left.
void markPiece(Canvas& c, TankKind kind, bool patrols, int lives) {
    if (patrols) {
        patrolMark(c, kind);
    } else {
        sentryMark(c, kind);
    }
    if (kind == TankKind::Light) {
        platePiece(c, kind, 0);
        return;
    }
    platePiece(c, kind, -1);
    if (lives >= 2) platePiece(c, kind, 1);
}

}  // namespace

void addMarkArt(Catalogue& out) {
    out.push_back({"markSentryE1.png", [](Canvas& c) { markPiece(c, TankKind::Light, false, 1); }});
    out.push_back({"markPatrolE1.png", [](Canvas& c) { markPiece(c, TankKind::Light, true, 1); }});
    out.push_back({"markSentryE2.png", [](Canvas& c) { markPiece(c, TankKind::Heavy, false, 2); }});
    out.push_back({"markSentryE2a.png", [](Canvas& c) { markPiece(c, TankKind::Heavy, false, 1); }});
    out.push_back({"markPatrolE2.png", [](Canvas& c) { markPiece(c, TankKind::Heavy, true, 2); }});
    out.push_back({"markPatrolE2a.png", [](Canvas& c) { markPiece(c, TankKind::Heavy, true, 1); }});
    out.push_back({"bulletGUsed.png", spentShellPiece});
    out.push_back({"EnemyCount.png", enemyCountPiece});
}

}  // namespace art
