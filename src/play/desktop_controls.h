#pragma once
// Keyboard, mouse and game-pad play, mapped onto the touch game's own actions so that every rule of
// combat stays written once:
// - W A S D and the arrow keys give a full joystick deflection toward the held directions (eight
//   directions, opposite keys cancel); a pad's left stick gives its own deflection beyond a dead
//   zone. Either goes through tankMove as the on-screen joystick does, and the release through
//   tankMove's idle call, so the hull steps, the half speed while turning and the damping hold.
// - While keys or the stick drive, a mouse press is a tap (it fires where it ends) and never starts
//   a drag; Space fires at the pointer's place as a tap there would.
// - The right stick aims a small reticle at a fixed distance from the tank, shown while the stick
//   is out of its dead zone; the right trigger or A fires toward it as a tap on it would.
// Nothing acts while the level is paused or has ended.

#include <memory>
#include <optional>

#include "combat/joystick.h"
#include "combat/level_combat.h"
#include "engine/display_object.h"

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

/// What the desktop controls keep while a level runs.
struct DesktopControls {
    std::shared_ptr<combat::Joystick> drive;  ///< the deflection as tankMove reads it; never shown
    bool driving = false;                     ///< keys or the stick drove at the last frame
    bool firePending = false;                 ///< Space pressed since the last frame
    bool padFirePending = false;              ///< A pressed since the last frame
    bool triggerHeld = false;                 ///< the right trigger was past PAD_TRIGGER_FIRES
    std::shared_ptr<engine::Image> reticle;
    engine::ListenerId keyListener = 0;
    engine::ListenerId frameListener = 0;
};

/// Registers the controls for the player's tank of `level` (listeners recorded in game.levelListeners,
/// so `level` outlives them) and puts the hidden reticle on the screen layer. Call before the level's
/// own key handling, so the controls see every key first.
std::shared_ptr<DesktopControls> installDesktopControls(app::App& app, const combat::LevelCombat& level);
/// Removes the reticle; the listeners go with the level's. Safe twice.
void removeDesktopControls(DesktopControls& controls);

}  // namespace play
