#include "screens/button_focus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/app.h"
#include "screens/popup_menu.h"
#include "screens/scenes.h"

namespace screens {

namespace {

constexpr engine::Color OUTLINE_GOLD{255, 217, 0, 255};
constexpr float OUTLINE_MARGIN = 3;  // content pixels round the button's image
constexpr float OUTLINE_WIDTH = 2;
constexpr float OUTLINE_CORNER = 6;
constexpr float STICK_MOVES = 0.5f;  // a stick leaning past this moves the focus once
/// The touch id of presses made with keys: never a finger's or the mouse's.
constexpr int KEY_PRESS_TOUCH_ID = -2;

/// The outline, beside its button in the button's group (so a switch drawn transparent still shows
/// it), and the button it marks.
struct FocusOutline : engine::RectShape {
    FocusOutline(float w, float h) : engine::RectShape(w, h, OUTLINE_CORNER) {}
    std::weak_ptr<Button> button;
};

struct FocusState {
    bool revealed = false;  // a key or pad has been used: the outline shows
    std::weak_ptr<Button> pressed;
    /// The outline placed last, so that no frame has to search the display tree for it.
    std::weak_ptr<FocusOutline> outline;
    /// The per-frame check's list of buttons, kept so that it allocates once.
    std::vector<std::shared_ptr<Button>> frameButtons;
    float stickX = 0;
    float stickY = 0;
};

void collect(const engine::Group& group, std::vector<std::shared_ptr<Button>>& out) {
    for (const auto& child : group.children()) {
        if (child->isRemoved()) continue;
        if (auto button = std::dynamic_pointer_cast<Button>(child)) {
            // Only what the player can see: the level chooser's other pages lie off the screen.
            const engine::Point at = button->localToContent({0, 0});
            const bool onScreen =
                at.x >= 0 && at.x <= engine::CONTENT_WIDTH && at.y >= 0 && at.y <= engine::CONTENT_HEIGHT;
            if (!button->disable && button->isTouchable() && onScreen) out.push_back(button);
        } else if (auto g = std::dynamic_pointer_cast<engine::Group>(child)) {
            collect(*g, out);
        }
    }
}

std::shared_ptr<FocusOutline> findOutline(const engine::Group& group) {
    for (const auto& child : group.children()) {
        if (auto outline = std::dynamic_pointer_cast<FocusOutline>(child)) return outline;
        if (auto g = std::dynamic_pointer_cast<engine::Group>(child))
            if (auto found = findOutline(*g)) return found;
    }
    return nullptr;
}

/// Fills `out` with the buttons of the screen in front that keys can reach.
void collectFocusable(app::App& app, std::vector<std::shared_ptr<Button>>& out) {
    out.clear();
    if (auto popup = shownPopup(app)) {
        collect(*popup, out);
        return;
    }
    const engine::SceneManager& scenes = app.engine.scenes();
    if (scenes.isChanging()) return;
    if (scenes.incomingScene() == SCENE_LEVEL) {
        // A level's buttons stand above it on the screen layer (the tips panel's).
        collect(app.engine.screen(), out);
        return;
    }
    if (auto scene = scenes.sceneGroup()) collect(*scene, out);
}

engine::Point centreOf(const Button& b) {
    return b.localToContent({0, 0});
}

/// The outline placed last, while it is still on the screen.
std::shared_ptr<FocusOutline> shownOutline(const FocusState& state) {
    auto outline = state.outline.lock();
    return outline && !outline->isRemoved() ? outline : nullptr;
}

std::shared_ptr<Button> focusedButton(const FocusState& state) {
    auto outline = shownOutline(state);
    auto button = outline ? outline->button.lock() : nullptr;
    return button && !button->isRemoved() ? button : nullptr;
}

/// Sets the outline round its button, pulled in where it would cross an edge of the content area
/// (outside it lie the letterbox bars or the window's edge), so that it always shows whole: the tips
/// icon reaches past the bottom-right corner on purpose. Both share a parent group.
void fitOutline(FocusOutline& outline, const Button& button) {
    const float halfW = button.normalImage->w / 2 + OUTLINE_MARGIN;
    const float halfH = button.normalImage->h / 2 + OUTLINE_MARGIN;
    outline.x = button.x;
    outline.y = button.y;
    outline.w = 2 * halfW;
    outline.h = 2 * halfH;
    const engine::Group* parent = outline.parent();
    if (!parent) return;
    const engine::Point a = parent->localToContent({button.x - halfW, button.y - halfH});
    const engine::Point b = parent->localToContent({button.x + halfW, button.y + halfH});
    const float scale = (b.x - a.x) / (2 * halfW);
    if (!(scale > 0) || b.y <= a.y) return;  // a popup still growing from nothing
    // The stroke is centred on the rectangle's edge.
    const float stroke = OUTLINE_WIDTH / 2 * scale;
    const float left = std::max(a.x, stroke), right = std::min(b.x, engine::CONTENT_WIDTH - stroke);
    const float top = std::max(a.y, stroke), bottom = std::min(b.y, engine::CONTENT_HEIGHT - stroke);
    if (right <= left || bottom <= top) return;
    const engine::Point topLeft = parent->contentToLocal({left, top});
    const engine::Point bottomRight = parent->contentToLocal({right, bottom});
    outline.x = (topLeft.x + bottomRight.x) / 2;
    outline.y = (topLeft.y + bottomRight.y) / 2;
    outline.w = bottomRight.x - topLeft.x;
    outline.h = bottomRight.y - topLeft.y;
}

void placeOutline(FocusState& state, const std::shared_ptr<Button>& button) {
    if (auto old = shownOutline(state)) old->removeSelf();
    state.outline.reset();
    engine::Group* parent = button->parent();
    if (!parent || !button->normalImage) return;
    auto outline = std::make_shared<FocusOutline>(button->normalImage->w + 2 * OUTLINE_MARGIN,
                                                  button->normalImage->h + 2 * OUTLINE_MARGIN);
    outline->name = KEY_FOCUS_OUTLINE_NAME;
    outline->fill = {0, 0, 0, 0};
    outline->stroke = OUTLINE_GOLD;
    outline->strokeWidth = OUTLINE_WIDTH;
    outline->button = button;
    parent->insert(outline);
    fitOutline(*outline, *button);
    state.outline = outline;
}

std::shared_ptr<Button> initialButton(const std::vector<std::shared_ptr<Button>>& buttons) {
    for (const auto& b : buttons)
        if (b->startsKeyFocus) return b;
    return buttons.empty() ? nullptr : buttons.front();
}

/// The focused button when it belongs to the screen in front, else that screen's first button.
std::shared_ptr<Button> currentOrInitial(FocusState& state,
                                         const std::vector<std::shared_ptr<Button>>& buttons) {
    auto current = focusedButton(state);
    for (const auto& b : buttons)
        if (b == current) return current;
    auto first = initialButton(buttons);
    if (first) placeOutline(state, first);
    return first;
}

/// A level plays in front: its keys drive and fire, so only a few reach its buttons (the tips').
bool levelInFront(app::App& app) {
    return !shownPopup(app) && app.engine.scenes().incomingScene() == SCENE_LEVEL;
}

/// Tab: the next button in drawing order, round to the first after the last.
void moveOn(app::App& app, FocusState& state) {
    const auto buttons = focusableButtons(app);
    if (buttons.empty()) return;
    auto current = currentOrInitial(state, buttons);
    if (!state.revealed) {
        state.revealed = true;
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), current);
    placeOutline(state, at + 1 == buttons.end() ? buttons.front() : *(at + 1));
}

void move(app::App& app, FocusState& state, FocusMove direction) {
    const auto buttons = focusableButtons(app);
    if (buttons.empty()) return;
    // The first key only shows where the focus is.
    if (!state.revealed) {
        state.revealed = true;
        currentOrInitial(state, buttons);
        return;
    }
    auto current = currentOrInitial(state, buttons);
    std::vector<engine::Point> centres;
    for (const auto& b : buttons) centres.push_back(centreOf(*b));
    if (auto next = nearestInDirection(centreOf(*current), centres, direction))
        placeOutline(state, buttons[*next]);
}

void press(app::App& app, FocusState& state, engine::KeyPhase phase) {
    if (phase == engine::KeyPhase::Down) {
        const auto buttons = focusableButtons(app);
        if (buttons.empty()) return;
        // The first key only shows where the focus is, as the arrows do: nothing is pressed that the
        // player has not seen outlined.
        const auto shown = focusedButton(state);
        const bool seen =
            state.revealed && shown && std::find(buttons.begin(), buttons.end(), shown) != buttons.end();
        state.revealed = true;
        auto button = currentOrInitial(state, buttons);
        if (!seen) return;
        const engine::Point at = centreOf(*button);
        state.pressed = button;
        button->handleTouch({KEY_PRESS_TOUCH_ID, engine::TouchPhase::Began, at.x, at.y, at.x, at.y,
                             app.engine.now(), button.get()});
        return;
    }
    auto button = state.pressed.lock();
    state.pressed.reset();
    if (!button || button->isRemoved()) return;
    const engine::Point at = centreOf(*button);
    button->handleTouch({KEY_PRESS_TOUCH_ID, engine::TouchPhase::Ended, at.x, at.y, at.x, at.y,
                         app.engine.now(), button.get()});
}

/// Whether a player whose device sent the event has it bound to the action.
bool asks(const app::App& app, const engine::KeyEvent& e, app::Action action) {
    for (const app::Player& player : app.players)
        if (player.owns(e) && player.bindings.does(e, action)) return true;
    return false;
}

/// The focus moves (the arrows and the D-pad by default) move the outline, except that a level keeps
/// the keyboard's for driving; a pad's D-pad still walks the tips panel's controls there.
std::optional<FocusMove> moveOf(const app::App& app, const engine::KeyEvent& e, bool inLevel) {
    if (inLevel && !e.fromPad) return std::nullopt;
    if (asks(app, e, app::Action::FocusUp)) return FocusMove::Up;
    if (asks(app, e, app::Action::FocusDown)) return FocusMove::Down;
    if (asks(app, e, app::Action::FocusLeft)) return FocusMove::Left;
    if (asks(app, e, app::Action::FocusRight)) return FocusMove::Right;
    return std::nullopt;
}

/// The keyboard's fire key (Space): a player firing as a popup of the level opens must not leave by
/// it.
bool isFireKey(const app::App& app, const engine::KeyEvent& e) {
    return !e.fromPad && asks(app, e, app::Action::Fire);
}

/// Whether the level scene lies under whatever is in front (its popups included).
bool levelScene(app::App& app) {
    return app.engine.scenes().incomingScene() == SCENE_LEVEL;
}

/// The press keys (Return, a pad's A) press everywhere but a pad's fire button in a level, where a
/// pad's Y presses instead. Outside a level the fire key (Space) presses as well; it presses nothing
/// of a level, its popups included.
bool isPressKey(const app::App& app, const engine::KeyEvent& e, bool inLevel, bool ofLevel) {
    if (e.fromPad && inLevel) return e.button == engine::PadButton::Y;
    return asks(app, e, app::Action::Confirm) || (!ofLevel && isFireKey(app, e));
}

bool isTab(const app::App& app, const engine::KeyEvent& e) {
    return asks(app, e, app::Action::FocusNext);
}

/// The keys that drive or fire in a level: they show no outline there.
bool drivesOrFires(const app::App& app, const engine::KeyEvent& e) {
    for (app::Action a :
         {app::Action::DriveUp, app::Action::DriveDown, app::Action::DriveLeft, app::Action::DriveRight,
          app::Action::Fire, app::Action::AimLeft, app::Action::AimRight, app::Action::AimFine})
        if (asks(app, e, a)) return true;
    return false;
}

bool onKey(app::App& app, FocusState& state, const engine::KeyEvent& e) {
    const bool inLevel = levelInFront(app);
    const auto direction = moveOf(app, e, inLevel);
    const bool ofLevel = levelScene(app);
    const bool pressKey = isPressKey(app, e, inLevel, ofLevel);
    const bool tab = isTab(app, e);
    // Whoever uses keys or a pad sees the outline on the screens that have buttons, from now on; in a
    // level the keys that drive and fire do not show it, nor the fire key on the level's popups.
    if (e.phase == engine::KeyPhase::Down && !state.revealed && !direction && !tab && !pressKey &&
        !(inLevel && drivesOrFires(app, e)) && !(ofLevel && isFireKey(app, e))) {
        state.revealed = true;
        if (const auto buttons = focusableButtons(app); !buttons.empty()) currentOrInitial(state, buttons);
    }
    // A release still ends a press begun on a screen that has gone since.
    if (pressKey && e.phase == engine::KeyPhase::Up && state.pressed.lock()) {
        press(app, state, e.phase);
        return true;
    }
    if ((!direction && !pressKey && !tab) || focusableButtons(app).empty()) return false;
    if (direction && e.phase == engine::KeyPhase::Down) move(app, state, *direction);
    if (tab && e.phase == engine::KeyPhase::Down) moveOn(app, state);
    if (pressKey) press(app, state, e.phase);
    return true;
}

void onStick(app::App& app, FocusState& state, const engine::PadAxisEvent& e) {
    const bool isX = e.axis == "leftx";
    if (!isX && e.axis != "lefty") return;
    float& last = isX ? state.stickX : state.stickY;
    const bool wasOut = std::abs(last) > STICK_MOVES;
    last = e.value;
    // In a level the left stick drives.
    if (wasOut || std::abs(e.value) <= STICK_MOVES || levelInFront(app)) return;
    if (isX) {
        move(app, state, e.value > 0 ? FocusMove::Right : FocusMove::Left);
    } else {
        move(app, state, e.value > 0 ? FocusMove::Down : FocusMove::Up);
    }
}

/// A new screen in front (a popup opened, a scene came in) shows its own first button's outline
/// to a player who uses keys; the outline follows its button if that moves.
void onFrame(app::App& app, FocusState& state) {
    if (!state.revealed) return;
    // An outline beside a button that has gone (the tips' icon with its level) goes too.
    if (auto outline = shownOutline(state)) {
        auto button = outline->button.lock();
        if (!button || button->isRemoved()) outline->removeSelf();
    }
    collectFocusable(app, state.frameButtons);
    if (!state.frameButtons.empty()) currentOrInitial(state, state.frameButtons);
    state.frameButtons.clear();  // holds no button past the frame
    if (auto outline = shownOutline(state))
        if (auto button = outline->button.lock(); button && button->normalImage)
            fitOutline(*outline, *button);
}

}  // namespace

