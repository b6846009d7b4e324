#pragma once
// The player's tank: driven by the joystick, aimed and fired by taps, hurt by shells, destroyed when
// its lives run out (which fails the level), and the exit test that completes the level once every
// enemy is gone and the tank has driven out of the arena.

#include <memory>

#include "combat/bullet.h"
#include "combat/drive_command.h"
#include "combat/joystick.h"
#include "combat/tank_object.h"
#include "engine/display_object.h"
#include "engine/listener_list.h"
#include "engine/tweens.h"

namespace app {
struct App;
}

namespace combat {

struct LevelCombat;

/// Shortest interval between two shots of the player, milliseconds.
inline constexpr double PLAYER_FIRE_INTERVAL_MS = 400;
/// Driving speed at full joystick deflection, content pixels per second.
inline constexpr double PLAYER_SPEED = 80;
/// Speed of the player's shells, content pixels per second.
inline constexpr float PLAYER_SHELL_SPEED = 100;
/// The hull turns at most this many degrees per frame; a smaller difference is closed in one step.
inline constexpr double PLAYER_TURN_STEP = 10;
/// Linear damping of the player's body at rest (while driving it is 0).
inline constexpr float PLAYER_REST_DAMPING = 5;

/// Where the builder puts the player: `dispGroup` is the player's layer, (x, y) the tank's centre in
/// arena content pixels.
struct PlayerTankOptions {
    engine::Group* dispGroup = nullptr;
    float x = 0;
    float y = 0;
    /// 1 for the player's tank; 2 for a second player's, which has no touch controls (the screen is
    /// player 1's) and keeps its own lives.
    int number = 1;
};

/// Player 1's hull while two play (its number on the deck), and player 2's.
inline constexpr const char* NUMBERED_HULL_IMAGE = "tankP1.png";
inline constexpr const char* PARTNER_HULL_IMAGE = "tankP2.png";

/// How long a second player's tank blinks and takes no hurt after it appears, milliseconds.
inline constexpr double PARTNER_ARRIVAL_MS = 2000;
/// How long a partner's shell stops a tank under the Stun friendly-fire setting, milliseconds.
inline constexpr double FRIENDLY_STUN_MS = 1500;

/// The player's tank (name "tank"; no tankNum, a second player's tankNum 2, so its own fresh shells
/// pass it as the player's pass the player). Its rotation is the hull's heading in degrees,
/// 0 = up, clockwise; the turret's rotation is relative to the hull. Lives until destroyTank or the
/// removal of the level's display groups; the player's lives are level.lives.
struct PlayerTank : TankObject {
    std::shared_ptr<engine::Image> hull;
    std::shared_ptr<engine::Image> turret;
    BulletSpec bullet;                       ///< the player's shell
    std::weak_ptr<engine::Group> dispGroup;  ///< the player's layer: its shells and explosion go there
    double lastShotMs = -100000;             ///< engine clock, ms; far back so the first tap fires
    double lastRefusedMs = -100000;          ///< when the 400 ms limit last refused a shot
    double lastTouchBeganMs = 0;             ///< when the most recent touch (any finger) began
    engine::TweenId markerFade = 0;          ///< the touch marker's fade-out in progress
    engine::ListenerId exitTest = 0;         ///< per-frame exit test; 0 once stopped
    engine::ListenerId touchHandler = 0;     ///< the screen-wide touch handler
    bool drivenByKeys = false;               ///< keys or a pad stick drive it: a press is a tap, never a drag
    int number = 1;                          ///< 1, or 2 for a second player's tank
    double unhurtUntilMs = -1;               ///< engine clock, ms: shells do not hurt it before this
    double stunnedUntilMs = -1;              ///< engine clock, ms: a partner's shell stopped it till then
    int shellsFired = 0;                     ///< this level, for the player's own accuracy
    int enemyHits = 0;                       ///< this tank's shells that hit an enemy
    int kills = 0;                           ///< enemies this tank's shells destroyed
    /// The tank's joystick and touch marker on the screen layer; they stay after the tank is destroyed
    /// until the level's cleanup removes them and drops the handles.
    std::shared_ptr<Joystick> joystick;
    engine::DisplayPtr touchFeedback;
};

/// The tank's lives: level.lives for player 1's (the score and the HUD read them), the tank's own
/// for a second player's.
int& livesOf(app::App& app, PlayerTank& tank);

/// Whether the tank still plays: built, not destroyed, not removed.
bool isInPlay(const std::shared_ptr<PlayerTank>& tank);

/// The player's tank that fired `shell`; null for an enemy's shell.
std::shared_ptr<PlayerTank> firerOf(const LevelCombat& level, const Bullet& shell);

/// Player 1's tank while it is in play, else the partner's while it is; null when neither is.
std::shared_ptr<PlayerTank> firstInPlay(const LevelCombat& level);

/// Builds the player's tank of `level` with its body, touch marker, screen-wide touch handler, joystick
/// and exit test; listeners are recorded in game.levelListeners. `level` keeps it as its player unless
/// it has one already; a tank numbered 2 is the level's partner, with NUM_LIVES of its own.
std::shared_ptr<PlayerTank> newTank(app::App& app, LevelCombat& level, const PlayerTankOptions& options);
/// The drive rule, handed a drive on every frame while one lasts and once idle when it ends: by the
/// joystick's onMove, the keys and a pad.
void tankMove(app::App& app, PlayerTank& tank, const DriveCommand& drive);
/// The drive rule for the joystick's own values.
inline void tankMove(app::App& app, PlayerTank& tank, const Joystick& joystick) {
    tankMove(app, tank, driveCommandOf(joystick));
}
/// Turns the turret toward the shot's aim at once and fires if 400 ms have passed since the last
/// shot. Ignored while the game is paused. True when a shell left; false when the limit refused it
/// (or nothing could fire).
bool fireAt(app::App& app, PlayerTank& tank, const FireCommand& shot);
/// Turns the turret toward the screen point (content pixels) at once and fires if 400 ms have passed
/// since the last shot. Ignored while the game is paused.
void rotateTurret(app::App& app, PlayerTank& tank, float screenX, float screenY);
/// Destroys the player's tank: its explosion plays in `dispGroup`. When no other tank is in play the
/// level ends and fails once the explosion is over; while another is, this one is only out of the
/// level. Does nothing for a tank already destroyed.
void destroyTank(app::App& app, LevelCombat& level, PlayerTank& tank, engine::Group& dispGroup);

}  // namespace combat
