#pragma once
// Keyboard, mouse and game-pad play for one player: their devices reach the tank only through the
// player's bindings table, as the actions it names, and leave as the tank's own DriveCommand and
// FireCommand values, so every rule of combat stays written once:
// - The drive keys (W A S D, the arrows and a pad's D-pad by default) give a full deflection toward
//   the held directions (eight directions, opposite keys cancel); a pad's left stick gives its own
//   beyond a dead zone. Either goes through tankMove as the on-screen joystick's drive does, and the
//   release through tankMove's idle call, so the hull steps, the half speed while turning and the
//   damping hold. What is held is read afresh when play resumes after a pause.
// - While keys or the stick drive, a mouse press is a tap (it fires where it ends) and never starts
//   a drag.
// - The keyboard aims a reticle round the tank with the aim keys (Q and E; Shift turns it slowly);
//   the fire key (Space) fires at the reticle when the keyboard aimed last and at the mouse pointer
//   when the mouse moved last.
// - A pad's right stick aims the same reticle, shown while the stick is out of its dead zone; the
//   right trigger or the fire button (A) fires toward it.
// - A crosshair replaces the system's cursor while the mouse pointer is over the play area, so the
//   player sees where a click will fire. The reticle or crosshair dims for a moment when the 400 ms
//   limit refuses a shot. With the aim line switched on, a dotted line shows the shell's way from
//   the tank toward the reticle or crosshair to its first bounce.
// Nothing acts while the level is paused or has ended.

#include <memory>
#include <optional>

#include "combat/level_combat.h"
#include "engine/display_object.h"
#include "play/aim_line.h"

namespace app {
struct App;
}

namespace play {

/// How far a pad stick must lean before it counts, 0…1 of its travel.
inline constexpr double PAD_DEAD_ZONE = 0.25;
/// The right trigger fires when it is pressed past this, 0…1.
inline constexpr double PAD_TRIGGER_FIRES = 0.5;
/// The aiming reticle's distance from the tank's centre, content pixels, and its size.
inline constexpr float RETICLE_DISTANCE = 70;
inline constexpr float RETICLE_SIZE = 24;
/// Name of the reticle on the screen layer.
inline constexpr const char* RETICLE_NAME = "aimReticle";
/// Name of the mouse's crosshair on the screen layer, and its size, content pixels.
inline constexpr const char* CROSSHAIR_NAME = "mouseCrosshair";
inline constexpr float CROSSHAIR_SIZE = 15;
/// How fast the aim keys turn the reticle, degrees per frame, and with the fine-aim key held.
inline constexpr double KEY_AIM_STEP = 6;
inline constexpr double KEY_AIM_FINE_STEP = 1;
/// A refused shot dims the reticle or crosshair to this opacity for this long, ms.
inline constexpr float REFUSED_SHOT_ALPHA = 0.3f;
inline constexpr double REFUSED_SHOT_DIM_MS = 200;

/// A deflection as the on-screen joystick reports it: strength 0…1 and angle (degrees, 0 = up,
/// clockwise), or nothing when idle.
struct Deflection {
    double strength = 0;
    double angle = 0;
};

/// The keys' deflection from what is held: right minus left and down minus up, at full strength;
/// none when nothing or only opposite keys are held.
std::optional<Deflection> keysDeflection(bool up, bool down, bool left, bool right);
/// A stick's deflection (x right, y down, each −1…1): none inside the dead zone, else its strength
/// stretched from the dead zone's edge (0) to full travel (1) and its direction.
std::optional<Deflection> stickDeflection(double x, double y);

/// The device the player used last: the pointer (mouse or touch), the keyboard or a pad.
enum class LastDevice { Pointer, Keyboard, Pad };

/// Which device aimed last: where the fire key's shot goes.
enum class AimDevice { Mouse, Keyboard };

/// What one player's desktop controls keep while a level runs.
struct DesktopControls {
    std::size_t player = 0;       ///< index in app.players
    bool driving = false;         ///< keys or the stick drove at the last frame
    bool firePending = false;     ///< the keyboard's fire key pressed since the last frame
    bool padFirePending = false;  ///< a pad's fire button pressed since the last frame
    bool triggerHeld = false;     ///< the right trigger was past PAD_TRIGGER_FIRES
    AimDevice aimedLast = AimDevice::Mouse;
    LastDevice lastDevice = LastDevice::Pointer;
    std::optional<double> keyAimHeading;  ///< the keyboard reticle's heading, once the keyboard aimed
    engine::Point lastPointer{};          ///< where the pointer was at the last frame
    std::shared_ptr<engine::Image> reticle;
    engine::GroupPtr crosshair;
    AimLine aimLine;  ///< shown while aiming, when the aim line is switched on
    engine::ListenerId keyListener = 0;
};

/// Registers player `player`'s key listener (recorded in game.levelListeners) and puts the hidden
/// reticle and crosshair on the screen layer. Call before the level's own key handling, so the
/// controls see every key first.
std::shared_ptr<DesktopControls> installDesktopControls(app::App& app, std::size_t player = 0);
/// The controls' step of the level's frame: drives and aims the player's tank of `level` from the
/// keys, the mouse and the pads, and fires what was pressed since the last frame.
void updateDesktopControls(app::App& app, const combat::LevelCombat& level, DesktopControls& controls);
/// Removes the reticle and the crosshair and gives the system's cursor back; the listeners go with
/// the level's. Safe twice.
void removeDesktopControls(app::App& app, DesktopControls& controls);

}  // namespace play
