/*
 * Turns a key or pad event into a request for a second player and edits the player list to seat or
 * remove one. joinRequestOf and isJoinKey share joinOf and differ only in that the first accepts
 * nothing but a key going down. A request then goes to seatSecondPlayer, which divides the devices
 * by writing to both players, and unseatSecondPlayer undoes player 1's share of that.
 */
#include "app/second_player.h"

namespace app {

namespace {

/// The actions a player drives, aims and fires with: the keys a partner's table takes over.
constexpr Action PLAY_ACTIONS[] = {Action::DriveUp,    Action::DriveDown, Action::DriveLeft,
                                   Action::DriveRight, Action::AimLeft,   Action::AimRight,
                                   Action::AimFine,    Action::Fire,      Action::Pause};

/// The join a press or its release stands for, whatever its phase.
std::optional<JoinRequest> joinOf(const std::vector<Player>& players, const engine::KeyEvent& event) {
    // With one player seated there is room for a join; an empty list also stops here, which keeps
    // front() valid.
    if (players.size() != 1) return std::nullopt;
    const Player& first = players.front();
    if (event.fromPad) {
        const engine::PadButton button =
            event.button != engine::PadButton::None ? event.button : engine::padButtonFromName(event.keyName);
        // While player 1 has no pad set, slot 0 counts as theirs: Start on pad 0 is refused and
        // Start on pad 1 gives {false, 1}.
        if (button != engine::PadButton::Start || event.pad == firstPlayersPad(players)) return std::nullopt;
        return JoinRequest{false, event.pad};
    }
    const engine::Key join = engine::keyFromName(JOIN_KEY);
    const engine::Key key = event.key ? event.key : engine::keyFromName(event.keyName);
    if (key != join) return std::nullopt;
    // Player 1's own use of the key wins, whichever action it is bound to, so a join can't take a
    // key away from them.
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (first.bindings.keyDoes(key, static_cast<Action>(a))) return std::nullopt;
    return JoinRequest{true, 0};
}

}  // namespace

std::optional<JoinRequest> joinRequestOf(const std::vector<Player>& players, const engine::KeyEvent& event) {
    if (event.phase != engine::KeyPhase::Down) return std::nullopt;
    return joinOf(players, event);
}

bool isJoinKey(const std::vector<Player>& players, const engine::KeyEvent& event) {
    return joinOf(players, event).has_value();
}

int firstPlayersPad(const std::vector<Player>& players) {
    return players.empty() ? 0 : players.front().pad.value_or(0);
}

Bindings rightHalfBindings() {
    Bindings b;
    auto set = [&b](Action action, const char* key) { b.of(action).keys[0] = engine::keyFromName(key); };
    set(Action::DriveUp, "Up");
    set(Action::DriveDown, "Down");
    set(Action::DriveLeft, "Left");
    set(Action::DriveRight, "Right");
    set(Action::AimLeft, ",");
    set(Action::AimRight, ".");
    set(Action::Fire, JOIN_KEY);
    return b;
}

Bindings secondPlayerDefaults() {
    Bindings b = rightHalfBindings();
    const Bindings pad = defaultBindings();
    // Copies just the buttons, so the right-half keys set above stay as they are.
    for (int a = 0; a < ACTION_COUNT; ++a) b.table[a].buttons = pad.table[a].buttons;
    return b;
}

void seatSecondPlayer(std::vector<Player>& players, const JoinRequest& join, const Bindings& table) {
    if (players.size() != 1) return;
    Player& first = players.front();
    Player second;
    second.number = 2;
    second.bindings = table;
    if (join.keyboard) {
        second.usesKeyboard = true;
        second.pad = -1;  // no pad of its own: a pad stays player 1's
        for (Action action : PLAY_ACTIONS)
            for (engine::Key key : second.bindings.of(action).keys)
                if (key) first.keysGivenUp.push_back(key);
    } else {
        second.usesKeyboard = false;
        second.pad = join.pad;
        // Writes the slot 0 fallback into player 1's record, so an unset pad becomes an explicit 0
        // while two play.
        first.pad = firstPlayersPad(players);
    }
    // This may reallocate the vector and leave `first` dangling, so every change to player 1 has
    // to come before it.
    players.push_back(std::move(second));
}

void unseatSecondPlayer(std::vector<Player>& players) {
    if (players.size() < 2) return;
    players.resize(1);
    players.front().keysGivenUp.clear();
    players.front().pad.reset();
}

}  // namespace app
