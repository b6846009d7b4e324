#pragma once
// A second player at the same machine: how one joins (the keyboard's other half, or a pad of their
// own), the table they play with, and how the two share the devices while both play. Player 1's
// table, as stored, never changes: on a shared keyboard player 1 only hands the partner's keys over.

#include <optional>
#include <vector>

#include "app/bindings.h"
#include "engine/input.h"

namespace app {

/// The pad slot the automatic player drives player 2's tank through when it takes over: the last
/// slot a script can name, which no real pad takes while fewer are plugged in.
inline constexpr int COMPUTER_PARTNER_PAD = 15;

/// The key that seats player 2 on the keyboard's right half.
inline constexpr const char* JOIN_KEY = "Right Ctrl";

/// How player 2 joins: on the keyboard's right half, or with pad `pad`.
struct JoinRequest {
    bool keyboard = false;
    int pad = 0;
    bool operator==(const JoinRequest&) const = default;
};

/// The join a press asks for while one plays: JOIN_KEY when player 1's table leaves it free, or
/// Start on a pad other than player 1's. None for anything else, and while two play already.
std::optional<JoinRequest> joinRequestOf(const std::vector<Player>& players, const engine::KeyEvent& event);
/// Whether the event is a join's press or its release: neither means anything else to player 1.
bool isJoinKey(const std::vector<Player>& players, const engine::KeyEvent& event);

/// Player 1's pad: the one its table is tied to, else the first (slot 0).
int firstPlayersPad(const std::vector<Player>& players);

/// Player 2's table on the keyboard's right half: the arrows drive, "," and "." aim, Right Ctrl
/// fires. The mouse stays player 1's.
Bindings rightHalfBindings();
/// Player 2's table until it is changed: the keyboard's right half (rightHalfBindings) and a pad's
/// buttons as player 1's defaults have them.
Bindings secondPlayerDefaults();

/// Seats player 2. On the keyboard, player 1 hands over every key of player 2's table (the arrows
/// among them) and keeps the left half; with a pad, player 2 plays that pad alone and player 1 keeps
/// the keyboard and its own pad (`firstPlayersPad`). Player 2 plays with `table` (its stored one; the
/// computer as partner keeps the defaults). Nothing happens while two play already.
void seatSecondPlayer(std::vector<Player>& players, const JoinRequest& join,
                      const Bindings& table = secondPlayerDefaults());

/// Player 2 leaves: player 1 has every key and pad back.
void unseatSecondPlayer(std::vector<Player>& players);

}  // namespace app
