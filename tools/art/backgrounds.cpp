// Full-screen backgrounds: the menu, the two choosers and the loading screen. All show the
// same sun-baked desert under a dusk sky with the title "Dunebolt" in gold.

#include <cmath>

#include "catalogue.h"
#include "fonts.h"
#include "motifs.h"
#include "noise.h"
#include "palette.h"
#include "raster.h"
#include "shapes.h"

namespace art {

void drawTitle(Canvas& canvas, double cx, double cy, double size) {
    cairo_t* cr = canvas.cr();
    const char* text = "Dunebolt";
    softShape(
        canvas,
        [&](cairo_t* t) {
            fonts::select(t, fonts::kTitle, size);
            fonts::centredTextPath(t, text, cx, cy);
            // The shadow's shape is stroked as well as filled, so that it is as broad as the
            // outlined letters and not just their bare faces.
            cairo_set_line_width(t, size * 0.16);
            cairo_stroke_preserve(t);
            cairo_fill(t);
        },
        size * 0.04, size * 0.07, size * 0.1, rgb(0, 0, 0, 0.8));
    fonts::select(cr, fonts::kTitle, size);
    fonts::centredTextPath(cr, text, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, size * 0.13);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kGoldDeep);
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke_preserve(cr);
    // The gradient is tied to the measured height of the text, so its bright and dark bands fall
    // on the same parts of the letters at any size. The extents depend on the font selected on
    // this context above.
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    const double y0 = cy - ext.height / 2, y1 = cy + ext.height / 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0, rgb(255, 248, 200));
    addStop(g, 0.42, palette::kGold);
    addStop(g, 0.5, rgb(236, 170, 10));
    addStop(g, 0.62, palette::kGold);
    addStop(g, 1, palette::kGoldDeep);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

