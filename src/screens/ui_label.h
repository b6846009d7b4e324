#pragma once
// Single-line text labels aligned in a box, optionally embossed.

#include <memory>
#include <optional>
#include <string>

#include "engine/display_object.h"
#include "screens/ui_caption.h"

namespace engine {
class Engine;
}

namespace screens {

/// A label's text: a string, or a number shown in decimal (%.14g).
struct LabelText {
    LabelText(std::string text) : value(std::move(text)) {}
    LabelText(const char* text) : value(text) {}
    LabelText(double number);
    LabelText(int number) : LabelText(static_cast<double>(number)) {}
    std::string value;
};

struct LabelOptions {
    /// The box the text is aligned in: left, top, width, height (content pixels). Without it the
    /// label is an empty group.
    std::optional<engine::Rect> bounds;
    std::optional<LabelText> text;
    std::string font = SYSTEM_FONT_BOLD;
    float size = 20;  ///< not a number: 20
    engine::Color textColor{255, 255, 255, 255};
    float offset = 0;              ///< vertical shift, positive downward; not a number: 0
    std::string align = "center";  ///< "left", "right"; anything else centres
    bool emboss = false;
    double embossShadowAlpha = 20;  ///< 0 … 255
};

/// A label: a group placed with its y at the box's middle and its x by the alignment rule. Lives in
/// whatever group the caller inserts it into.
class Label : public engine::Group {
  public:
    Label(engine::Engine& engine, std::optional<engine::Rect> bounds, std::string align);

    /// The texts; null for a label made without bounds (shadow and highlight also without emboss).
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<engine::Text> shadow;
    std::shared_ptr<engine::Text> highlight;

    /// Gives the main text and its copies the new text and aligns the label again (y stays). No
    /// text, or a label without bounds: nothing happens.
    void setText(const std::optional<LabelText>& newText);
    /// Sets the main text's colour; a missing or non-number component counts as 255. The copies keep
    /// their colours. Nothing happens on a label without bounds.
    void setTextColor(std::optional<double> r = {}, std::optional<double> g = {},
                      std::optional<double> b = {}, std::optional<double> a = {});

    /// Places x by the alignment rule from the main text's visible width.
    void align();

    const std::optional<engine::Rect>& bounds() const { return bounds_; }

  private:
    engine::Engine& engine_;
    std::optional<engine::Rect> bounds_;
    std::string align_;
};

/// Builds a label from its options (not inserted anywhere: the caller inserts it).
std::shared_ptr<Label> newLabel(engine::Engine& engine, const LabelOptions& options);

}  // namespace screens
