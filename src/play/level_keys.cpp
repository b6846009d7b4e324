/*
 * Turns key releases and window events into pending flags on the session, which keyBack and
 * keyMenu consume once per frame. Listeners change no level state themselves, so leaving or
 * pausing happens at a fixed point of the frame and not in the middle of input delivery. Several
 * requests of one kind before a frame count as one. The listeners hold the session weakly, and
 * installKeyHandling comes before the other calls.
 */
#include "play/level_keys.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/second_player.h"
#include "play/level_flow.h"
#include "play/level_session.h"

namespace play {

// Pad events never toggle; onKeyEvent tries them as back or pause instead. The key code is used
// where there is one, else the name is looked up. Escape counts whatever the bindings say, and a
// key that resolves to none matches no bound key.
bool isPauseToggleKey(const app::Bindings& bindings, const engine::KeyEvent& event) {
    if (event.fromPad) return false;
    const engine::Key key = event.key ? event.key : engine::keyFromName(event.keyName);
    const auto& pauseKeys = bindings.of(app::Action::Pause).keys;
    return key == engine::keyFromName("Escape") ||
           (key && std::find(pauseKeys.begin(), pauseKeys.end(), key) != pauseKeys.end());
}

bool onKeyEvent(LevelSession& session, const engine::KeyEvent& event) {
    // A join's press seats player 2; neither it nor its release pauses for player 1.
    if (app::isJoinKey(session.app.players, event)) {
        if (auto join = app::joinRequestOf(session.app.players, event))
            session.secondPlayer.joinPending = join;
        return true;
    }
    // Only releases go further, so a key held down asks for nothing until it is let go.
    if (event.phase != engine::KeyPhase::Up) return true;
    for (const app::Player& player : session.app.players) {
        if (!player.owns(event)) continue;
        const app::Bindings& bindings = player.bindings;
        // Tested before the toggle, which would otherwise claim Escape and pause the test-play.
        if (session.app.game.testPlay && !event.fromPad &&
            (event.key ? event.key : engine::keyFromName(event.keyName)) == engine::keyFromName("Escape")) {
            // A test-play's Escape goes straight back to the editor, as its back key does.
            session.backKeyPending = true;
        } else if (isPauseToggleKey(bindings, event)) {
            // The toggle keys are bound to Pause as well, so this test must precede the plain
            // Pause one, or P could no longer resume.
            session.pauseTogglePending = true;
        } else if (bindings.does(event, app::Action::Back)) {
            session.backKeyPending = true;
        } else if (bindings.does(event, app::Action::Pause)) {
            // The menu keys and a pad's pause button only pause.
            session.menuKeyPending = true;
        }
    }
    return true;
}

void onWindowEvent(LevelSession& session, const engine::WindowEvent& event) {
    if (event.change == engine::WindowChange::FocusLost || event.change == engine::WindowChange::Minimized)
        session.focusLossPending = true;
}

namespace {

/// A focus loss acts once the level runs. While the door's sequence halts play it waits; once the
/// level is held by a popup (paused, or ended) there is nothing more for it to do.
bool takeFocusLoss(LevelSession& session) {
    if (!session.focusLossPending) return false;
    const app::GameRecord& game = session.app.game;
    const bool running = !game.paused && !game.ended;
    // Paused, not ended and no popup: the door's sequence. The flag is kept, and the first frame
    // after paused clears returns true.
    if (!running && !game.ended && !isPausePopupOpen(session)) return false;
    session.focusLossPending = false;
    return running;
}

}  // namespace

void keyBack(LevelSession& session) {
    if (!session.backKeyPending || session.cleanedUp) return;
    // Cleared before leaving, so one release acts once.
    session.backKeyPending = false;
    leaveForMenuByBackKey(session);
}

void keyMenu(LevelSession& session) {
    if (session.cleanedUp) return;
    // All three requests are taken before any is acted on, so none lingers into a later frame.
    // With the popup open, P and a pad's start in the same frame only resume; the start is
    // dropped.
    const bool toggle = std::exchange(session.pauseTogglePending, false);
    const bool menu = std::exchange(session.menuKeyPending, false);
    const bool focusLost = takeFocusLoss(session);
    if (toggle && isPausePopupOpen(session)) {
        resumeFromKey(session);
    } else if (toggle || menu || focusLost) {
        pauseGameFromMenuKey(session);
    }
}

namespace {

// The session must already be owned by a shared_ptr, or the weak pointer is empty and no key is
// ever recorded.
engine::ListenerId listenForKeys(LevelSession& session) {
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    return session.app.engine.input().addKeyListener([weak](const engine::KeyEvent& e) {
        if (auto s = weak.lock()) return onKeyEvent(*s, e);
        return true;
    });
}

}  // namespace

void installKeyHandling(LevelSession& session) {
    engine::Engine& engine = session.app.engine;
    session.backKeyPending = false;
    session.menuKeyPending = false;
    session.pauseTogglePending = false;
    session.focusLossPending = false;
    session.keyListener = listenForKeys(session);
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    session.windowListener = engine.input().addWindowListener([weak](const engine::WindowEvent& e) {
        if (auto s = weak.lock()) onWindowEvent(*s, e);
    });
}

// Listeners run in the order they were added, so removing and adding again puts this one last.
// Without a listener, before installing or after removal, it does nothing.
void keepKeyHandlingLast(LevelSession& session) {
    if (!session.keyListener) return;
    session.app.engine.input().removeKeyListener(session.keyListener);
    session.keyListener = listenForKeys(session);
}

void removeKeyHandling(LevelSession& session) {
    engine::Engine& engine = session.app.engine;
    if (session.keyListener) engine.input().removeKeyListener(session.keyListener);
    if (session.windowListener) engine.input().removeWindowListener(session.windowListener);
    // Zeroed ids make a second call skip both removals.
    session.keyListener = session.windowListener = 0;
    session.backKeyPending = session.menuKeyPending = session.pauseTogglePending = false;
    session.focusLossPending = false;
}

}  // namespace play