namespace {

// Filled by position in the calls to desert, so the order of the fields matters. The horizon is a
// y coordinate. When sunY + sunR is greater than the horizon, the mesas and dunes painted later
// hide the lower part of the sun.
struct Scene {
    double sunX, sunY, sunR;
    double horizon;
    uint32_t seed;
    double dusk;  // 0 bright late afternoon .. 1 deep dusk
};

// Height of a dune ridge at x: a few long waves, different for every layer.
double ridge(double x, double base, double amp, uint32_t seed) {
    // The seed shifts the phase of the three waves. Their weights 0.55, 0.3 and 0.15 add up to 1,
    // so the ridge stays within amp of base. The same arguments give the same ridge, and desert
    // relies on this when it traces one ridge several times.
    double a = seed * 1.7;
    return base - amp * (0.55 * std::sin(x / 71.0 + a) + 0.3 * std::sin(x / 37.0 + a * 2.3) +
                         0.15 * std::sin(x / 19.0 + a * 0.7));
}

// The point (x, y) is the middle of the tank's underside, and the body lies at negative y, above
// it. All parts go into one fill, so a translucent colour is not laid twice where the barrel
// overlaps the turret.
void tankSilhouette(cairo_t* cr, double x, double y, double k, const Color& col) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    polygon(cr, {{-14, 0}, {14, 0}, {16, -4}, {12, -8}, {-13, -8}, {-16, -4}});
    polygon(cr, {{-8, -8}, {-6, -13}, {4, -13.5}, {7, -9}, {7, -8}});
    cairo_rectangle(cr, 5, -12.5, 15, 2);
    setColor(cr, col);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Painted strictly from far to near, each layer covering the lower part of the one before. All
// variation comes from the seed, so a scene gives the same picture on each run.
void desert(Canvas& c, const Scene& s) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // Sky.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, s.horizon);
    addStop(sky, 0, mix(rgb(92, 54, 70), rgb(46, 26, 44), s.dusk));
    addStop(sky, 0.55, mix(rgb(206, 110, 70), rgb(150, 66, 56), s.dusk));
    addStop(sky, 1, mix(rgb(252, 200, 120), rgb(236, 150, 80), s.dusk));
    // The sky runs 40 below the horizon because the farthest ridge can dip to horizon + 16. Past
    // its end the gradient goes on in its last colour.
    cairo_rectangle(cr, 0, 0, W, s.horizon + 40);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Sun and its glow.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(s.sunX, s.sunY, s.sunR * 0.8, s.sunX, s.sunY, s.sunR * 4);
    addStop(glow, 0, rgb(255, 230, 150, 0.7));
    addStop(glow, 1, rgb(255, 160, 80, 0));
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0, W, s.horizon + 2);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    circle(cr, s.sunX, s.sunY, s.sunR);
    fillVertical(cr, s.sunY - s.sunR, rgb(255, 250, 215), s.sunY + s.sunR, rgb(255, 196, 96));
    // Thin bands of haze across the sun.
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, 0, s.sunY + s.sunR * (0.15 + i * 0.28), W, 1.6 + i * 0.6);
        setColor(cr, rgb(220, 120, 80, 0.35));
        cairo_fill(cr);
    }
    // Distant mesas.
    noise::Sequence seq(s.seed);
    cairo_move_to(cr, 0, s.horizon + 4);
    double x = 0;
    while (x < W) {
        // The width is drawn first, then the choice between tall and low, then the height. An
        // extra draw anywhere in this loop would change all the mesas after it.
        double w = seq.range(40, 110), hgt = seq.range(0, 1) < 0.45 ? seq.range(12, 26) : seq.range(2, 6);
        cairo_line_to(cr, x + 6, s.horizon - hgt);
        cairo_line_to(cr, x + w - 6, s.horizon - hgt);
        cairo_line_to(cr, x + w, s.horizon + 2);
        x += w + seq.range(10, 40);
        cairo_line_to(cr, x, s.horizon + 2);
    }
    cairo_line_to(cr, W, s.horizon + 6);
    cairo_line_to(cr, 0, s.horizon + 6);
    cairo_close_path(cr);
    setColor(cr, mix(rgb(176, 96, 78), rgb(112, 52, 56), s.dusk));
    cairo_fill(cr);
    // Dune layers, far to near, each lit on its ridge and shaded in its troughs.
    struct Layer {
        double base, amp;
        Color top, bottom;
    };
    const Layer layers[] = {
        {s.horizon + 10, 6, rgb(214, 136, 86), rgb(190, 112, 70)},
        {s.horizon + 42, 14, rgb(228, 158, 96), rgb(196, 124, 74)},
        {s.horizon + 88, 20, rgb(240, 186, 116), rgb(206, 146, 88)},
    };
    for (int i = 0; i < 3; ++i) {
        const Layer& L = layers[i];
        // Spacing the seeds by 17 gives each layer its own ridge. The fill, the clip, the shade
        // and the lit line must all use this same seed to stay on one outline.
        uint32_t ls = s.seed + 17 * i;
        cairo_move_to(cr, 0, H);
        for (double px = 0; px <= W; px += 2) cairo_line_to(cr, px, ridge(px, L.base, L.amp, ls));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        fillVertical(cr, L.base - L.amp, shade(L.top, 1 - 0.2 * s.dusk), L.base + 60,
                     shade(L.bottom, 1 - 0.25 * s.dusk));
        // Lee-side shadow: where the ridge falls away from the sun, a soft shade under it.
        cairo_save(cr);
        // The ridge is traced again as a clip, which keeps the soft shade from spilling over the
        // sky or the layer behind.
        cairo_move_to(cr, 0, H);
        for (double px = 0; px <= W; px += 2) cairo_line_to(cr, px, ridge(px, L.base, L.amp, ls));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        cairo_clip(cr);
        softShape(
            c,
            [&](cairo_t* t) {
                for (double px = 0; px < W; px += 2) {
                    double y0 = ridge(px, L.base, L.amp, ls), y1 = ridge(px + 2, L.base, L.amp, ls);
                    // y grows downwards, so a positive difference means that the ridge falls to
                    // the right. Left of the sun the sign is turned round, which leaves the faces
                    // pointing away from the sun positive on both sides.
                    double slope = (y1 - y0) / 2 * (px < s.sunX ? -1 : 1);
                    if (slope <= 0) continue;
                    // The shade deepens with the slope up to 1/3 and then stays. On the first
                    // layer a slope of 0.1 gives 4 + 0.3 * 10 = 7 and anything steep gives 14.
                    // Strips are 2.2 wide at a step of 2, so no gaps show between them.
                    cairo_rectangle(t, px, y0 - 2, 2.2, 4 + std::min(1.0, slope * 3) * (10 + i * 8));
                }
                cairo_fill(t);
            },
            0, 0, 3 + i, rgb(110, 46, 36, 0.32));
        cairo_restore(cr);
        cairo_move_to(cr, 0, ridge(0, L.base, L.amp, ls));
        for (double px = 0; px <= W; px += 2) cairo_line_to(cr, px, ridge(px, L.base, L.amp, ls));
        setColor(cr, rgb(255, 236, 180, 0.55));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        if (i == 1) {
            // A tank crossing the middle dune, small against the sky.
            double tx = 70 + (s.seed % 5) * 60;
            tankSilhouette(cr, tx, ridge(tx, L.base, L.amp, ls) + 1, 0.8, rgb(70, 36, 34, 0.85));
        }
    }
}

void vignette(Canvas& c, double strength) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // The middle is left clear up to 0.45 of the height, and the darkening reaches full strength
    // at 0.62 of the width. On a 480 × 320 canvas that is from 144 to about 298 units from the
    // centre.
    cairo_pattern_t* v = cairo_pattern_create_radial(W / 2, H / 2, H * 0.45, W / 2, H / 2, W * 0.62);
    addStop(v, 0, rgb(0, 0, 0, 0));
    addStop(v, 1, rgb(20, 8, 0, strength));
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

