/*
 * Defines the session's constructor and destructor where the types behind its smart pointers are
 * complete, which destroying the unique_ptr to TutorialTips requires.
 */
#include "play/level_session.h"

#include "play/desktop_controls.h"
#include "play/device_prompt.h"
#include "play/tutorial_tips.h"

namespace play {

LevelSession::LevelSession(app::App& app) : app(app) {}

LevelSession::~LevelSession() = default;

}  // namespace play
