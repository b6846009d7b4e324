/*
 * Decides which action a key or pad button asks for, and turns a player's table of such choices
 * into stored text and back. A query meets a small fixed mapping first, which no table can
 * override, and then the action's own slots. Rebinding and parsing uphold one rule: among the
 * level's actions, or among the menus', a key or button serves a single action, and Back shares
 * with neither group. Player adds device ownership: owns() tells whether an event comes from the
 * player's devices, and held() polls those devices against the table.
 */
#include "app/bindings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace app {

namespace {

struct ActionNames {
    const char* label;
    const char* key;
};

// Indexed by the Action value, so the rows must stand in the enum's order. The second column goes
// into stored text: after a rename, parseBindings refuses every table that holds the old name.
constexpr std::array<ActionNames, ACTION_COUNT> ACTION_NAMES{{
    {"Drive up", "drive-up"},
    {"Drive down", "drive-down"},
    {"Drive left", "drive-left"},
    {"Drive right", "drive-right"},
    {"Aim left", "aim-left"},
    {"Aim right", "aim-right"},
    {"Fine aim", "aim-fine"},
    {"Fire", "fire"},
    {"Pause", "pause"},
    {"Back", "back"},
    {"Press button", "confirm"},
    {"Menu up", "focus-up"},
    {"Menu down", "focus-down"},
    {"Menu left", "focus-left"},
    {"Menu right", "focus-right"},
    {"Next button", "focus-next"},
}};

/// The keys whose meaning no table changes: Escape and the hardware back keys go back, the menu keys
/// pause.
std::optional<Action> fixedActionOf(engine::Key key) {
    // Callers rule out the empty key first, so a name that yields no key here cannot turn an empty
    // slot into Back.
    for (const char* name : {"Escape", "back", "AC Back"})
        if (key == engine::keyFromName(name)) return Action::Back;
    for (const char* name : {"menu", "Menu", "Application"})
        if (key == engine::keyFromName(name)) return Action::Pause;
    return std::nullopt;
}

std::optional<Action> fixedActionOf(engine::PadButton button) {
    // Start is an ordinary binding and can be moved. None has no fixed action, which lets
    // bindButton use it to clear a slot.
    if (button == engine::PadButton::Back) return Action::Back;
    return std::nullopt;
}

/// The level's actions and the menus' are bound apart: the arrows drive in a level and move the
/// outline in a menu. Back belongs to both.
bool sameGroup(Action a, Action b) {
    // Relies on Confirm being the first menu action in the enum, with only menu actions after it.
    // Up may thus serve DriveUp (0) and FocusUp (11), but not both DriveUp and Fire (7).
    auto menu = [](Action x) { return x >= Action::Confirm; };
    return a == Action::Back || b == Action::Back || menu(a) == menu(b);
}

}  // namespace

const char* actionLabel(Action action) {
    return ACTION_NAMES[static_cast<int>(action)].label;
}

const char* actionKey(Action action) {
    return ACTION_NAMES[static_cast<int>(action)].key;
}

