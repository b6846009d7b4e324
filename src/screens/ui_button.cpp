#include "screens/ui_button.h"

#include "engine/engine.h"

namespace screens {

namespace {

/// Opacity of the overlay rectangle over a pressed button, and its colour.
constexpr float OVERLAY_ALPHA = 0.4f;
constexpr engine::Color OVERLAY_COLOR{255, 255, 255, 255};
/// Highlight opacity of a dark caption on a button.
constexpr std::uint8_t BUTTON_DARK_TEXT_HIGHLIGHT = 10;

}  // namespace

const char* toString(ButtonPhase phase) {
    return phase == ButtonPhase::Press ? "press" : "release";
}

Button::Button(engine::Engine& engine, CaptionStyle captionStyle, std::optional<float> captionRoom)
    : engine_(engine), captionStyle_(std::move(captionStyle)), captionRoom_(captionRoom) {}

void Button::setText(const std::string& caption) {
    Caption old{text, shadow, highlight};
    removeCaption(old);
    const CaptionStyle style =
        captionRoom_ ? fittedCaption(engine_, captionStyle_, caption, *captionRoom_) : captionStyle_;
    Caption made = makeCaption(engine_, *this, caption, style, BUTTON_DARK_TEXT_HIGHLIGHT);
    text = made.text;
    shadow = made.shadow;
    highlight = made.highlight;
}

void Button::showPressed(bool pressed) {
    if (!pressedLook) return;
    pressedLook->isVisible = pressed;
    // An over image replaces the normal one; the overlay lies on top of it.
    if (overlay == false) normalImage->isVisible = !pressed;
}

bool Button::contentPointInside(float x, float y) const {
    return contentBounds().contains({x, y});  // edges count as inside
}

bool Button::handleTouch(const engine::TouchEvent& event) {
    using engine::TouchPhase;
    if (disable) return true;

    if (event.phase == TouchPhase::Began) {
        showPressed(true);
        bool handled = true;
        if (_onEvent) {
            handled = _onEvent(ButtonEvent{_id, ButtonPhase::Press});
        } else if (_onPress) {
            handled = _onPress(event);
        }
        // The callback may have removed the button; a removed button captures nothing.
        if (!isRemoved()) {
            engine_.input().setFocus(shared_from_this(), event.id);
            isFocus = true;
            focusTouchId_ = event.id;
        }
        return handled;
    }

    // Only the touch that pressed the button drives it from here on.
    if (!isFocus || event.id != focusTouchId_) return true;
    const bool inside = contentPointInside(event.x, event.y);

    if (event.phase == TouchPhase::Moved) {
        showPressed(inside);
        return true;
    }

    // Ended or cancelled.
    showPressed(false);
    bool handled = true;
    if (event.phase == TouchPhase::Ended && inside) {
        if (_onEvent) {
            handled = _onEvent(ButtonEvent{_id, ButtonPhase::Release});
        } else if (_onRelease) {
            handled = _onRelease(event);
        }
    }
    engine_.input().setFocus(nullptr, event.id);
    isFocus = false;
    return handled;
}

std::shared_ptr<Button> newButton(engine::Engine& engine, const ButtonOptions& options) {
    const CaptionStyle style = captionStyleOf(options);

    auto button = std::make_shared<Button>(engine, style, options.captionRoom);
    button->normalImage = engine.newImage(button.get(), options.defaultImage, options.width, options.height);
    button->normalImage->alpha = options.alpha;

    if (options.over) {
        if (*options.over == BUTTON_OVERLAY) {
            auto rect = engine.newRect(button.get(), options.width, options.height);
            rect->fill = OVERLAY_COLOR;
            rect->alpha = OVERLAY_ALPHA;
            button->pressedLook = rect;
            button->overlay = true;
        } else {
            button->pressedLook = engine.newImage(button.get(), *options.over, options.width, options.height);
            button->overlay = false;
        }
        button->pressedLook->isVisible = false;
    }

    button->disable = options.disable;
    button->_onEvent = options.onEvent;
    button->_onPress = options.onPress;
    button->_onRelease = options.onRelease;
    button->_id = options.id;
    if (options.text) button->setText(*options.text);

    // The listener lives inside the button, so the raw pointer never outlives it.
    Button* raw = button.get();
    button->addTouchListener([raw](const engine::TouchEvent& e) { return raw->handleTouch(e); });
    button->x = options.x;
    button->y = options.y;
    return button;
}

void showButton(const std::weak_ptr<Button>& weak, bool shown) {
    if (auto button = weak.lock()) {
        button->isVisible = shown;
        button->disable = !shown;
    }
}

}  // namespace screens
