/*
 * Keeps a line of text aligned in a fixed box. The box and the alignment word are stored when the
 * label is made, and x is worked out again from them whenever the text changes, while y is set
 * once. Without a box no texts exist, and the later calls test for that and return.
 */
#include "screens/ui_label.h"

#include "app/number_format.h"
#include "engine/engine.h"

namespace screens {

namespace {

/// Highlight opacity of a dark label text.
constexpr std::uint8_t LABEL_DARK_TEXT_HIGHLIGHT = 140;

// A call that gives no components therefore turns the text opaque white.
std::uint8_t componentOr255(const std::optional<double>& c) {
    return c ? opacityOr(*c, 255) : 255;
}

}  // namespace

LabelText::LabelText(double number) : value(app::numberToText(number)) {}

Label::Label(engine::Engine& engine, std::optional<engine::Rect> bounds, std::string align)
    : engine_(engine), bounds_(bounds), align_(std::move(align)) {}

void Label::align() {
    if (!bounds_ || !text) return;
    const engine::Rect& b = *bounds_;
    // The text's own width is at its doubled size, so the scale brings it back to content pixels.
    // The text is centred on the origin, hence the half widths below: with a box at 100, 200 wide,
    // and w = 60, left gives 130, right 270 and centre 200.
    const float w = text->width() * text->xScale;
    if (align_ == "left") {
        x = b.x + w / 2;
    } else if (align_ == "right") {
        x = b.x + b.width - w / 2;
    } else {
        x = b.x + b.width / 2;
    }
}

void Label::setText(const std::optional<LabelText>& newText) {
    if (!newText || !bounds_ || !text) return;
    for (auto* t : {&text, &shadow, &highlight})
        if (*t) (*t)->setText(newText->value);
    align();
}

void Label::setTextColor(std::optional<double> r, std::optional<double> g, std::optional<double> b,
                         std::optional<double> a) {
    if (!text) return;
    text->color = {componentOr255(r), componentOr255(g), componentOr255(b), componentOr255(a)};
}

std::shared_ptr<Label> newLabel(engine::Engine& engine, const LabelOptions& options) {
    auto label = std::make_shared<Label>(engine, options.bounds, options.align);
    if (!options.bounds) return label;

    const CaptionStyle style = captionStyleOf(options);
    // Without a text an empty one is still made, so that setText has an object to fill later.
    const std::string text = options.text ? options.text->value : std::string();
    Caption made = makeCaption(engine, *label, text, style, LABEL_DARK_TEXT_HIGHLIGHT);
    label->text = made.text;
    label->shadow = made.shadow;
    label->highlight = made.highlight;

    // Needs the main text's handle, so it follows the assignments above.
    label->align();
    label->y = options.bounds->y + options.bounds->height / 2;
    return label;
}

}  // namespace screens