std::optional<std::size_t> nearestInDirection(engine::Point from,
                                              const std::vector<engine::Point>& candidates, FocusMove move) {
    std::optional<std::size_t> best;
    float bestScore = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const float dx = candidates[i].x - from.x;
        const float dy = candidates[i].y - from.y;
        const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
        const float along = move == FocusMove::Up     ? -dy
                            : move == FocusMove::Down ? dy
                            : move == FocusMove::Left ? -dx
                                                      : dx;
        const float across = std::abs(vertical ? dx : dy);
        // Within 45 degrees of the direction, and at least a pixel that way.
        if (along < 1 || across > along) continue;
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::vector<std::shared_ptr<Button>> focusableButtons(app::App& app) {
    std::vector<std::shared_ptr<Button>> out;
    collectFocusable(app, out);
    return out;
}

std::shared_ptr<Button> keyFocusedButton(app::App& app) {
    auto outline = findOutline(app.engine.stage());
    auto button = outline ? outline->button.lock() : nullptr;
    return button && !button->isRemoved() ? button : nullptr;
}

void installButtonFocus(app::App& app) {
    auto state = std::make_shared<FocusState>();
    app.engine.input().addKeyListener(
        [&app, state](const engine::KeyEvent& e) { return onKey(app, *state, e); });
    app.engine.input().addPadAxisListener(
        [&app, state](const engine::PadAxisEvent& e) { onStick(app, *state, e); });
    app.engine.addEnterFrame([&app, state](const engine::FrameEvent&) { onFrame(app, *state); });
}

}  // namespace screens
