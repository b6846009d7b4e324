// Explosion frames and the muzzle flash. A frame is a cloud of soft puffs whose size grows,
// whose colour cools from white heat through orange flame to smoke, and whose opacity fades.

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue.h"
#include "noise.h"
#include "palette.h"
#include "raster.h"
#include "shapes.h"

namespace art {

namespace {

// Colour of burning matter by heat: 1 white-hot, 0.6 orange, 0.35 red, 0 smoke.
Color heatColor(double heat) {
    struct Stop {
        double at;
        Color c;
    };
    static const Stop kStops[] = {{0.0, rgb(70, 58, 50)},   {0.18, rgb(110, 80, 60)},
                                  {0.35, rgb(200, 60, 20)}, {0.6, rgb(250, 140, 30)},
                                  {0.8, rgb(255, 210, 70)}, {1.0, rgb(255, 252, 225)}};
    heat = std::clamp(heat, 0.0, 1.0);
    for (size_t i = 1; i < std::size(kStops); ++i) {
        if (heat <= kStops[i].at) {
            double t = (heat - kStops[i - 1].at) / (kStops[i].at - kStops[i - 1].at);
            return mix(kStops[i - 1].c, kStops[i].c, t);
        }
    }
    return kStops[std::size(kStops) - 1].c;
}

void puff(cairo_t* cr, double x, double y, double r, const Color& centre, const Color& edge) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.25, y - r * 0.25, r * 0.05, x, y, r);
    addStop(g, 0, centre);
    addStop(g, 0.5, withAlpha(mix(centre, edge, 0.5), centre.a * 0.8));
    addStop(g, 1, withAlpha(edge, 0));
    cairo_set_source(cr, g);
    circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

// Frame `frame` (1-based) of `frames`. Barrel blasts are bigger, hotter and ring with a shockwave.
void explosionFrame(Canvas& c, int frame, int frames, bool barrel) {
    cairo_t* cr = c.cr();
    const double w = c.width(), cx = w / 2, cy = w / 2;
    const double t = (frame - 1.0) / (frames - 1.0);
    const double reach = w * 0.46;
    const double grow = 0.55 + 0.45 * easeOut(std::min(1.0, t * 1.8));
    // Opacity holds while the fire burns, then drops steeply so the smoke thins to wisps.
    const double fade = t < 0.4 ? 1.0 : std::max(0.12, std::pow(1.0 - (t - 0.4) / 0.6, 1.6));
    const double heat = (barrel ? 1.3 : 1.15) - t * 1.35;
    noise::Sequence seq(barrel ? 77 : 33);

    // Shockwave ring of the barrel blast.
    if (barrel && t < 0.5) {
        double r = reach * (0.35 + t * 1.25);
        circle(cr, cx, cy, r);
        setColor(cr, rgb(255, 240, 190, 0.55 * (1 - t / 0.5)));
        cairo_set_line_width(cr, 2.5 * (1 - t));
        cairo_stroke(cr);
    }
    // Smoke behind the fire: rises and spreads as the fire dies.
    const int smokeCount = barrel ? 16 : 12;
    for (int i = 0; i < smokeCount; ++i) {
        double a = seq.range(0, 2 * M_PI), d = seq.range(0.15, 0.75), r = seq.range(0.28, 0.42);
        double s = std::clamp((t - 0.15) / 0.5, 0.0, 1.0);
        if (s <= 0) continue;
        double x = cx + std::cos(a) * d * reach * grow;
        double y = cy + std::sin(a) * d * reach * grow - t * w * 0.06;
        double shadeK = seq.range(0.8, 1.15);
        puff(cr, x, y, r * reach * (0.6 + 0.5 * t),
             withAlpha(shade(rgb(84, 74, 66), shadeK), 0.75 * s * fade), rgb(60, 52, 46));
    }
    // Fireball: puffs from the centre out, the outer ones cooler.
    const int fireCount = barrel ? 22 : 16;
    for (int i = 0; i < fireCount; ++i) {
        double a = seq.range(0, 2 * M_PI), d = std::sqrt(seq.next()) * 0.7, r = seq.range(0.22, 0.38);
        double local = heat - d * 0.45 + seq.range(-0.08, 0.08);
        if (local < -0.15) continue;
        double x = cx + std::cos(a) * d * reach * grow;
        double y = cy + std::sin(a) * d * reach * grow;
        double alpha = std::clamp(local * 2.5 + 0.4, 0.0, 1.0) * fade;
        puff(cr, x, y, r * reach * grow, withAlpha(heatColor(local + 0.15), alpha), heatColor(local - 0.2));
    }
    // White core of the first frames.
    if (t < 0.35) {
        double k = 1 - t / 0.35;
        puff(cr, cx, cy, reach * (0.35 + 0.3 * grow) * (barrel ? 1.1 : 1.0), rgb(255, 255, 240, k),
             rgb(255, 220, 120));
    }
    // Sparks and debris flung outwards, early on.
    if (t < 0.6) {
        const int sparks = barrel ? 14 : 9;
        for (int i = 0; i < sparks; ++i) {
            double a = seq.range(0, 2 * M_PI), len = seq.range(0.08, 0.16) * w;
            double d0 = reach * (0.25 + t * 1.1) * seq.range(0.7, 1.0);
            d0 = std::min(d0, reach - len);
            double x0 = cx + std::cos(a) * d0, y0 = cy + std::sin(a) * d0;
            double x1 = cx + std::cos(a) * (d0 + len), y1 = cy + std::sin(a) * (d0 + len);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            setColor(cr, withAlpha(heatColor(0.85 - t), 1 - t / 0.6));
            cairo_set_line_width(cr, barrel ? 1.6 : 1.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
}

void flashPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w / 2, cy = h * 0.58;
    softShape(
        c,
        [&](cairo_t* t) {
            circle(t, cx, cy, w * 0.35);
            cairo_fill(t);
        },
        0, 0, w * 0.15, rgb(255, 150, 30, 0.9));
    // Flame tongues, the longest forward (up).
    const double lengths[] = {0.55, 0.3, 0.38, 0.3, 0.3, 0.38, 0.3};
    for (int i = 0; i < 7; ++i) {
        double a = -M_PI / 2 + (i - 3) * 0.55 + (i > 3 ? M_PI * 0.55 : 0) * 0;
        if (i >= 4) a = M_PI / 2 + (i - 5) * 0.9;
        double len = lengths[i] * h;
        double bx = std::cos(a + M_PI / 2) * w * 0.12, by = std::sin(a + M_PI / 2) * w * 0.12;
        cairo_move_to(cr, cx + bx, cy + by);
        cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
        cairo_line_to(cr, cx - bx, cy - by);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0.5, cx, cy, h * 0.55);
    addStop(g, 0, rgb(255, 255, 235));
    addStop(g, 0.4, rgb(255, 220, 80));
    addStop(g, 1, rgb(255, 110, 20, 0.6));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    circle(cr, cx, cy, w * 0.18);
    setColor(cr, rgb(255, 255, 245));
    cairo_fill(cr);
}

}  // namespace

void addExplosionArt(Catalogue& out) {
    for (int i = 1; i <= 9; ++i) {
        out.push_back(
            {"explode" + std::to_string(i) + ".png", [i](Canvas& c) { explosionFrame(c, i, 9, false); }});
    }
    for (int i = 1; i <= 10; ++i) {
        out.push_back({"barrelExplode" + std::to_string(i) + ".png",
                       [i](Canvas& c) { explosionFrame(c, i, 10, true); }});
    }
    out.push_back({"bulletFire.png", flashPiece});
}

}  // namespace art
