#pragma once
// The virtual joystick: a ring, a knob and an invisible touch area on the screen layer. While it owns
// a touch it reports the finger's deflection as values that its per-frame callback (the tank's drive
// rule) reads; when the finger lifts it stops, goes idle and fades out.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/drive_command.h"
#include "engine/display_object.h"
#include "engine/input.h"
#include "engine/listener_list.h"
#include "engine/tweens.h"

namespace app {
struct App;
}

namespace combat {

struct Joystick;

/// Options of newJoystick. Empty image names draw plain circles instead.
struct JoystickOptions {
    std::string outerImage;  ///< ring image, always drawn at 81 × 81; empty: white circle of outerRadius
    float outerAlpha = 1;    ///< 0..1
    float outerRadius = 60;  ///< content pixels, only without outerImage
    std::string innerImage;  ///< knob image, always drawn at 49 × 49; empty: black circle of innerRadius
    float innerAlpha = 1;
    float innerRadius = 24;
    int ghost = 0;                    ///< fill opacity of the touch area, 0..255
    float position_x = 15;            ///< the joystick's origin (ring centre) on the screen, content pixels
    std::optional<float> position_y;  ///< default: screen height − 15 − ring height
    std::string backgroundImage;      ///< optional image behind the ring
    float background_x = 0;           ///< its offset from the ring centre
    float background_y = 0;
    float backgroundAlpha = 1;
    float joystickAlpha = 1;    ///< the joystick's opacity at rest, 0..1
    bool joystickFade = false;  ///< fade in on a touch, out to joystickAlpha on release
    float maxDistanceMult = 1;  ///< knob travel as a multiple of (ring radius − knob radius)
    /// Called on every frame while the joystick runs, and once more when it stops.
    std::function<void(const Joystick&)> onMove;
};

/// The touch area: a transparent circle over the ring that takes the drag's touch.
struct JoystickTouchArea : engine::Circle {
    explicit JoystickTouchArea(float radius) : engine::Circle(radius) {}
    bool isFocus = false;       ///< true while it owns a touch
    std::vector<int> ownedIds;  ///< ids of the touches it owns: the drag's, and any finger landing on it
};

/// A joystick on the screen layer; its position is the ring's centre in screen content pixels.
/// Owned by the player's tank; lives until the level's cleanup removes it.
struct Joystick : engine::Group {
    engine::DisplayPtr joystickBackground;  ///< null without a background image
    engine::DisplayPtr joystickOuter;
    engine::DisplayPtr joystickInner;
    std::shared_ptr<JoystickTouchArea> joystickTouch;

    float joyCentreX = 0;  ///< ring centre in the joystick's own coordinates
    float joyCentreY = 0;
    float joyMax = 0;  ///< the knob's travel, content pixels

    // The four values; empty ("false") while idle.
    std::optional<double> joyVector;  ///< deflection 0..1
    std::optional<double> joyAngle;   ///< degrees, 0 = up, clockwise, 0 ≤ angle < 360
    std::optional<double> joyX;       ///< screen-axis components of the deflection, −1..1, y down
    std::optional<double> joyY;

    bool enabled = false;  ///< between joystickStart and joystickStop
    bool fadeEffect = false;
    float fadeEffectAlpha = 1;  ///< opacity at rest when fading
    engine::TweenId tween = 0;  ///< the fade in progress, 0 when none

    std::function<void(const Joystick&)> onMove;
    engine::ListenerId frameListener = 0;  ///< the per-frame registration, 0 while stopped
    engine::ListenerId touchListener = 0;  ///< the touch area's handler, 0 while detached
};

/// The joystick's four values as the drive they ask for (idle while the joystick is).
DriveCommand driveCommandOf(const Joystick& joystick);

/// Builds a running joystick in the engine's screen layer, registering onMove for every frame
/// (recorded in game.levelListeners).
std::shared_ptr<Joystick> newJoystick(app::App& app, const JoystickOptions& options);
/// Enables the joystick: values idle, per-frame callback and touch area handler registered again.
void joystickStart(app::App& app, Joystick& joystick);
/// Gives the touch `touch.id` to the touch area, so its later events go to the joystick; fades in.
void joystickBegin(app::App& app, Joystick& joystick, const engine::TouchEvent& touch);
/// Follows an owned touch to `touch`'s point as a "moved" event of it does: the knob, the slide and
/// the four values.
void joystickFollow(Joystick& joystick, const engine::TouchEvent& touch);
/// Releases the touch, detaches the handlers, idles the values, calls onMove once and fades out.
void joystickStop(app::App& app, Joystick& joystick);

}  // namespace combat