void menuBackground(Canvas& c) {
    desert(c, {390, 176, 30, 186, 3, 0.25});
    vignette(c, 0.45);
    addGrain(c, 0.04, 41);
    // The title and the switches come after the vignette and the grain, so neither dulls them.
    drawTitle(c, 240, 72, 58);
    // The two sound switches as they look while on; their "off" images cover these.
    drawSoundSwitch(c, SwitchKind::Effects, false, 428 - 18, 0, 36, 59);
    // The effects switch covers x 410 to 446 and this one 446 to 480, so they meet without a gap.
    drawSoundSwitch(c, SwitchKind::Music, false, 463 - 17, 0, 34, 59);
}

void packsBackground(Canvas& c) {
    desert(c, {240, 150, 26, 158, 5, 0.55});
    vignette(c, 0.55);
    addGrain(c, 0.04, 42);
    drawTitle(c, 262, 22, 30);
}

void levelsBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double W = c.width(), H = c.height();
    // A campaign map: sand with contour lines and a grid, dimmed so the cards stand out.
    paintFloor(c, sandFloor, 0, 0, W, H, false);
    for (int i = 0; i < 7; ++i) {
        double cx = 90 + i * 67, cy = 160 + 60 * std::sin(i * 1.9);
        for (double r = 14; r < 90; r += 13) {
            // A new subpath keeps the rings from being joined by stray lines. All the rings are
            // then stroked at once, so the translucent lines do not darken where hills cross.
            cairo_new_sub_path(cr);
            for (double a = 0; a <= 2 * M_PI + 0.01; a += 0.1) {
                // The waves repeat a whole number of times in a turn, so each ring closes without
                // a jump. Rings of one hill are scaled copies of each other and do not cross.
                double rr = r * (1 + 0.18 * std::sin(a * 3 + i) + 0.08 * std::sin(a * 5 + 2 * i));
                cairo_line_to(cr, cx + std::cos(a) * rr * 1.3, cy + std::sin(a) * rr);
            }
            cairo_close_path(cr);
        }
    }
    setColor(cr, rgb(120, 70, 30, 0.22));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    for (double gx = 0; gx <= W; gx += 40) {
        cairo_move_to(cr, gx, 0);
        cairo_line_to(cr, gx, H);
    }
    for (double gy = 0; gy <= H; gy += 40) {
        cairo_move_to(cr, 0, gy);
        cairo_line_to(cr, W, gy);
    }
    setColor(cr, rgb(80, 50, 20, 0.18));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // The veil goes on before the top bar and the title, which therefore keep their full
    // brightness.
    cairo_rectangle(cr, 0, 0, W, H);
    setColor(cr, rgb(40, 20, 6, 0.4));
    cairo_fill(cr);
    // Top bar behind the back and page buttons.
    cairo_rectangle(cr, 0, 0, W, 40);
    fillVertical(cr, 0, shade(palette::kLeather, 0.9), 40, palette::kLeatherDark);
    // With a width of 1, a line centred on 40.5 covers exactly the pixel row below the bar.
    cairo_move_to(cr, 0, 40.5);
    cairo_line_to(cr, W, 40.5);
    setColor(cr, palette::kGoldDeep);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    vignette(c, 0.5);
    addGrain(c, 0.03, 43);
    drawTitle(c, 410, 20, 24);
}

void loadBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    desert(c, {120, 168, 24, 178, 7, 0.7});
    vignette(c, 0.6);
    addGrain(c, 0.04, 44);
    drawTitle(c, 240, 104, 64);
    // Trough of the loading bar (the bar image is 222 x 33 centred at 240, 249).
    const double x = 240 - 111, y = 249 - 16.5;
    roundedRect(cr, x - 3, y + 1, 228, 31, 15.5);
    fillVertical(cr, y, shade(palette::kLeather, 1.3), y + 33, palette::kLeatherDark, true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The groove is 216 × 23 and the bar's fill is 214 × 21 inside its 222 × 33 image, which
    // leaves one unit of groove all round.
    roundedRect(cr, x + 3, y + 5, 216, 23, 11.5);
    fillVertical(cr, y + 5, rgb(16, 8, 2), y + 28, rgb(54, 34, 18), true);
    setColor(cr, withAlpha(palette::kGoldDeep, 0.8));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    goldText(c, fonts::kTitle, 16, "Loading", 240, 214);
}

}  // namespace

// File names are only paired with their painters here; nothing is drawn yet.
void addBackgroundArt(Catalogue& out) {
    out.push_back({"MenuBackground.jpg", menuBackground});
    out.push_back({"LevelPacksBackground.jpg", packsBackground});
    out.push_back({"LevelsBackground.jpg", levelsBackground});
    out.push_back({"Load.jpg", loadBackground});
}

}  // namespace art
