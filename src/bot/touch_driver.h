#pragma once
// The automatic player's two fingers: one holds the drag that drives the tank (a touch that moves
// more than 100 ms after it began becomes the joystick, centred under it), the other taps where the
// tank should fire. Every gesture becomes touch events queued into the engine's input, exactly as a
// finger on the screen or a script gives them.

#include "bot/world_view.h"

namespace engine {
class Input;
}

namespace bot {

/// Touch ids of the two fingers.
inline constexpr int DRIVE_FINGER = 1;
inline constexpr int FIRE_FINGER = 2;

class TouchDriver {
  public:
    explicit TouchDriver(engine::Input& input) : input_(input) {}

    /// Call once per frame, before the frame's input phase, with the world as it stands. `direction`
    /// (arena pixels, any length) is where to drive at `deflection` 0..1; a zero deflection holds the
    /// tank still. Queues the drag's events.
    void drive(const WorldView& view, long frame, Vec direction, float deflection);
    /// Taps a point on the screen in `aim` (unit vector) from the tank, away from the joystick and the
    /// pause button. Returns false when no such point was free or a drag is about to start.
    bool tapToward(const WorldView& view, long frame, Vec aim);
    /// Lifts the drive finger (the level has ended).
    void release();
    /// Whether the drive finger has become the joystick.
    bool driving() const { return state_ == Drag::active; }

  private:
    enum class Drag { up, pressed, active };
    bool spotIsFree(Vec screen) const;
    Vec pickJoystickCentre(Vec tankOnScreen) const;

    engine::Input& input_;
    Drag state_ = Drag::up;
    Vec centre_;  ///< where the joystick sits, screen pixels
    Vec finger_;  ///< where the drive finger is now
    long lastBeganFrame_ = -100;
};

}  // namespace bot
