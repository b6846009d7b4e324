#pragma once
// The automatic player's pad, for the tank of a second player: it drives with the left stick, aims
// with the right stick and fires with the A button, all queued into the engine's input as pad `pad`'s
// events, exactly as a pad in a person's hands or a script gives them. It only ever reaches the tank
// through that player's own actions.

#include "bot/world_view.h"

namespace engine {
class Input;
}

namespace bot {

class PadDriver {
  public:
    PadDriver(engine::Input& input, int pad) : input_(input), pad_(pad) {}

    /// Leans the left stick toward `direction` (arena pixels, any length) at `deflection` 0..1; a zero
    /// deflection lets it go. Queues only what changed.
    void drive(Vec direction, float deflection);
    /// Points the right stick in `aim` (unit vector) and presses A. Always fires (the caller keeps
    /// the 400 ms limit).
    bool fireToward(Vec aim);
    /// Presses Start: how player 2 joins.
    void pressStart();
    /// Lets both sticks go (the level has ended).
    void release();

  private:
    void lean(const char* x, const char* y, Vec to, Vec& held);
    engine::Input& input_;
    int pad_;
    Vec left_;   ///< the left stick as last queued
    Vec right_;  ///< the right stick as last queued
};

}  // namespace bot
