#include "play/level_keys.h"

#include "app/app.h"
#include "play/level_flow.h"
#include "play/level_session.h"

namespace play {

bool onKeyEvent(LevelSession& session, const engine::KeyEvent& event) {
    if (event.phase == engine::KeyPhase::Up) {
        if (event.keyName == "back") session.backKeyPending = true;
        if (event.keyName == "menu") session.menuKeyPending = true;
    }
    return true;
}

void keyBack(LevelSession& session) {
    if (!session.backKeyPending || session.cleanedUp) return;
    session.backKeyPending = false;
    leaveForMenuByBackKey(session);
}

void keyMenu(LevelSession& session) {
    if (!session.menuKeyPending || session.cleanedUp) return;
    session.menuKeyPending = false;
    pauseGameFromMenuKey(session);
}

void installKeyHandling(LevelSession& session) {
    engine::Engine& engine = session.app.engine;
    session.backKeyPending = false;
    session.menuKeyPending = false;
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    session.keyListener = engine.input().addKeyListener([weak](const engine::KeyEvent& e) {
        if (auto s = weak.lock()) return onKeyEvent(*s, e);
        return true;
    });
    session.keyBackListener = engine.addEnterFrame([weak](const engine::FrameEvent&) {
        if (auto s = weak.lock()) keyBack(*s);
    });
    session.keyMenuListener = engine.addEnterFrame([weak](const engine::FrameEvent&) {
        if (auto s = weak.lock()) keyMenu(*s);
    });
}

void removeKeyHandling(LevelSession& session) {
    engine::Engine& engine = session.app.engine;
    if (session.keyListener) engine.input().removeKeyListener(session.keyListener);
    if (session.keyBackListener) engine.removeEnterFrame(session.keyBackListener);
    if (session.keyMenuListener) engine.removeEnterFrame(session.keyMenuListener);
    session.keyListener = session.keyBackListener = session.keyMenuListener = 0;
    session.backKeyPending = session.menuKeyPending = false;
}

}  // namespace play