bool Bindings::keyDoes(engine::Key key, Action action) const {
    // Empty slots hold the empty key, so without this test it would match any action with a free
    // slot, such as AimLeft.
    if (!key) return false;
    // An optional without a value equals no action, so an ordinary key falls through to the table.
    if (fixedActionOf(key) == action) return true;
    const auto& keys = of(action).keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Bindings::buttonDoes(engine::PadButton button, Action action) const {
    if (button == engine::PadButton::None) return false;
    if (fixedActionOf(button) == action) return true;
    const auto& buttons = of(action).buttons;
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

bool Bindings::does(const engine::KeyEvent& event, Action action) const {
    if (event.fromPad) {
        // The name is the fallback for an event that carries no button code; the key path below
        // does the same.
        const engine::PadButton b =
            event.button != engine::PadButton::None ? event.button : engine::padButtonFromName(event.keyName);
        return buttonDoes(b, action);
    }
    return keyDoes(event.key ? event.key : engine::keyFromName(event.keyName), action);
}

bool Bindings::bindKey(Action action, int slot, engine::Key key) {
    if (slot < 0 || slot >= BINDINGS_PER_DEVICE) return false;
    // The empty key passes, since binding it is how a slot is cleared.
    if (key && fixedActionOf(key)) return false;
    if (key) {
        // The action is in its own group, so moving W from DriveUp's slot 0 to slot 1 empties slot
        // 0 instead of leaving W in both. This must run before the write below, or it would wipe
        // the new binding.
        for (int a = 0; a < ACTION_COUNT; ++a) {
            if (!sameGroup(static_cast<Action>(a), action)) continue;
            for (engine::Key& k : table[a].keys)
                if (k == key) k = {};
        }
    }
    of(action).keys[slot] = key;
    return true;
}

bool Bindings::bindButton(Action action, int slot, engine::PadButton button) {
    if (slot < 0 || slot >= BINDINGS_PER_DEVICE) return false;
    if (fixedActionOf(button)) return false;
    if (button != engine::PadButton::None) {
        for (int a = 0; a < ACTION_COUNT; ++a) {
            if (!sameGroup(static_cast<Action>(a), action)) continue;
            for (engine::PadButton& b : table[a].buttons)
                if (b == button) b = engine::PadButton::None;
        }
    }
    of(action).buttons[slot] = button;
    return true;
}

Bindings defaultBindings() {
    using engine::PadButton;
    Bindings b;
    // Fills all four slots without bindButton's or bindKey's clearing, so the list itself must not
    // repeat a key or button within a group. Pad A on both Fire and Confirm is fine, as they lie
    // in different groups.
    auto set = [&b](Action a, const char* key1, const char* key2, PadButton b1, PadButton b2) {
        ActionBindings& entry = b.of(a);
        entry.keys = {key1 ? engine::keyFromName(key1) : engine::Key{},
                      key2 ? engine::keyFromName(key2) : engine::Key{}};
        entry.buttons = {b1, b2};
    };
    const PadButton none = PadButton::None;
    set(Action::DriveUp, "W", "Up", PadButton::DpadUp, none);
    set(Action::DriveDown, "S", "Down", PadButton::DpadDown, none);
    set(Action::DriveLeft, "A", "Left", PadButton::DpadLeft, none);
    set(Action::DriveRight, "D", "Right", PadButton::DpadRight, none);
    set(Action::AimLeft, "Q", nullptr, none, none);
    set(Action::AimRight, "E", nullptr, none, none);
    set(Action::AimFine, "Left Shift", "Right Shift", none, none);
    set(Action::Fire, "Space", nullptr, PadButton::A, none);
    set(Action::Pause, "P", "F1", PadButton::Start, none);
    set(Action::Back, "Backspace", nullptr, PadButton::B, none);
    set(Action::Confirm, "Return", "Keypad Enter", PadButton::A, none);
    set(Action::FocusUp, "Up", nullptr, PadButton::DpadUp, none);
    set(Action::FocusDown, "Down", nullptr, PadButton::DpadDown, none);
    set(Action::FocusLeft, "Left", nullptr, PadButton::DpadLeft, none);
    set(Action::FocusRight, "Right", nullptr, PadButton::DpadRight, none);
    set(Action::FocusNext, "Tab", nullptr, PadButton::RightShoulder, none);
    return b;
}

// One line an action: its name, its two keys and its two buttons, each field after a tab (key names
// hold spaces and punctuation, never a tab); an empty field is an empty slot.
std::string bindingsText(const Bindings& bindings) {
    std::string out;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        out += actionKey(static_cast<Action>(a));
        // Empty slots are written too: a field's position tells its slot, and the reader insists
        // on five fields a line.
        for (engine::Key k : bindings.table[a].keys) out.append(1, '\t').append(engine::keyName(k));
        for (engine::PadButton b : bindings.table[a].buttons)
            out.append(1, '\t').append(engine::padButtonName(b));
        out.push_back('\n');
    }
    return out;
}

std::optional<Bindings> parseBindings(const std::string& text) {
    return parseBindings(text, defaultBindings());
}

std::optional<Bindings> parseBindings(const std::string& text, const Bindings& defaults) {
    // Actions the text does not name (a table stored before they existed) keep their defaults.
    Bindings bindings = defaults;
    std::set<std::string> named;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // The text after the last tab counts even when blank, so a line ending in an empty slot
        // still has its full five fields.
        fields.push_back(line.substr(start));
        // insert() reports false for a name already seen, so an action listed twice refuses the
        // whole text rather than letting the later line win.
        if (fields.size() != 1 + 2 * BINDINGS_PER_DEVICE || !named.insert(fields[0]).second)
            return std::nullopt;
        std::optional<Action> action;
        for (int a = 0; a < ACTION_COUNT; ++a)
            if (fields[0] == actionKey(static_cast<Action>(a))) action = static_cast<Action>(a);
        if (!action) return std::nullopt;
        ActionBindings entry;
        for (int i = 0; i < BINDINGS_PER_DEVICE; ++i) {
            const std::string& key = fields[1 + i];
            const std::string& button = fields[1 + BINDINGS_PER_DEVICE + i];
            entry.keys[i] = key.empty() ? engine::Key{} : engine::keyFromName(key);
            entry.buttons[i] = button.empty() ? engine::PadButton::None : engine::padButtonFromName(button);
            // A filled field must name a known key or button that is not fixed, the same limit
            // bindKey and bindButton set. Testing for an empty field first keeps a free slot from
            // counting as an unknown name.
            if ((!key.empty() && (!entry.keys[i] || fixedActionOf(entry.keys[i]))) ||
                (!button.empty() &&
                 (entry.buttons[i] == engine::PadButton::None || fixedActionOf(entry.buttons[i]))))
                return std::nullopt;
        }
        bindings.of(*action) = entry;
    }
    // A key or button given to two actions that must stay apart is a damaged table.
    for (int a = 0; a < ACTION_COUNT; ++a)
        for (int b = a + 1; b < ACTION_COUNT; ++b) {
            // Starting b after a visits each pair once. Defaults kept for unnamed actions take
            // part as well: with the standard defaults, text that gives W to Fire and leaves out
            // drive-up is refused.
            if (!sameGroup(static_cast<Action>(a), static_cast<Action>(b))) continue;
            for (engine::Key k : bindings.table[a].keys)
                if (k && bindings.keyDoes(k, static_cast<Action>(b))) return std::nullopt;
            for (engine::PadButton p : bindings.table[a].buttons)
                if (p != engine::PadButton::None && bindings.buttonDoes(p, static_cast<Action>(b)))
                    return std::nullopt;
        }
    return bindings;
}

