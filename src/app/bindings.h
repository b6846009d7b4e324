#pragma once
// The actions a player asks for and the bindings table that maps keys and pad buttons onto them.
// Each player owns a table (player 1 today); the level's controls and the menus read devices only
// through it, so a second player is a second table, not a second code path.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/keys.h"

namespace app {

/// What a player can ask for with a key or a pad button.
enum class Action {
    DriveUp,
    DriveDown,
    DriveLeft,
    DriveRight,
    AimLeft,   ///< turn the keyboard's reticle anticlockwise
    AimRight,  ///< clockwise
    AimFine,   ///< held: the reticle turns slowly
    Fire,
    Pause,
    Back,
    Confirm,  ///< press the outlined button
    FocusUp,
    FocusDown,
    FocusLeft,
    FocusRight,
    FocusNext,  ///< the next button in drawing order (the tips panel's, in a level)
};
inline constexpr int ACTION_COUNT = static_cast<int>(Action::FocusNext) + 1;
/// How many keys and how many pad buttons each action can have.
inline constexpr int BINDINGS_PER_DEVICE = 2;

/// The action's name as the Options screen shows it ("Drive up", "Fire").
const char* actionLabel(Action action);
/// The action's name in the stored bindings ("drive-up", "fire").
const char* actionKey(Action action);

/// The keys and pad buttons of one action; empty slots hold the empty key and PadButton::None.
struct ActionBindings {
    std::array<engine::Key, BINDINGS_PER_DEVICE> keys{};
    std::array<engine::PadButton, BINDINGS_PER_DEVICE> buttons{engine::PadButton::None,
                                                               engine::PadButton::None};
    bool operator==(const ActionBindings&) const = default;
};

/// One player's table. Besides it, Escape and a pad's Back always mean Back (one way out must always
/// exist), and the touch game's hardware keys keep their actions.
struct Bindings {
    std::array<ActionBindings, ACTION_COUNT> table{};

    const ActionBindings& of(Action action) const { return table[static_cast<int>(action)]; }
    ActionBindings& of(Action action) { return table[static_cast<int>(action)]; }
    bool operator==(const Bindings&) const = default;

    /// Whether the key or button asks for the action, the fixed bindings included.
    bool keyDoes(engine::Key key, Action action) const;
    bool buttonDoes(engine::PadButton button, Action action) const;
    /// Whether the event (a key or a pad's button) asks for the action.
    bool does(const engine::KeyEvent& event, Action action) const;

    /// Binds `key` to the action's slot (0 or 1). A key bound to another action moves here and leaves
    /// an empty slot there. False, with nothing changed, for a key that must stay as it is (Escape,
    /// the hardware keys) or an action that Escape cannot leave.
    bool bindKey(Action action, int slot, engine::Key key);
    bool bindButton(Action action, int slot, engine::PadButton button);
};

/// The bindings a new player starts with: W A S D and the arrows drive, Q and E aim, Shift aims
/// finely, Space fires, P and F1 pause, Backspace goes back, Return presses; a pad drives with its
/// D-pad, fires with A, pauses with Start, goes back with B.
Bindings defaultBindings();

/// The table as one stored text: "action=key,key;button,button" entries separated by newlines, keys
/// and buttons by SDL's names ("drive-up=W,Up;dpup,").
std::string bindingsText(const Bindings& bindings);
/// Reads what bindingsText wrote; nothing when the text is damaged (an unknown action, key or button,
/// a key that may not be bound, one bound twice).
std::optional<Bindings> parseBindings(const std::string& text);
/// The same, with actions the text does not name keeping those of `defaults`.
std::optional<Bindings> parseBindings(const std::string& text, const Bindings& defaults);

/// One player at this machine: their bindings and which pads are theirs.
struct Player {
    int number = 1;
    Bindings bindings = defaultBindings();
    bool usesKeyboard = true;
    /// The pad (its slot, from 0) that is this player's; none: every pad.
    std::optional<int> pad;
    /// Keys this player's table binds but has handed to a partner on the same keyboard: while the
    /// partner plays they are the partner's (the table itself, as stored, keeps them).
    std::vector<engine::Key> keysGivenUp;

    /// Whether the event came from one of this player's devices.
    bool owns(const engine::KeyEvent& event) const;
    bool owns(const engine::PadAxisEvent& event) const;
    /// Whether one of the action's keys or buttons is held now on this player's devices.
    bool held(const engine::Input& input, Action action) const;
    /// The axis of this player's pads (the one leaning furthest), −1..1.
    float padAxis(const engine::Input& input, const std::string& axis) const;
};

/// The players at this machine: player 1 always.
std::vector<Player> defaultPlayers();

/// The most players that play one level together.
inline constexpr std::size_t MAX_PLAYERS = 2;

}  // namespace app
