#pragma once
// The text of buttons and labels: a main text with, when embossed, a white highlight copy and a black
// shadow copy under it. Texts are made at twice their size and shown at half scale, so they stay
// sharp on double-resolution screens.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display_object.h"

namespace engine {
class Engine;
}

namespace screens {

/// The system's fonts, as the renderer names them.
inline constexpr const char* SYSTEM_FONT = "native.systemFont";
inline constexpr const char* SYSTEM_FONT_BOLD = "native.systemFontBold";

/// How a caption is drawn. Sizes and offsets in content pixels.
struct CaptionStyle {
    std::string font = SYSTEM_FONT_BOLD;
    float size = 20;                              ///< visible text size
    engine::Color textColor{255, 255, 255, 255};  ///< main text colour
    float offset = 0;                             ///< vertical shift of every copy, positive downward
    bool emboss = false;                          ///< draw the highlight and shadow copies
    std::uint8_t embossShadowAlpha = 20;          ///< shadow copy opacity, 0 … 255
};

/// The caption's text objects; highlight and shadow are null without emboss.
struct Caption {
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<engine::Text> shadow;
    std::shared_ptr<engine::Text> highlight;
};

/// Mean of the red, green and blue components, 0 … 255.
double textBrightness(engine::Color color);

/// A size or offset that is not a finite number counts as `fallback`.
float numberOr(float value, float fallback);
/// An opacity given as a number, clamped to 0 … 255 (not a number: `fallback`).
std::uint8_t opacityOr(double value, std::uint8_t fallback);

/// The caption style of a button's or label's options (both carry font, size, textColor, offset,
/// emboss and embossShadowAlpha), with the defaults for sizes and opacities that are not numbers.
template <typename Options>
CaptionStyle captionStyleOf(const Options& options) {
    CaptionStyle style;
    style.font = options.font;
    style.size = numberOr(options.size, 20);
    style.textColor = options.textColor;
    style.offset = numberOr(options.offset, 0);
    style.emboss = options.emboss;
    style.embossShadowAlpha = opacityOr(options.embossShadowAlpha, 20);
    return style;
}

/// Makes the caption's texts on top of `parent`'s children, centred on its origin: highlight, shadow,
/// then the main text. `darkTextHighlight` is the highlight's opacity (0 … 255) for text of
/// brightness 127 or less; brighter text gets an invisible highlight.
Caption makeCaption(engine::Engine& engine, engine::Group& parent, const std::string& text,
                    const CaptionStyle& style, std::uint8_t darkTextHighlight);

/// Width in content pixels of `text` as a caption in `style` draws it (measured at the size it is made).
float captionWidth(engine::Engine& engine, const CaptionStyle& style, const std::string& text);

/// `style` with its size lowered a point at a time (down to 6) until `text` fits in `room` content
/// pixels, so that a long caption stays inside its button or frame; a text that fits keeps its size.
CaptionStyle fittedCaption(engine::Engine& engine, CaptionStyle style, const std::string& text, float room);

/// Removes the caption's texts from their parent and resets the handles.
void removeCaption(Caption& caption);

}  // namespace screens
