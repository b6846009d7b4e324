#pragma once
// The images of what the level's tanks fire, made ahead when the level is entered: shells and their
// flashes appear only during play, and the frame of a first shot would otherwise decode them.

namespace app {
struct App;
}

namespace combat {

struct LevelCombat;

/// Makes the textures of the shells the player and the level's enemies fire, and of the flash a shell
/// ends in.
void prepareShotImages(app::App& app, const LevelCombat& level);

}  // namespace combat
