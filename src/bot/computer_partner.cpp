/*
 * Decides anew each frame, from the session's state, whether an automatic player exists.
 */
#include "bot/computer_partner.h"

#include "app/second_player.h"
#include "play/level_session.h"

namespace bot {

void ComputerPartner::beforeFrame(long frame) {
    const play::LevelSession* session = level_.session.get();
    const bool wanted = session && !session->cleanedUp && session->secondPlayer.computerDrives;
    if (!wanted) {
        // The player's state goes with it; a later start builds a new one from the same seed.
        player_.reset();
        return;
    }
    if (!player_) player_.emplace(app_, level_, seed_, 2, app::COMPUTER_PARTNER_PAD);
    player_->beforeFrame(frame);
}

}  // namespace bot
