/*
 * Fills two popups, Options and Controls, with rows of small buttons that change a setting at once
 * and then rewrite their own caption from the stored value. The popup calls the content function
 * with its group and a cursor, the y where the rows start; the row builders pass the cursor down
 * and return where the next row begins. Controls shares a ControlsState between its cells, and a
 * clicked cell sets a key capture that binds the next fitting press. The two screens open each
 * other and hand onClose along, so it runs when Options is closed at last.
 */
#include "screens/options_screen.h"

#include <memory>
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "app/sound.h"
#include "screens/click_action.h"
#include "screens/popup_menu.h"
#include "screens/ui_button.h"
#include "screens/ui_label.h"

namespace screens {

namespace {

constexpr float W = engine::CONTENT_WIDTH;
constexpr engine::Color GOLD{255, 217, 0, 255};
constexpr engine::Color DARK_OLIVE{56, 63, 27, 255};
// The two row heights give both screens nearly the same size: five Options rows take 4 + 5 * 24 =
// 124 pixels and ten Controls rows take 10 * 12 = 120.
constexpr float OPTIONS_ROW = 24;
constexpr float CONTROLS_ROW = 12;
constexpr float CELL_WIDTH = 50;
// Cells are 50 wide, so a step of 53 leaves a gap of 3 between neighbours.
constexpr float CELL_STEP = 53;
// The centre of the first binding column, 240 - 45 = 195; its left edge at 170 stays clear of the
// action names, whose box ends at 160.
constexpr float FIRST_CELL_X = W / 2 - 45;
/// The Controls screen's player switch: on the title's line, above the last two binding columns.
constexpr float PLAYER_SWITCH_X = FIRST_CELL_X + CELL_STEP * 2.5f;
constexpr float PLAYER_SWITCH_HEIGHT = 14;
/// The demo switch's centre below the frame's top edge, content pixels.
constexpr float DEMO_SWITCH_Y = 24;

// The box is given by its top-left corner, unlike the buttons, which are placed by their centres.
void addLabel(app::App& app, engine::Group& group, const std::string& text, engine::Rect box, float size,
              const char* align) {
    LabelOptions o;
    o.bounds = box;
    o.text = text;
    o.font = "Georgia-Bold";
    o.size = size;
    o.textColor = DARK_OLIVE;
    o.align = align;
    group.insert(newLabel(app.engine, o));
}

/// A small button of the popups' look whose release runs `action` (the popup stays).
std::shared_ptr<Button> addSmallButton(app::App& app, engine::Group& group, const char* name,
                                       const std::string& caption, float w, float h, engine::Point at,
                                       float captionSize, std::function<void()> action) {
    ButtonOptions o;
    o.defaultImage = "PopupButton.png";
    o.over = "PopupButtonOver.png";
    o.width = w;
    o.height = h;
    o.x = at.x;
    o.y = at.y;
    o.text = caption;
    o.font = "Georgia-Bold";
    o.size = captionSize;
    o.captionRoom = w - 4;  // a key's or button's long name stays inside its cell
    o.textColor = GOLD;
    o.emboss = true;
    o.offset = -1;
    o.onEvent = clickThen(app, std::move(action));
    auto button = newButton(app.engine, o);
    button->name = name;
    group.insert(button);
    return button;
}

std::string percent(int value) {
    return std::to_string(value) + " %";
}

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

/// One volume row: its name, − and + and the value between them.
float addVolumeRow(app::App& app, engine::Group& group, float cursor, const char* title, const char* downName,
                   const char* upName, int (*get)(const app::App&), void (*set)(app::App&, int)) {
    // The labels take the row's top edge and the buttons its middle: a cursor of 100 puts the
    // buttons at 112.
    const float cy = cursor + OPTIONS_ROW / 2;
    addLabel(app, group, title, {W / 2 - 135, cursor, 110, OPTIONS_ROW}, 12, "left");
    LabelOptions value;
    value.bounds = engine::Rect{W / 2 + 25, cursor, 60, OPTIONS_ROW};
    value.text = percent(get(app));
    value.font = "Georgia-Bold";
    value.size = 12;
    value.textColor = GOLD;
    value.emboss = true;
    auto label = newLabel(app.engine, value);
    group.insert(label);
    // The label is held weakly because the handlers live in buttons of the same group, which
    // already owns it.
    std::weak_ptr<Label> weakLabel = label;
    // Both buttons share this step with opposite signs. It does no range check itself; the caption
    // is read back through get, so it shows what the setter stored rather than what was asked for.
    auto change = [&app, weakLabel, get, set](int by) {
        set(app, get(app) + by);
        if (auto l = weakLabel.lock()) l->setText(percent(get(app)));
        // Heard at once: the effects through a click, the music as it plays.
        app::playSfx(app, app.audio.buttonClickSfx);
    };
    addSmallButton(app, group, downName, "-", 28, 20, {W / 2 + 5, cy}, 13,
                   [change] { change(-app::VOLUME_STEP); });
    addSmallButton(app, group, upName, "+", 28, 20, {W / 2 + 105, cy}, 13,
                   [change] { change(app::VOLUME_STEP); });
    return cursor + OPTIONS_ROW;
}

/// A switch named `title` whose label fills `labelBox` and whose On/Off button is centred at `at`.
void addSwitch(app::App& app, engine::Group& group, const char* title, const char* name,
               engine::Rect labelBox, engine::Point at, bool (*get)(const app::App&),
               void (*set)(app::App&, bool)) {
    addLabel(app, group, title, labelBox, 12, "left");
    // The handler is made before its button, so it reaches the button through a holder filled in
    // below. The weak pointer inside keeps the button from owning itself.
    auto holder = std::make_shared<std::weak_ptr<Button>>();
    auto button = addSmallButton(app, group, name, onOff(get(app)), 60, 20, at, 12, [&app, holder, get, set] {
        set(app, !get(app));
        // Reads the setting again instead of assuming the change took effect, so the caption
        // follows the stored value.
        if (auto b = holder->lock()) b->setText(onOff(get(app)));
    });
    *holder = button;
}

float addSwitchRow(app::App& app, engine::Group& group, float cursor, const char* title, const char* name,
                   bool (*get)(const app::App&), void (*set)(app::App&, bool)) {
    addSwitch(app, group, title, name, {W / 2 - 135, cursor, 110, OPTIONS_ROW},
              {W / 2 + 55, cursor + OPTIONS_ROW / 2}, get, set);
    return cursor + OPTIONS_ROW;
}

/// Off, Stun, Full and round again.
app::FriendlyFire nextFriendlyFire(app::FriendlyFire setting) {
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a setting is added. Full leaves the switch and shares the final return.
    switch (setting) {
        case app::FriendlyFire::Off:
            return app::FriendlyFire::Stun;
        case app::FriendlyFire::Stun:
            return app::FriendlyFire::Full;
        case app::FriendlyFire::Full:
            break;
    }
    return app::FriendlyFire::Off;
}

// Built by hand because addSwitch handles a bool and this setting has three values; each click
// moves one step on and the caption is read back from the options.
float addFriendlyFireRow(app::App& app, engine::Group& group, float cursor) {
    addLabel(app, group, "Friendly fire", {W / 2 - 135, cursor, 110, OPTIONS_ROW}, 12, "left");
    auto holder = std::make_shared<std::weak_ptr<Button>>();
    auto button =
        addSmallButton(app, group, OPTIONS_FRIENDLY_FIRE, app::friendlyFireLabel(app.options.friendlyFire),
                       60, 20, {W / 2 + 55, cursor + OPTIONS_ROW / 2}, 12, [&app, holder] {
                           app::setFriendlyFire(app, nextFriendlyFire(app.options.friendlyFire));
                           if (auto b = holder->lock())
                               b->setText(app::friendlyFireLabel(app.options.friendlyFire));
                       });
    *holder = button;
    return cursor + OPTIONS_ROW;
}

// Returns the y below the last full row. The Demo switch stands at a fixed place and does not move
// the cursor.
float addOptionsRows(app::App& app, engine::Group& group, float cursor) {
    cursor += 4;
    // The getters are lambdas without captures, because the row builders take plain function
    // pointers; a lambda that captured something would not convert.
    cursor = addVolumeRow(
        app, group, cursor, "Music", OPTIONS_MUSIC_DOWN, OPTIONS_MUSIC_UP,
        [](const app::App& a) { return a.options.musicVolume; }, app::setMusicVolume);
    cursor = addVolumeRow(
        app, group, cursor, "Effects", OPTIONS_EFFECTS_DOWN, OPTIONS_EFFECTS_UP,
        [](const app::App& a) { return a.options.effectsVolume; }, app::setEffectsVolume);
    cursor = addSwitchRow(
        app, group, cursor, "Full screen", OPTIONS_FULL_SCREEN,
        [](const app::App& a) { return a.options.fullScreen; }, app::setFullScreen);
    cursor = addSwitchRow(
        app, group, cursor, "Aim line", OPTIONS_AIM_LINE, [](const app::App& a) { return a.options.aimLine; },
        app::setAimLine);
    cursor = addFriendlyFireRow(app, group, cursor);
    // In the frame's top-left corner, beside the medal, so that every row above keeps its place.
    addSwitch(
        app, group, "Demo", OPTIONS_ATTRACT_MODE,
        {W / 2 - 141, DEMO_SWITCH_Y - OPTIONS_ROW / 2, 36, OPTIONS_ROW}, {W / 2 - 72, DEMO_SWITCH_Y},
        [](const app::App& a) { return a.options.attractMode; }, app::setAttractMode);
    return cursor;
}

/// What the Controls screen keeps while it is shown.
struct ControlsState {
    // Each cell with the action and slot it shows. The pointers are weak because the cells'
    // handlers hold this state; strong ones would form a cycle and neither would be freed.
    std::vector<std::pair<std::weak_ptr<Button>, std::pair<app::Action, int>>> cells;
    std::weak_ptr<engine::Group> popup;  ///< the Controls screen's popup, once shown
    int player = 1;                      ///< whose table it shows and changes
};

// Slots 0 to BINDINGS_PER_DEVICE - 1 are keys and the next BINDINGS_PER_DEVICE are pad buttons, so
// slot BINDINGS_PER_DEVICE is pad button 0. An unset key or button gives BINDING_EMPTY.
std::string captionOf(const app::Bindings& b, app::Action action, int slot) {
    if (slot < app::BINDINGS_PER_DEVICE) {
        const engine::Key key = b.of(action).keys[static_cast<std::size_t>(slot)];
        return key ? engine::keyName(key) : BINDING_EMPTY;
    }
    const engine::PadButton button =
        b.of(action).buttons[static_cast<std::size_t>(slot - app::BINDINGS_PER_DEVICE)];
    return button == engine::PadButton::None ? BINDING_EMPTY : "pad " + engine::padButtonName(button);
}

// Rewrites the whole table, not just the cell that waited, so a change to another cell shows too,
// and a cell left with the waiting caption gets its binding back.
void refreshCells(app::App& app, ControlsState& state) {
    const app::Bindings& b = app::controlsTable(app, state.player);
    for (auto& [weak, at] : state.cells)
        if (auto cell = weak.lock()) cell->setText(captionOf(b, at.first, at.second));
}

/// Waits for the key (or pad button) that takes the binding's place; Escape, or a pad's Back on a
/// pad binding, leaves it as it was.
void waitForBinding(app::App& app, const std::shared_ptr<ControlsState>& state, app::Action action, int slot,
                    const std::weak_ptr<Button>& cell) {
    if (auto c = cell.lock()) c->setText(BINDING_WAITING);
    engine::Input& input = app.engine.input();
    input.setKeyCapture([&app, state, action, slot](const engine::KeyEvent& e) {
        // The screen went another way (the back key, a scene change): nothing waits any more.
        auto popup = state->popup.lock();
        if (!popup || popup->isRemoved() || shownPopup(app) != popup) {
            app.engine.input().setKeyCapture({});
            return false;
        }
        // Binds on the way down; a release, such as that of the key that clicked the cell, leaves
        // the wait running.
        if (e.phase != engine::KeyPhase::Down) return true;
        const bool padSlot = slot >= app::BINDINGS_PER_DEVICE;
        // Looked up at the press, from the player in the state, so the change goes to the table
        // this screen shows.
        app::Bindings& bindings = app::controlsTable(app, state->player);
        // Checked before the device test below, so that Escape also ends a wait for a pad button.
        // It follows that Escape cannot be bound from this screen.
        const bool escape = !e.fromPad && e.key == engine::keyFromName("Escape");
        // While a key slot waits, a pad button is passed over, and the reverse; neither ends the
        // wait.
        if (e.fromPad != padSlot && !escape) return true;  // the other device's: still waiting
        if (!escape) {
            // The pad slot is turned back into an index from 0. A false result means the table did
            // not take the press: nothing is saved, yet the wait ends and the old caption returns.
            const bool bound = padSlot
                                   ? bindings.bindButton(action, slot - app::BINDINGS_PER_DEVICE, e.button)
                                   : bindings.bindKey(action, slot, e.key);
            if (bound) app::saveControlsTable(app, state->player);
        }
        app.engine.input().setKeyCapture({});
        refreshCells(app, *state);
        return true;
    });
}

float addControlsRows(app::App& app, engine::Group& group, float cursor,
                      const std::shared_ptr<ControlsState>& state, std::function<void()> switchPlayer) {
    const app::Bindings& b = app::controlsTable(app, state->player);
    // Whose table: in the free space right of the title, above the rows, moving none of them.
    addSmallButton(app, group, CONTROLS_PLAYER_SWITCH, controlsPlayerCaption(state->player), CELL_WIDTH + 10,
                   PLAYER_SWITCH_HEIGHT, {PLAYER_SWITCH_X, cursor - PLAYER_SWITCH_HEIGHT / 2 - 2}, 8,
                   std::move(switchPlayer));
    // One row per action, in the order of rebindableActions.
    for (app::Action action : rebindableActions()) {
        addLabel(app, group, app::actionLabel(action), {W / 2 - 150, cursor, 70, CONTROLS_ROW}, 9, "right");
        for (int slot = 0; slot < 2 * app::BINDINGS_PER_DEVICE; ++slot) {
            // Filled once the cell exists, so that its click can pass the cell itself to
            // waitForBinding, which puts the waiting caption on it.
            auto holder = std::make_shared<std::weak_ptr<Button>>();
            auto cell = addSmallButton(
                app, group, bindingButtonName(action, slot).c_str(), captionOf(b, action, slot), CELL_WIDTH,
                CONTROLS_ROW - 1,
                {FIRST_CELL_X + CELL_STEP * static_cast<float>(slot), cursor + CONTROLS_ROW / 2}, 8,
                [&app, state, action, slot, holder] { waitForBinding(app, state, action, slot, *holder); });
            *holder = cell;
            // Registers the cell for refreshCells; a cell left out would keep its waiting caption
            // after a binding.
            state->cells.push_back({cell, {action, slot}});
        }
        cursor += CONTROLS_ROW;
    }
    return cursor;
}

PopupOptions inGameLook(const char* title) {
    PopupOptions options;
    options.popupType = POPUP_TYPE_IN_GAME;
    options.title = title;
    options.message = "";
    return options;
}

}  // namespace

// The order here is the order of the rows from the top. An action missing from this list gets no
// row and cannot be changed on the screen.
std::vector<app::Action> rebindableActions() {
    using app::Action;
    return {Action::DriveUp,  Action::DriveDown, Action::DriveLeft, Action::DriveRight, Action::AimLeft,
            Action::AimRight, Action::AimFine,   Action::Fire,      Action::Pause,      Action::Back};
}

// Names a cell by its action and slot, so the first slot of an action ends in "-0". The names stay
// distinct as long as the action keys do.
std::string bindingButtonName(app::Action action, int slot) {
    return std::string("binding-") + app::actionKey(action) + "-" + std::to_string(slot);
}

void showOptions(app::App& app, std::function<void()> onClose) {
    PopupOptions options = inGameLook(OPTIONS_TITLE);
    options.buttonLabels = {OPTIONS_CONTROLS, OPTIONS_CLOSE};
    // Buttons count from 1 in the order of their labels, so 2 is Close here, and Done on the
    // Controls screen.
    options.focusedButton = 2;
    options.content = [&app](engine::Group& group, float cursor) {
        return addOptionsRows(app, group, cursor);
    };
    // Going to Controls does not call onClose but passes it on. It may be empty, as when the menu
    // opens Options, and calling an empty std::function would throw, hence the test.
    options.buttonHandler = [&app, onClose](const ButtonId& row) {
        if (row == ButtonId{1})
            showControls(app, onClose);
        else if (onClose)
            onClose();
    };
    newPopupMenu(app, options);
}

std::string controlsPlayerCaption(int player) {
    return "Player " + std::to_string(player);
}

// Builds a fresh popup and state on each call; switching the player and resetting both come back
// through here instead of changing the cells in place.
void showControls(app::App& app, std::function<void()> onClose, int player) {
    auto state = std::make_shared<ControlsState>();
    state->player = player;
    PopupOptions options = inGameLook(CONTROLS_TITLE);
    options.buttonLabels = {CONTROLS_RESET, CONTROLS_DONE};
    options.focusedButton = 2;
    options.content = [&app, state, onClose, player](engine::Group& group, float cursor) {
        auto switchPlayer = [&app, onClose, player] {
            // Ends a wait still running, so that the next key is not taken for a cell of the
            // screen being left.
            app.engine.input().setKeyCapture({});
            showControls(app, onClose, player == 1 ? 2 : 1);
        };
        return addControlsRows(app, group, cursor, state, switchPlayer);
    };
    options.buttonHandler = [&app, onClose, player](const ButtonId& row) {
        // Both Reset and Done end a waiting cell first, for the same reason as the player switch.
        app.engine.input().setKeyCapture({});
        if (row == ButtonId{1}) {
            // Replaces the shown player's whole table and saves it; the other player's table stays
            // as it is. The screen is then opened again to show the defaults.
            app::controlsTable(app, player) = app::defaultsOf(player);
            app::saveControlsTable(app, player);
            showControls(app, onClose, player);
        } else {
            // Done leads back to Options, not out of the popups, so onClose is handed over and not
            // called here.
            showOptions(app, onClose);
        }
    };
    newPopupMenu(app, options);
    // Has to come after newPopupMenu, since the popup does not exist before. waitForBinding
    // compares it with the popup shown, and with no popup set here a wait would end at its first
    // key.
    state->popup = shownPopup(app);
}

}  // namespace screens
