/*
 * Makes, measures and removes the texts of a caption. Measuring uses the same doubled size and
 * halving as making, so a width found while fitting is the width later drawn. Fitting only returns
 * a changed style, so it has to come before the texts are made.
 */
#include "screens/ui_caption.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace screens {

namespace {

std::shared_ptr<engine::Text> halfScaleText(engine::Engine& engine, engine::Group& parent,
                                            const std::string& text, const CaptionStyle& style, float x,
                                            float y, engine::Color color) {
    auto t = engine.newText(&parent, text, style.font, style.size * 2);
    t->xScale = t->yScale = 0.5f;
    t->x = x;
    t->y = y;
    t->color = color;
    return t;
}

}  // namespace

double textBrightness(engine::Color color) {
    // Dividing by 3.0 keeps the fraction: components 127, 127 and 128 give 127.33, which already
    // counts as light against the limit of 127.
    return (color.r + color.g + color.b) / 3.0;
}

float numberOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

std::uint8_t opacityOr(double value, std::uint8_t fallback) {
    // Tested before the clamp, so infinity gives the fallback and not 255.
    if (!std::isfinite(value)) return fallback;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

float captionWidth(engine::Engine& engine, const CaptionStyle& style, const std::string& text) {
    // At size 20 the text is measured at 40; a result of 180 means 90 content pixels.
    return engine.renderer().measure(style.font, style.size * 2, text).x * 0.5f;
}

CaptionStyle fittedCaption(engine::Engine& engine, CaptionStyle style, const std::string& text, float room) {
    // The size is tested before each step, so 6.5 can still drop to 5.5, and text too wide at the
    // limit stays too wide.
    constexpr float SMALLEST_SIZE = 6;
    while (style.size > SMALLEST_SIZE && captionWidth(engine, style, text) > room) style.size -= 1;
    return style;
}

Caption makeCaption(engine::Engine& engine, engine::Group& parent, const std::string& text,
                    const CaptionStyle& style, std::uint8_t darkTextHighlight) {
    Caption caption;
    if (style.emboss) {
        // Light text would glow with a white copy beside it, so only dark text gets a highlight.
        const std::uint8_t highlightOpacity = textBrightness(style.textColor) > 127 ? 0 : darkTextHighlight;
        caption.highlight = halfScaleText(engine, parent, text, style, 1.5f, 1.5f + style.offset,
                                          {255, 255, 255, highlightOpacity});
        caption.shadow = halfScaleText(engine, parent, text, style, -1.0f, style.offset - 1.0f,
                                       {0, 0, 0, style.embossShadowAlpha});
    }
    caption.text = halfScaleText(engine, parent, text, style, 0, style.offset, style.textColor);
    return caption;
}

void removeCaption(Caption& caption) {
    // Goes through pointers to the handles so that the reset reaches the caller's struct; handles
    // that are null are skipped.
    for (auto* t : {&caption.text, &caption.shadow, &caption.highlight}) {
        if (*t) (*t)->removeSelf();
        t->reset();
    }
}

}  // namespace screens
