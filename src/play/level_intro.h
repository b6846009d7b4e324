#pragma once
// The intro banner: the pack's name and "Level {n}" on a dark box in the middle of the screen, shown
// for a second as the level starts and then faded out over a second.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace play {

/// How long the banner stands before it fades, and how long the fade takes, milliseconds.
inline constexpr double LEVEL_INTRO_SHOW_MS = 1000;
inline constexpr double LEVEL_INTRO_FADE_MS = 1000;
inline constexpr const char* LEVEL_INTRO_NAME = "levelIntroGroup";

/// Puts the banner `levelIntroGroup` on the screen layer for game.curlevelpack / game.curlevel and
/// starts its one-second timer (recorded in game.levelTimers). In level-art capture mode it is
/// created transparent. The group stays, invisible once faded, until the level's cleanup removes it.
engine::GroupPtr newLevelIntro(app::App& app);

/// Tweens the banner's alpha to 0 over LEVEL_INTRO_FADE_MS.
void fadeLevelIntro(app::App& app, const engine::GroupPtr& levelIntroGroup);

}  // namespace play
