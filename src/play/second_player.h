#pragma once
// A second player in a level: joining by a key or a pad's Start (the level's key handling notes the
// press; the level's frame acts on it), the "Player 2 joined" banner, the partner's tank at its
// fixed spawn point with its own controls, blinking and unhurt for its first two seconds.

#include <memory>
#include <optional>

#include "app/second_player.h"
#include "engine/display_object.h"
#include "screens/join_banner.h"

namespace app {
struct App;
}

namespace play {

struct LevelSession;
struct DesktopControls;

/// The partner's tank blinks with this period while it is unhurt, milliseconds.
inline constexpr double ARRIVAL_BLINK_PERIOD_MS = 250;
/// The popup that player 2's pad going away opens, and its rows; the popup that Reconnect opens.
inline constexpr const char* PAD_DISCONNECTED_TITLE = "Player 2's controller was disconnected";
inline constexpr const char* RECONNECT_ROW = "Reconnect";
inline constexpr const char* CONTINUE_ALONE_ROW = "Continue alone";
inline constexpr const char* COMPUTER_DRIVES_ROW = "Let the computer drive";
inline constexpr const char* WAITING_FOR_PAD_TITLE = "Waiting for a controller";

/// What one level keeps of its second player.
struct SecondPlayer {
    /// A join pressed since the last frame.
    std::optional<app::JoinRequest> joinPending;
    /// The partner's keyboard and pad play, once its tank is built.
    std::shared_ptr<DesktopControls> controls;
    engine::GroupPtr banner;
    /// Pads plugged in and unplugged; 0 when not watching.
    engine::ListenerId padListener = 0;
    /// Player 2's pad went away: the level pauses with the disconnect popup once it runs.
    bool disconnectPending = false;
    /// Reconnect was chosen: the next pad plugged in becomes player 2's and play resumes.
    bool waitingForPad = false;
    /// The automatic player drives the partner's tank (through COMPUTER_PARTNER_PAD) until a
    /// device joins again; whoever runs the game loop starts and stops it.
    bool computerDrives = false;
    /// A pad came back while Reconnect waited: the level's frame closes the popup and resumes.
    bool reconnected = false;
};

/// Watches the pads for the level: player 2's pad unplugged pauses the level with the disconnect
/// popup ("Reconnect", "Continue alone", "Let the computer drive"); a pad plugged in while waiting,
/// or while the computer drives, becomes player 2's.
void watchPads(LevelSession& session);

/// Builds the partner's tank at its spawn point with its controls, when two play and the level has
/// a start; called as the level is built and when player 2 joins.
void addPartner(LevelSession& session);

/// The level's frame step: seats a pending join (banner, tank), opens the disconnect popup once the
/// level runs, and blinks the partner's tank while it is unhurt.
void updateSecondPlayer(LevelSession& session);

/// Name of the pause popup's icon by which player 2 leaves, its image and where it stands: below the
/// options icon, beside the frame.
inline constexpr const char* PARTNER_LEAVES_NAME = "partnerLeaves";
inline constexpr const char* PARTNER_LEAVES_ICON = "TutorialX.png";
inline constexpr engine::Point PARTNER_LEAVES_AT{351, 84};

/// While two play, puts the icon by which player 2 leaves beside the pause popup `popup`: pressed,
/// the partner's tank leaves the level, player 2 is unseated and the icon goes; the level stays
/// paused.
void addPartnerLeavesIcon(LevelSession& session, engine::Group& popup);

/// The partner's tank leaves the level (no explosion, no lost life) and player 2 is unseated.
void partnerLeaves(LevelSession& session);

/// Removes the banner and the partner's controls (the level's cleanup).
void removeSecondPlayer(app::App& app, SecondPlayer& second);

}  // namespace play
