#pragma once
// The computer as player 2 when a player asks for it ("Let the computer drive" after player 2's pad
// went away): while the running level's second player wants it, an automatic player drives the
// partner's tank through COMPUTER_PARTNER_PAD, player 2's own actions, and stops once a device
// joins again.

#include <optional>

#include "bot/autoplayer.h"

namespace bot {

class ComputerPartner {
  public:
    /// Watches the levels that `level` runs in `app`; both must outlive it.
    ComputerPartner(app::App& app, const play::CurrentLevel& level, unsigned seed)
        : app_(app), level_(level), seed_(seed) {}
    /// Before each frame's input phase: starts, plays or stops the automatic partner.
    void beforeFrame(long frame);
    bool driving() const { return player_.has_value(); }

  private:
    app::App& app_;
    const play::CurrentLevel& level_;
    unsigned seed_;
    std::optional<Autoplayer> player_;
};

}  // namespace bot
