/*
 * Resolves a fontconfig pattern to a Cairo face, puts it unhinted on a context, and outlines text
 * around a point. select() drops its own reference to the face once the context holds one.
 * centredTextPath() measures with the context's current font, so select that first.
 */
#include "fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace art::fonts {

cairo_font_face_t* face(const std::string& pattern) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (want == nullptr) {
        std::fprintf(stderr, "ERROR: bad font pattern \"%s\"\n", pattern.c_str());
        return nullptr;
    }
    // Both substitutions must come before FcFontMatch, which expects the configured aliases and
    // default properties to be filled in.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (found == nullptr) {
        std::fprintf(stderr, "ERROR: no system font matches \"%s\"\n", pattern.c_str());
        return nullptr;
    }
    cairo_font_face_t* f = cairo_ft_font_face_create_for_pattern(found);
    FcPatternDestroy(found);
    return f;
}

void select(cairo_t* cr, const std::string& pattern, double size) {
    cairo_font_face_t* f = face(pattern);
    if (f != nullptr) {
        cairo_set_font_face(cr, f);
        cairo_font_face_destroy(f);
    }
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void centredTextPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Bearings run from the text origin to the ink. With cx 50, width 10 and x_bearing 1, the
    // origin is 44 and the ink spans 45 to 55.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
}

}  // namespace art::fonts
