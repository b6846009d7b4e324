/*
 * Supplies basic paths and fills, and builds buttons and gold lettering from them. The path
 * functions only add to the current path and leave painting to the caller, so several shapes can
 * share one fill. fillInk uses the path up, while fillVertical can keep it for a following stroke
 * or clip. buttonBody and goldText paint in layers from back to front, so the order of their steps
 * matters.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

#include "fonts.h"
#include "palette.h"
#include "raster.h"

namespace art {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the corners to half the shorter side: a 10 by 4 box with r = 5 gets 2, so the arcs
    // cannot overlap.
    r = std::min({r, w / 2, h / 2});
    // Stops cairo from drawing a line from an earlier point to the first arc. The straight sides
    // need no calls, as each arc is joined to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip at the top. Five points give ten corners 36
        // degrees apart, outer and inner in turn.
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (auto [x, y] : points) {
        if (first) {
            cairo_move_to(cr, x, y);
            first = false;
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

void fillInk(cairo_t* cr, const Color& fill, double width) {
    // The fill comes first so that the full line width shows on top of it. The context keeps the
    // ink colour, line width and round joins afterwards.
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fillVertical(cairo_t* cr, double y0, const Color& top, double y1, const Color& bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}

double buttonDepth(double h) {
    // A height of 30 gives 2.7, rounded to 3; 60 gives 5, cut to 4.
    return std::clamp(std::round(h * 0.09), 2.0, 4.0);
}

void buttonBody(Canvas& canvas, double x, double y, double w, double h, double radius, const Color& face,
                Press press, const std::function<void(cairo_t*, double)>& content) {
    cairo_t* cr = canvas.cr();
    // Taken before h is reduced, so it equals what buttonDepth returns for the height passed in.
    const double d = buttonDepth(h);
    const double in = 0.5;  // keeps the outline inside the image
    x += in;
    y += in;
    w -= 2 * in;
    h -= 2 * in;
    const bool down = press == Press::Down;
    // The lip: the button's side, seen under its face.
    roundedRect(cr, x, y + d, w, h - d, radius);
    setColor(cr, shade(face, 0.42));
    cairo_fill(cr);
    // A pressed face drops by three quarters of the depth: with d = 4 it moves 3 and leaves 1 of
    // the lip showing.
    const double top = down ? y + d * 0.75 : y;
    const double fh = h - d;
    roundedRect(cr, x, top, w, fh, radius);
    fillVertical(cr, top, shade(face, down ? 0.9 : 1.35), top + fh, shade(face, down ? 0.62 : 0.82), true);
    cairo_save(cr);
    // Uses the face path that fillVertical kept, so the shading below cannot spill onto the lip.
    cairo_clip(cr);
    if (down) {
        // Inner shadow under the top edge: the plate sits below the rim.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + fh * 0.35);
        addStop(p, 0, rgb(0, 0, 0, 0.55));
        addStop(p, 1, rgb(0, 0, 0, 0));
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    } else {
        // Lit rim along the top.
        roundedRect(cr, x + 1.2, top + 1.2, w - 2.4, fh - 2.4, std::max(0.0, radius - 1.2));
        cairo_set_line_width(cr, 1.2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + fh);
        addStop(p, 0, rgb(255, 250, 225, 0.7));
        addStop(p, 0.5, rgb(255, 250, 225, 0.0));
        cairo_set_source(cr, p);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
    if (content) {
        cairo_save(cr);
        // Content gets the same drop as the face, so a label moves with it. The clip is already
        // lifted, and the save and restore keep its settings from the outline.
        content(cr, down ? d * 0.75 : 0.0);
        cairo_restore(cr);
    }
    // One ink outline round face and lip together.
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, palette::kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void goldText(Canvas& canvas, const char* fontPattern, double size, const char* text, double cx, double cy) {
    cairo_t* cr = canvas.cr();
    softShape(
        canvas,
        [&](cairo_t* t) {
            // The callback gets a new context, so the font has to be chosen there as well as on cr
            // below.
            fonts::select(t, fontPattern, size);
            fonts::centredTextPath(t, text, cx, cy);
            cairo_fill(t);
        },
        size * 0.05, size * 0.08, size * 0.08, rgb(0, 0, 0, 0.75));
    fonts::select(cr, fontPattern, size);
    fonts::centredTextPath(cr, text, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::kInk);
    // The line is centred on the letter edge and the gold fill then covers its inner half. At size
    // 30 it is 2.7 wide, of which 1.35 shows.
    cairo_set_line_width(cr, std::max(1.0, size * 0.09));
    cairo_stroke_preserve(cr);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Fits the gradient to the height of this text, so the lettering runs through the full range
    // from pale to deep gold.
    double y0 = cy - ext.height / 2, y1 = cy + ext.height / 2;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, palette::kGoldPale);
    addStop(p, 0.45, palette::kGold);
    addStop(p, 1, palette::kGoldDeep);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace art
