/*
 * Splits a drive's strength and angle into screen components.
 */
#include "combat/drive_command.h"

#include <cmath>
#include <numbers>

namespace combat {

DriveCommand driveToward(double strength, double angle) {
    const double radians = angle * std::numbers::pi / 180.0;
    const double x = std::sin(radians) * strength;
    const double y = -std::cos(radians) * strength;
    // cos(90°) computes as about 6e-17; anything this small becomes exactly 0.
    constexpr double EXACT = 1e-12;
    return {strength, angle, std::abs(x) < EXACT ? 0.0 : x, std::abs(y) < EXACT ? 0.0 : y};
}

}  // namespace combat
