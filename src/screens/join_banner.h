#pragma once
// "Player 2 joined": the short banner shown when a second player joins, in a chooser or in a level.

#include "engine/display_object.h"
#include "engine/input.h"

namespace app {
struct App;
}
namespace engine {
class Engine;
}

namespace screens {

/// The banner's text, its name on the screen layer and how long it stands and fades, milliseconds.
inline constexpr const char* PLAYER_2_JOINED_TEXT = "Player 2 joined";
inline constexpr const char* JOIN_BANNER_NAME = "joinBanner";
inline constexpr double JOIN_BANNER_MS = 1500;
inline constexpr double JOIN_BANNER_FADE_MS = 500;

/// What a chooser's keys do for a second player: a join's press (app::joinRequestOf) seats player 2
/// and shows the banner.
void joinFromChooser(app::App& app, const engine::KeyEvent& event);

/// Puts "Player 2 joined" on the screen layer; it stands JOIN_BANNER_MS, then fades out over
/// JOIN_BANNER_FADE_MS and removes itself.
engine::GroupPtr showJoinBanner(engine::Engine& engine);

}  // namespace screens
