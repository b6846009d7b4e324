#pragma once
// Level-art capture. In the developer build (FLAG_DRAW_LEVEL) the level scene shows a level's static art
// instead of playing it, and this module saves that art screen by screen, one tap at a time, as the
// floor tiles that play lays under the arena; after a level's last tile the next tap goes on to the
// next level. Only the level scene's construction in that mode starts it.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace app {
struct App;
}

namespace world {
struct LevelWorld;
}

namespace play {

/// One level's capture, from the level's start until it is left.
struct LevelArtCapture {
    /// The level being captured and its arena size in content pixels.
    int pack = 0;
    int level = 0;
    float levelWidth = 0;
    float levelHeight = 0;
    /// The tile row and column being captured, from 1.
    int level_draw_row = 1;
    int level_draw_col = 1;
    /// True while the current tile waits for the screen to show it (a scene change still running).
    /// Taps that begin meanwhile are ignored, so no tile is ever skipped or saved half-slid.
    bool savePending = false;
    /// True once the last tile is saved and the tap after it has left for the next level.
    bool finished = false;
    /// Every tile saved, in order, by file name.
    std::vector<std::string> savedTiles;
};

/// The floor tile name of tile (`row`, `column`) of pack `pack`, level `level`:
/// "pack_{P}_level_{L}_{row}_{col}.jpg".
std::string floorTileFileName(int pack, int level, int row, int column);

/// Starts the capture of the level in `world` (game.curlevelpack, game.curlevel, with its plan's
/// levelWidth and levelHeight set), at the end of the level scene's construction:
/// - camera offset game.x, game.y = (0, 0) with the world group placed there, tile 1_1;
/// - the tile is saved: "Saving image = {file name}" on `console` and a JPEG of the whole screen under
///   that name in the documents directory; while a scene change is running the save waits for its end
///   (checked every frame by a listener recorded in game.levelListeners);
/// - a touch listener on the world group: a touch that begins moves the camera one screen right
///   (a new column) or, at the arena's right edge, back to the left edge and one screen down (a new
///   row), and saves that tile; after the last tile it prints "Going to next level" and
///   "Current level: {level} in level pack {pack}", puts the camera back at (0, 0) and calls
///   `goToNextLevel`. Touches in other phases change nothing.
/// The returned record is kept alive by the listener for as long as the world group lives; `console` must
/// live as long too. Call only when app.flags.FLAG_DRAW_LEVEL is set.
std::shared_ptr<LevelArtCapture> startLevelArtCapture(app::App& app, const world::LevelWorld& world,
                                                      std::function<void()> goToNextLevel,
                                                      std::ostream& console);

}  // namespace play
