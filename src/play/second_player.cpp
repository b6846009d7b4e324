/*
 * Carries player 2 through a level: arrival, loss of the pad, departure and cleanup. The flags in
 * SecondPlayer link the parts: a pad event only records what happened, and updateSecondPlayer acts
 * on it during the level's frame, where it can pause or open a popup. Popup rows act directly,
 * through handlers that hold the session weakly. The seating lives in app.players, outside the
 * session, while the tank and its controls belong to the level.
 */
#include "play/second_player.h"

#include <cmath>
#include <functional>
#include <utility>
#include <variant>

#include "app/app.h"
#include "app/level_listeners.h"
#include "app/sound.h"
#include "combat/tank.h"
#include "play/desktop_controls.h"
#include "play/level_keys.h"
#include "play/level_phase.h"
#include "play/level_session.h"
#include "screens/popup_menu.h"
#include "screens/ui_button.h"
#include "world/partner_spawn.h"

namespace play {

void addPartner(LevelSession& session) {
    app::App& app = session.app;
    combat::LevelCombat& combat = session.combat;
    const world::LevelWorld& world = session.world;
    // A partner's tank already in the combat state stops a second one from being built, and nobody
    // arrives once the level has ended.
    if (app.players.size() < 2 || combat.partner || app.flags.FLAG_DRAW_LEVEL || app.game.ended) return;
    if (world.plan.players.empty() || !world.playerGroup) return;
    // The spawn point is worked out from the first player start in the plan, hence the test for an
    // empty list above.
    const world::PlanPoint at = world::partnerSpawn(world.desc.cells, world.plan.players.front());
    auto tank = combat::newTank(app, combat, {world.playerGroup.get(), at.x, at.y, 2});
    // Player 1's tank shows its number while two play.
    if (combat.player && combat.player->hull) combat.player->hull->file = combat::NUMBERED_HULL_IMAGE;
    // An absolute engine time, which updateSecondPlayer compares with the clock to blink the tank.
    tank->unhurtUntilMs = app.engine.now() + combat::PARTNER_ARRIVAL_MS;
    // Player 2 is index 1 here and in app.players, but number 2 to the tank.
    session.secondPlayer.controls = installDesktopControls(app, 1);
    keepKeyHandlingLast(session);
    // Seated as the computer ("Play with the computer", or it took over before): it drives.
    session.secondPlayer.computerDrives = app.players[1].pad == app::COMPUTER_PARTNER_PAD;
}

namespace {

/// A popup row's handler that reaches the session only while it is still the running level.
std::function<void(const screens::ButtonId&)> rowHandler(LevelSession& session,
                                                         void (*handler)(LevelSession&, int)) {
    // A popup can outlast the level that opened it, so the handler must not own the session or
    // assume that it still runs.
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    return [weak, handler](const screens::ButtonId& row) {
        // Rows carry an int id; a button with another kind of id is ignored.
        const int* n = std::get_if<int>(&row);
        if (auto s = weak.lock(); s && !s->cleanedUp && n) handler(*s, *n);
    };
}

// Ends the pause for a chosen row and for a returned pad alike: the world is set going first, then
// the phase leaves the popup.
void resumePlay(LevelSession& session) {
    resumeLevel(session.world);
    endPopupRow(session.app, session.phase);
}

void continueAlone(LevelSession& session) {
    partnerLeaves(session);
}

}  // namespace

// Takes apart what addPartner set up. The tank goes only if it is still there, but controls, flags
// and seat are cleared either way, so this also works after the tank was lost.
void partnerLeaves(LevelSession& session) {
    app::App& app = session.app;
    SecondPlayer& second = session.secondPlayer;
    if (const auto& tank = session.combat.partner; tank && !tank->isRemoved()) {
        // The exit test is a frame listener of its own and would go on running for a tank that has
        // left. Exchanging the id for 0 keeps it from being removed twice.
        app::removeLevelFrameListener(app, std::exchange(tank->exitTest, 0));
        tank->destroyed = true;
        tank->removeSelf();
    }
    if (second.controls) removeDesktopControls(app, *second.controls);
    second.controls.reset();
    // With these cleared, a pad plugged in later is no longer taken for player 2's.
    second.computerDrives = second.waitingForPad = false;
    app::unseatSecondPlayer(app.players);
}

void addPartnerLeavesIcon(LevelSession& session, engine::Group& popup) {
    app::App& app = session.app;
    if (app.players.size() < 2 || !combat::isInPlay(session.combat.partner)) return;
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    screens::ButtonOptions icon;
    icon.defaultImage = PARTNER_LEAVES_ICON;
    icon.over = screens::BUTTON_OVERLAY;
    icon.width = icon.height = 25;
    icon.x = PARTNER_LEAVES_AT.x;
    icon.y = PARTNER_LEAVES_AT.y;
    icon.text = std::string(1, '2');  // not from a literal: GCC 12 misreads that copy (-Wrestrict)
    icon.size = 9;
    icon.offset = 9;
    // Made before the handler, which removes this group, and with it the button, once player 2 has
    // left.
    auto holder = std::make_shared<engine::Group>();
    // The handler keeps a plain pointer to the group: the group holds the button and the button
    // its handler, so a shared pointer would close a cycle and none of them would be freed.
    icon.onEvent = [&app, weak, shown = holder.get()](const screens::ButtonEvent& e) {
        // Pressing down only plays the click; the partner leaves on the event that follows.
        if (e.phase == screens::ButtonPhase::Press) {
            app::playSfx(app, app.audio.buttonClickSfx);
        } else if (auto s = weak.lock(); s && !s->cleanedUp) {
            partnerLeaves(*s);
            shown->removeSelf();
        }
        return true;
    };
    auto button = screens::newButton(app.engine, icon);
    button->name = PARTNER_LEAVES_NAME;
    // In a group of its own, as the options icon is: the popup's column of buttons stays as it is.
    holder->insert(button);
    popup.insert(holder);
}

namespace {

void onWaitingRow(LevelSession& session, int row) {
    if (row == 1) {
        session.secondPlayer.waitingForPad = false;
        continueAlone(session);
        resumePlay(session);
    }
}

void onDisconnectRow(LevelSession& session, int row) {
    app::App& app = session.app;
    SecondPlayer& second = session.secondPlayer;
    // Row 1 returns early and leaves the level paused under a second popup. Rows 2 and 3 fall
    // through to resumePlay.
    if (row == 1) {
        // Still paused: the next pad plugged in resumes play, or player 1 goes on alone.
        second.waitingForPad = true;
        auto options = screens::PopupOptions{};
        options.popupType = screens::POPUP_TYPE_IN_GAME;
        options.title = WAITING_FOR_PAD_TITLE;
        options.message = "";
        options.buttonLabels = {CONTINUE_ALONE_ROW};
        options.buttonHandler = rowHandler(session, onWaitingRow);
        screens::newPopupMenu(app, options);
        return;
    }
    if (row == 2) continueAlone(session);
    // The seat is kept and only its pad changes, so the tank stays in the level with its lives.
    if (row == 3 && app.players.size() >= 2) {
        app.players[1].pad = app::COMPUTER_PARTNER_PAD;
        second.computerDrives = true;
    }
    resumePlay(session);
}

void showDisconnectPopup(LevelSession& session) {
    app::App& app = session.app;
    pauseLevel(app, session.world, session.phase);
    screens::PopupOptions options;
    options.popupType = screens::POPUP_TYPE_IN_GAME;
    options.title = PAD_DISCONNECTED_TITLE;
    options.message = "";
    options.buttonLabels = {RECONNECT_ROW, CONTINUE_ALONE_ROW, COMPUTER_DRIVES_ROW};
    options.buttonHandler = rowHandler(session, onDisconnectRow);
    screens::newPopupMenu(app, options);
}

// Runs on the input event, so it only changes flags and the seat's pad; popups and resuming are
// left to the level's frame.
void onPadDevice(LevelSession& session, const engine::PadDeviceEvent& e) {
    app::App& app = session.app;
    SecondPlayer& second = session.secondPlayer;
    // Once the partner's tank is out of play, its pad no longer matters and unplugging it does not
    // pause the level.
    if (session.cleanedUp || app.players.size() < 2 || !combat::isInPlay(session.combat.partner)) return;
    app::Player& partner = app.players[1];
    // Only the pad player 2 actually plays with counts: not player 1's, nor any pad while player 2
    // is on the keyboard.
    if (!e.added && !partner.usesKeyboard && partner.pad == e.pad) {
        second.disconnectPending = true;
    } else if (e.added && e.pad != app::firstPlayersPad(app.players) &&
               (second.waitingForPad || second.computerDrives)) {
        // A pad joins again: it is player 2's, and the computer lets go.
        partner.pad = e.pad;
        second.computerDrives = false;
        second.joinPending.reset();
        // Set only if the waiting popup was open. A pad that takes over from the computer does so
        // in running play, with nothing to close.
        if (std::exchange(second.waitingForPad, false)) second.reconnected = true;
    }
}

}  // namespace

void watchPads(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    session.secondPlayer.padListener =
        session.app.engine.input().addPadDeviceListener([weak](const engine::PadDeviceEvent& e) {
            if (auto s = weak.lock()) onPadDevice(*s, e);
        });
}

void updateSecondPlayer(LevelSession& session) {
    app::App& app = session.app;
    SecondPlayer& second = session.secondPlayer;
    // The request is taken out even when two are already seated, so an extra press is dropped
    // instead of joining someone later.
    if (auto join = std::exchange(second.joinPending, std::nullopt); join && app.players.size() == 1) {
        app::seatSecondPlayer(app.players, *join, app.secondPlayerBindings);
        // A banner left from an earlier join would otherwise stay under the new one.
        if (second.banner) second.banner->removeSelf();
        second.banner = screens::showJoinBanner(app.engine);
        addPartner(session);
    }
    // The flag is consumed first; without a popup on screen there is nothing to close and play is
    // left as it is.
    if (std::exchange(second.reconnected, false) && screens::shownPopup(app)) {
        screens::cleanup(app);
        resumePlay(session);
    }
    // While the phase does not allow a pause, the flag stays set and is tried again on the next
    // frame.
    if (second.disconnectPending && mayPause(session.phase) && !app.game.ended) {
        second.disconnectPending = false;
        showDisconnectPopup(session);
    }
    const auto& tank = session.combat.partner;
    if (!combat::isInPlay(tank)) return;
    const double now = app.engine.now();
    const bool blinking = now < tank->unhurtUntilMs;
    // Dim for the first half of each 250 ms period: at 1100 ms the remainder is 100, below 125, so
    // dim; at 1200 ms it is 200, so full.
    const bool dim = blinking && std::fmod(now, ARRIVAL_BLINK_PERIOD_MS) < ARRIVAL_BLINK_PERIOD_MS / 2;
    // Written on every frame in play, so the first frame after the unhurt time restores full
    // opacity even if the last one was dim.
    tank->alpha = dim ? 0.3f : 1.0f;
}

void removeSecondPlayer(app::App& app, SecondPlayer& second) {
    // The listener sits with the engine's input, not the level's listeners, so it has to be taken
    // off here by its id.
    if (second.padListener) app.engine.input().removePadDeviceListener(std::exchange(second.padListener, 0));
    second.disconnectPending = second.waitingForPad = second.reconnected = second.computerDrives = false;
    if (second.banner) second.banner->removeSelf();
    second.banner.reset();
    if (second.controls) removeDesktopControls(app, *second.controls);
    // A join noted but not yet acted on goes with the level.
    second.joinPending.reset();
}

}  // namespace play
