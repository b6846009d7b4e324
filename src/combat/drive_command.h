#pragma once
// What a player asks of the tank, whichever device it came from: the touch joystick, the keys, a
// pad or the automatic player (through the joystick). The tank's rules read only these values.

#include <optional>

namespace combat {

/// A drive: the four values the drive rule reads. All empty ("false") while idle.
struct DriveCommand {
    std::optional<double> joyVector;  ///< strength 0..1
    std::optional<double> joyAngle;   ///< degrees, 0 = up, clockwise, 0 ≤ angle < 360
    std::optional<double> joyX;       ///< the strength's components on the screen axes, −1..1, y down
    std::optional<double> joyY;
};

/// A drive at `strength` (0..1) toward `angle` (degrees, 0 = up, clockwise); the components are
/// exact zeros on the axes, as the joystick gives for a finger straight above its centre.
DriveCommand driveToward(double strength, double angle);

/// A shot: the turret turns to it at once and fires if the 400 ms limit allows.
struct FireCommand {
    enum class Aim {
        ScreenPoint,  ///< toward (x, y), screen content pixels: a tap, a click, the crosshair
        Heading,      ///< toward `heading` in the arena (degrees, 0 = up, clockwise): a reticle
    };
    Aim aim = Aim::ScreenPoint;
    float x = 0;
    float y = 0;
    double heading = 0;
};

}  // namespace combat