namespace {

bool givenUp(const Player& player, engine::Key key) {
    return std::find(player.keysGivenUp.begin(), player.keysGivenUp.end(), key) != player.keysGivenUp.end();
}

}  // namespace

bool Player::owns(const engine::KeyEvent& event) const {
    // A key handed to the partner is not this player's, even though the table still lists it.
    if (!event.fromPad)
        return usesKeyboard && !givenUp(*this, event.key ? event.key : engine::keyFromName(event.keyName));
    // With no pad assigned, events from every pad belong to this player.
    return !pad || *pad == event.pad;
}

bool Player::owns(const engine::PadAxisEvent& event) const {
    return !pad || *pad == event.pad;
}

bool Player::held(const engine::Input& input, Action action) const {
    // Reads the table alone: unlike keyDoes, it does not count a held Escape as Back.
    const ActionBindings& entry = bindings.of(action);
    if (usesKeyboard)
        for (engine::Key k : entry.keys)
            if (k && input.isKeyDown(k) && !givenUp(*this, k)) return true;
    for (engine::PadButton b : entry.buttons) {
        if (b == engine::PadButton::None) continue;
        // An assigned pad is asked by its number; otherwise the query names no pad.
        if (pad ? input.isPadButtonDown(*pad, b) : input.isPadButtonDown(b)) return true;
    }
    return false;
}

float Player::padAxis(const engine::Input& input, const std::string& axis) const {
    return pad ? input.padAxis(*pad, axis) : input.padAxis(axis);
}

std::vector<Player> defaultPlayers() {
    return {Player{}};
}

}  // namespace app
