// Props seen from above: crate, palm, acacia, rock, explosive barrel, health kit, door leaves.
// Each casts a soft shadow down and to the right, as the tanks do.

#include <cmath>
#include <tuple>
#include <vector>

#include "catalogue.h"
#include "noise.h"
#include "palette.h"
#include "raster.h"
#include "shapes.h"

namespace art {

namespace {

// Used for all the props but the door leaves, which fill their images to within half a unit of the
// edge.
const Color kCastShadow = rgb(50, 30, 10, 0.45);

void cratePiece(Canvas& c) {
    cairo_t* cr = c.cr();
    // The margin is wider on the right and below, 4.5 against 2.5 and 2, to leave room for the
    // shadow, which is moved by 2.2 and 2.6.
    const double x = 2.5, y = 2, w = c.width() - 7, h = c.height() - 6.5;
    // The shadow has to come first, since everything after it is painted over it. The callback
    // draws on the context it is given, not on cr, because softShape blurs the shape on a surface
    // of its own.
    softShape(
        c,
        [&](cairo_t* t) {
            cairo_rectangle(t, x, y, w, h);
            cairo_fill(t);
        },
        2.2, 2.6, 1.5, kCastShadow);
    const Color wood = rgb(200, 146, 80), woodDark = rgb(140, 92, 46);
    // Planks running across, each its own tone.
    noise::Sequence seq(5);
    const int planks = 4;
    for (int i = 0; i < planks; ++i) {
        // i * h is already a double when it is divided, so the plank edges are not cut to whole
        // numbers.
        double py = y + i * h / planks;
        cairo_rectangle(cr, x, py, w, h / planks);
        // Each plank takes three values from seq, one tone and then two grain heights. Adding or
        // moving a draw changes the look of everything drawn after it.
        setColor(cr, shade(wood, seq.range(0.85, 1.1)));
        cairo_fill(cr);
        // Grain.
        setColor(cr, withAlpha(woodDark, 0.5));
        cairo_set_line_width(cr, 0.4);
        for (int g = 0; g < 2; ++g) {
            // Stays in the middle half of the plank, clear of the dark seams at its edges.
            double gy = py + h / planks * seq.range(0.25, 0.75);
            cairo_move_to(cr, x + 2, gy);
            cairo_curve_to(cr, x + w * 0.3, gy - 0.6, x + w * 0.6, gy + 0.6, x + w - 2, gy);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, x, py);
        cairo_line_to(cr, x + w, py);
        setColor(cr, withAlpha(palette::kInk, 0.6));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Frame boards and diagonal brace.
    const double b = 3.2;
    // Both rectangles run the same way round, so the winding rule would fill the whole crate.
    // Even-odd leaves the inner one open and gives a frame 3.2 wide.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, x, y, w, h);
    cairo_rectangle(cr, x + b, y + b, w - 2 * b, h - 2 * b);
    // The path is kept, so the stroke below inks both the outer and the inner edge of the frame.
    fillVertical(cr, y, rgb(226, 178, 110), y + h, rgb(160, 108, 56), true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The fill rule belongs to the context and would otherwise stay in force for later shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The brace runs from the bottom left to the top right inside the frame. Its ends are cut back
    // 2.2 along both sides of each corner, which makes a band of even width that fits into the
    // corners.
    polygon(cr, {{x + b, y + h - b - 2.2},
                 {x + w - b - 2.2, y + b},
                 {x + w - b, y + b},
                 {x + w - b, y + b + 2.2},
                 {x + b + 2.2, y + h - b},
                 {x + b, y + h - b}});
    fillInk(cr, rgb(214, 164, 96), 0.7);
    // Nails.
    setColor(cr, rgb(70, 62, 56));
    // Only the first corner names std::pair. That fixes the element type, and the bare braces
    // after it convert to it.
    for (auto [nx, ny] : {std::pair{x + 1.6, y + 1.6},
                          {x + w - 1.6, y + 1.6},
                          {x + 1.6, y + h - 1.6},
                          {x + w - 1.6, y + h - 1.6}}) {
        circle(cr, nx, ny, 0.55);
        cairo_fill(cr);
    }
}

// Draws one leaf in its own frame, with the base at the origin and the x axis along the mid-rib,
// so the shape is written once and turned by angle. The gradient lives in the same frame and
// therefore runs from dark at the trunk to yellowish at the tip for every direction. The caller's
// transform is back in place on return.
void frond(cairo_t* cr, double cx, double cy, double angle, double len, double width, const Color& col) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -width, len * 0.75, -width * 0.8, len, 0);
    cairo_curve_to(cr, len * 0.75, width * 0.8, len * 0.3, width, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, len, 0);
    addStop(g, 0, shade(col, 0.7));
    addStop(g, 0.6, col);
    addStop(g, 1, mix(col, rgb(214, 200, 90), 0.55));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Drops only this function's reference; the context holds its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(g);
    setColor(cr, withAlpha(palette::kInk, 0.8));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Mid-rib and leaflet cuts.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len * 0.95, 0);
    setColor(cr, rgb(226, 220, 140, 0.7));
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    setColor(cr, withAlpha(palette::kInk, 0.45));
    cairo_set_line_width(cr, 0.35);
    // Five pairs of cuts, at 0.25, 0.4, 0.55, 0.7 and 0.85 of the length. Each slants 0.1 towards
    // the tip, so the last pair ends at 0.95, where the mid-rib ends too.
    for (double k = 0.25; k < 0.9; k += 0.15) {
        cairo_move_to(cr, len * k, 0);
        cairo_line_to(cr, len * (k + 0.1), -width * 0.7);
        cairo_move_to(cr, len * k, 0);
        cairo_line_to(cr, len * (k + 0.1), width * 0.7);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void palmPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    // The centre sits one unit up and left of the middle, which leaves more room on the shadow
    // side.
    const double cx = c.width() / 2 - 1, cy = c.height() / 2 - 1, len = c.width() * 0.46;
    noise::Sequence seq(9);
    auto fronds = [&](cairo_t* t, bool shadowOnly) {
        // A fresh generator with the same seed on each call gives the shadow and the painted crown
        // the same angles and lengths. For this to hold, both modes must take the same draws in
        // the same order, so keep them ahead of the branch.
        noise::Sequence s(9);
        for (int i = 0; i < 9; ++i) {
            // Fronds are 40 degrees apart and each strays by at most 0.15 radians, about 8.6
            // degrees, so two neighbours never come closer than about 22 degrees.
            double a = i * 2 * M_PI / 9 + s.range(-0.15, 0.15);
            double l = len * s.range(0.82, 1.0);
            if (shadowOnly) {
                cairo_save(t);
                cairo_translate(t, cx, cy);
                cairo_rotate(t, a);
                cairo_move_to(t, 0, 0);
                // Nearly the outline that frond draws for a width of 3; change the two together.
                cairo_curve_to(t, l * 0.3, -3, l * 0.75, -2.5, l, 0);
                cairo_curve_to(t, l * 0.75, 2.5, l * 0.3, 3, 0, 0);
                cairo_fill(t);
                cairo_restore(t);
            } else {
                const Color greens[] = {rgb(96, 138, 52), rgb(116, 150, 58), rgb(84, 122, 46)};
                // Nine fronds and three greens come out even, so neighbours differ all the way
                // round, the last and the first included.
                frond(t, cx, cy, a, l, 3.0, greens[i % 3]);
            }
        }
    };
    softShape(
        c, [&](cairo_t* t) { fronds(t, true); }, 1.6, 2.0, 1.0, kCastShadow);
    fronds(cr, false);
    // The trunk goes on after the fronds to cover the point where their bases meet.
    circle(cr, cx, cy, 2.4);
    fillInk(cr, rgb(130, 92, 50), 0.6);
    circle(cr, cx - 0.6, cy - 0.6, 0.9);
    setColor(cr, rgb(196, 150, 90));
    cairo_fill(cr);
}

void acaciaPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2 - 1.5, cy = c.height() / 2 - 1.5, R = c.width() * 0.4;
    struct Lump {
        double x, y, r;
    };
    // The lumps are worked out once and reused for shadow, rim and foliage, which keeps the three
    // in line.
    std::vector<Lump> lumps;
    noise::Sequence seq(21);
    for (int i = 0; i < 13; ++i) {
        double a = i * 2 * M_PI / 13 + seq.range(-0.2, 0.2);
        // A lump's centre lies at most 0.7 R out and its radius is at most 0.42 R, so the crown
        // reaches no further than 1.12 R.
        double d = R * seq.range(0.45, 0.7);
        lumps.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d * 0.92, R * seq.range(0.32, 0.42)});
    }
    // Added last so that it is painted on top of the ring and closes the gap in the middle.
    lumps.push_back({cx, cy, R * 0.55});
    softShape(
        c,
        [&](cairo_t* t) {
            for (auto& l : lumps) circle(t, l.x, l.y, l.r);
            cairo_fill(t);
        },
        2.2, 2.8, 1.6, kCastShadow);
    // Dark underside outline first, then each lump lit from the top left.
    for (auto& l : lumps) circle(cr, l.x, l.y, l.r + 0.6);
    // All the enlarged circles are inked before any lump is painted. The lumps then cover the ink
    // between them, and only a rim 0.6 wide round the whole crown remains.
    setColor(cr, palette::kInk);
    cairo_fill(cr);
    for (auto& l : lumps) {
        cairo_pattern_t* g =
            cairo_pattern_create_radial(l.x - l.r * 0.4, l.y - l.r * 0.4, l.r * 0.1, l.x, l.y, l.r);
        addStop(g, 0, rgb(150, 170, 74));
        addStop(g, 0.6, rgb(98, 124, 48));
        addStop(g, 1, rgb(62, 84, 34));
        cairo_set_source(cr, g);
        circle(cr, l.x, l.y, l.r);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Leaf speckle.
    for (int i = 0; i < 60; ++i) {
        // The square root spreads the specks evenly over the disc; without it they would crowd at
        // the centre. A draw of 0.25 gives half the radius, within which lies a quarter of the
        // area.
        double a = seq.range(0, 2 * M_PI), d = R * std::sqrt(seq.next()) * 0.95;
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        circle(cr, x, y, seq.range(0.4, 0.9));
        // Specks above the diagonal through the centre are pale and the rest dark, in keeping with
        // light from the top left.
        setColor(cr, x + y < cx + cy ? rgb(190, 200, 110, 0.6) : rgb(40, 60, 24, 0.5));
        cairo_fill(cr);
    }
}

void rockPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), cx = w * 0.48, cy = h * 0.47;
    // An irregular outline: a ring of points at varying distance, and facets meeting at an
    // off-centre peak so the boulder reads as lit from the top left.
    constexpr int kPoints = 11;
    double px[kPoints], py[kPoints];
    noise::Sequence seq(17);
    for (int i = 0; i < kPoints; ++i) {
        // The points are about 0.57 radians apart and each moves by at most 0.15, so they stay in
        // order and the outline cannot cross itself.
        double a = -M_PI + i * 2 * M_PI / kPoints + seq.range(-0.15, 0.15);
        double r = seq.range(0.82, 1.0);
        px[i] = cx + std::cos(a) * r * w * 0.42;
        py[i] = cy + std::sin(a) * r * h * 0.42;
    }
    // Shared by the shadow and the final ink line, so both follow the same edge.
    auto outline = [&](cairo_t* t) {
        cairo_move_to(t, px[0], py[0]);
        for (int i = 1; i < kPoints; ++i) cairo_line_to(t, px[i], py[i]);
        cairo_close_path(t);
    };
    softShape(
        c,
        [&](cairo_t* t) {
            outline(t);
            cairo_fill(t);
        },
        2.0, 2.4, 1.4, kCastShadow);
    const double peakX = cx - w * 0.06, peakY = cy - h * 0.08;
    for (int i = 0; i < kPoints; ++i) {
        // Wraps from the last point to the first, so the fan of facets closes.
        int j = (i + 1) % kPoints;
        // The vector from the peak to the middle of the outer edge stands for the way the facet
        // faces. With y growing downwards, light is positive for facets up and left of the peak
        // and negative for those down and right.
        double mx = (px[i] + px[j]) / 2 - peakX, my = (py[i] + py[j]) / 2 - peakY;
        double light = -(mx + my) / std::hypot(mx, my);  // facing the top left: 1
        polygon(cr, {{peakX, peakY}, {px[i], py[i]}, {px[j], py[j]}});
        setColor(cr, mix(rgb(120, 84, 56), rgb(232, 200, 152), 0.5 + 0.45 * light + seq.range(-0.06, 0.06)));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(90, 60, 36, 0.5));
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
    }
    // A crack and a few pebbles at the foot.
    cairo_move_to(cr, peakX + 2, peakY + 1);
    cairo_line_to(cr, peakX + 5, peakY + 5);
    cairo_line_to(cr, peakX + 4, peakY + 9);
    setColor(cr, rgb(80, 50, 30, 0.7));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // Inked after the facets and the crack, so the heavy line covers the outer ends of the seams.
    outline(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (auto [x, y, r] :
         {std::tuple{w * 0.9, h * 0.82, 1.3}, {w * 0.12, h * 0.88, 1.0}, {w * 0.8, h * 0.93, 0.8}}) {
        circle(cr, x, y, r);
        fillInk(cr, rgb(190, 150, 104), 0.5);
    }
}

void barrelPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    // With the centre moved by one and 2.2 taken off the radius, 1.2 units stay free on the left
    // and 3.2 on the right for the shadow.
    const double cx = c.width() / 2 - 1, cy = c.height() / 2 - 1, r = c.width() / 2 - 2.2;
    softShape(
        c,
        [&](cairo_t* t) {
            circle(t, cx, cy, r);
            cairo_fill(t);
        },
        1.5, 1.8, 1.0, kCastShadow);
    // Red drum with rim.
    circle(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
    addStop(g, 0, rgb(250, 96, 70));
    addStop(g, 0.7, palette::kRed);
    addStop(g, 1, rgb(130, 20, 14));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Hazard ring: yellow and black stripes.
    cairo_save(cr);
    // Even-odd turns the two circles into a band, and the clip takes on that rule. The restore
    // below lifts the clip and brings back the old fill rule together.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, cx, cy, r * 0.84);
    circle(cr, cx, cy, r * 0.62);
    cairo_clip(cr);
    setColor(cr, palette::kHazard);
    cairo_paint(cr);
    setColor(cr, palette::kInk);
    // Twelve wedges of 15 degrees, one every 30, leave dark and yellow stripes of equal width.
    // They run from the centre to the full radius, and the clip trims them to the band.
    for (int i = 0; i < 12; ++i) {
        double a0 = i * M_PI / 6, a1 = a0 + M_PI / 12;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the restore, because the clip would cut away the half of each line that lies
    // outside the band.
    circle(cr, cx, cy, r * 0.84);
    circle(cr, cx, cy, r * 0.62);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Flame sign in the middle.
    const double s = r * 0.5;
    // Three curves that start and end at the tip. The tip is at 0.525 r, inside the ring's inner
    // edge at 0.62 r.
    cairo_move_to(cr, cx, cy - s * 1.05);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.2, cx + s * 0.8, cy + s * 0.9, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 0.8, cy + s * 0.9, cx - s * 0.9, cy - s * 0.1, cx - s * 0.25, cy - s * 0.45);
    cairo_curve_to(cr, cx - s * 0.15, cy - s * 0.1, cx + s * 0.05, cy - s * 0.3, cx, cy - s * 1.05);
    cairo_close_path(cr);
    fillInk(cr, palette::kHazard, 0.6);
    circle(cr, cx, cy + s * 0.4, s * 0.35);
    setColor(cr, rgb(255, 250, 220));
    cairo_fill(cr);
    // Gloss.
    cairo_arc(cr, cx, cy, r * 0.93, M_PI * 1.1, M_PI * 1.45);
    setColor(cr, rgb(255, 230, 220, 0.7));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void healthKitPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    // The 3 units above the case hold the handle, which rises 2.2 over it.
    const double x = 1.5, y = 3.0, w = c.width() - 4.5, h = c.height() - 5.5;
    softShape(
        c,
        [&](cairo_t* t) {
            roundedRect(t, x, y, w, h, 2.5);
            cairo_fill(t);
        },
        1.2, 1.5, 0.8, kCastShadow);
    // Handle.
    roundedRect(cr, x + w * 0.32, y - 2.2, w * 0.36, 3.5, 1.2);
    fillInk(cr, rgb(90, 90, 90), 0.7);
    roundedRect(cr, x, y, w, h, 2.5);
    fillVertical(cr, y, rgb(255, 255, 250), y + h, rgb(206, 206, 198), true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Both measures come from h, so the arms of the cross are equally long whatever the width of
    // the case.
    const double cx = x + w / 2, cy = y + h / 2, a = h * 0.34, b = h * 0.12;
    polygon(cr, {{cx - b, cy - a},
                 {cx + b, cy - a},
                 {cx + b, cy - b},
                 {cx + a, cy - b},
                 {cx + a, cy + b},
                 {cx + b, cy + b},
                 {cx + b, cy + a},
                 {cx - b, cy + a},
                 {cx - b, cy + b},
                 {cx - a, cy + b},
                 {cx - a, cy - b},
                 {cx - b, cy - b}});
    fillInk(cr, rgb(222, 34, 34), 0.5);
}

// One steel door leaf with hazard stripes; `flip` mirrors the stripes for the other leaf.
void doorPiece(Canvas& c, bool flip) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 1.2);
    fillVertical(cr, 0, rgb(150, 156, 160), h, rgb(96, 100, 104), true);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_clip(cr);
    setColor(cr, palette::kHazard);
    cairo_paint(cr);
    setColor(cr, rgb(30, 26, 20));
    const double slope = flip ? -1.0 : 1.0;
    // Dark bands 2.5 high every 5 units match the yellow between them. A stripe shifts by w across
    // the leaf, hence the start and end beyond it. At slope -1 the far corner needs k = h + w, so
    // the range covers the leaf as long as it is no wider than high.
    for (double k = -2 * h; k < 2 * h; k += 5) {
        polygon(cr, {{0, k}, {w, k + slope * w}, {w, k + slope * w + 2.5}, {0, k + 2.5}});
    }
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    setColor(cr, withAlpha(palette::kInk, 0.8));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Bolts at the outer end; the inner end meets the other leaf.
    setColor(cr, rgb(210, 214, 218));
    double by = flip ? h - 1.3 : 1.3;
    for (double bx : {2.2, w - 2.2}) {
        circle(cr, bx, by, 0.6);
        cairo_fill(cr);
    }
}

}  // namespace

// Pairs image names with the functions that draw them. Nothing is drawn here; entries are only
// appended to out.
void addPropArt(Catalogue& out) {
    out.push_back({"Crate.png", cratePiece});
    out.push_back({"Tree.png", palmPiece});
    out.push_back({"TreeBig.png", acaciaPiece});
    out.push_back({"Rock.png", rockPiece});
    out.push_back({"Barrel.png", barrelPiece});
    out.push_back({"HealthKit.png", healthKitPiece});
    // The lambda fixes flip, so that doorPiece fits the one-argument form of the other entries.
    out.push_back({"DoorTop.png", [](Canvas& c) { doorPiece(c, false); }});
    out.push_back({"DoorBottom.png", [](Canvas& c) { doorPiece(c, true); }});
}

}  // namespace art
