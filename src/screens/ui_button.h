#pragma once
// Image buttons: a normal image, an optional pressed look (an image or a light overlay), an optional
// embossed caption, and touch handling that reports "press" when a touch begins on the button and
// "release" only when that same touch is lifted over it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/display_object.h"
#include "engine/input.h"
#include "screens/ui_caption.h"

namespace engine {
class Engine;
}

namespace screens {

/// What a button is known by in its events: a number or a text (the popups use 1, 2, … and "retry").
using ButtonId = std::variant<int, std::string>;

enum class ButtonPhase { Press, Release };

/// "press" or "release".
const char* toString(ButtonPhase phase);

/// What an `onEvent` callback receives.
struct ButtonEvent {
    std::optional<ButtonId> id;  ///< the button's `id` option, when one was given
    ButtonPhase phase = ButtonPhase::Press;
};

/// Callbacks return true when they handled the touch (which stops it reaching anything below).
using ButtonEventCallback = std::function<bool(const ButtonEvent&)>;
using ButtonTouchCallback = std::function<bool(const engine::TouchEvent&)>;

/// The literal `over` value that asks for the overlay rectangle instead of a pressed image.
inline constexpr const char* BUTTON_OVERLAY = "overlay";

struct ButtonOptions {
    std::string defaultImage;         ///< normal look's image file (required)
    std::optional<std::string> over;  ///< pressed look: an image file or BUTTON_OVERLAY; none: no change
    float width = 100;                ///< size of the normal and pressed images, content pixels
    float height = 100;
    float alpha = 1;  ///< opacity of the normal image only, 0 … 1
    bool disable = false;
    std::optional<std::string> text;  ///< caption
    std::string font = SYSTEM_FONT_BOLD;
    float size = 20;  ///< caption size; not a number: 20
    engine::Color textColor{255, 255, 255, 255};
    float offset = 0;  ///< caption's vertical shift, positive downward; not a number: 0
    bool emboss = false;
    double embossShadowAlpha = 20;  ///< 0 … 255
    ButtonEventCallback onEvent;    ///< when set, onPress and onRelease are not called
    ButtonTouchCallback onPress;
    ButtonTouchCallback onRelease;
    std::optional<ButtonId> id;
    /// When set, a caption wider than this (content pixels) is set smaller until it fits, now and
    /// whenever it is replaced.
    std::optional<float> captionRoom;
    float x = 0;  ///< position of the origin (the images' centre)
    float y = 0;
};

/// A button: a group whose origin is the centre of its images. Lives in whatever group the caller
/// inserts it into; removing it ends its touch handling.
class Button : public engine::Group {
  public:
    Button(engine::Engine& engine, CaptionStyle captionStyle, std::optional<float> captionRoom = {});

    /// While true every touch on the button is swallowed: no look change, no callback, no capture.
    bool disable = false;
    /// True when the pressed look is the overlay rectangle, false for an image; empty without one.
    std::optional<bool> overlay;
    /// The caption's texts; null without a caption (shadow and highlight also without emboss).
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<engine::Text> shadow;
    std::shared_ptr<engine::Text> highlight;
    ButtonEventCallback _onEvent;
    ButtonTouchCallback _onPress;
    ButtonTouchCallback _onRelease;
    std::optional<ButtonId> _id;
    /// True from the start of a touch on the button until that touch ends or is cancelled.
    bool isFocus = false;
    /// Keys and pads start on this button of its screen (else on the screen's first button).
    bool startsKeyFocus = false;

    /// The normal image and the pressed look (null when there is none).
    std::shared_ptr<engine::Image> normalImage;
    engine::DisplayPtr pressedLook;

    /// Replaces the caption (and its copies) with `caption`, in the style the button was made with.
    void setText(const std::string& caption);

    /// The touch handling; registered on the button by newButton.
    bool handleTouch(const engine::TouchEvent& event);

  private:
    void showPressed(bool pressed);
    bool contentPointInside(float x, float y) const;

    engine::Engine& engine_;
    CaptionStyle captionStyle_;
    std::optional<float> captionRoom_;
    int focusTouchId_ = 0;
};

/// Builds a button from its options (not inserted anywhere: the caller inserts it).
std::shared_ptr<Button> newButton(engine::Engine& engine, const ButtonOptions& options);

/// Shows the button, pressable, or hides it and lets it take no touch (a chooser's page arrows with no
/// page that way); a button already gone is left alone.
void showButton(const std::weak_ptr<Button>& button, bool shown);

}  // namespace screens
