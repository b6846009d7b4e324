#pragma once
// The wall module: one wall piece of an arena, an invisible static body in play, or a visible wall
// cell with its edge shading when the level art is drawn.

#include "engine/display_object.h"
#include "world/level_plan.h"

namespace app {
struct App;
}

namespace world {

/// Name every wall piece carries; shells, tanks and probes recognise walls by it.
inline constexpr const char* WALL_NAME = "wall";
/// Colour of the wall pieces of a level test-played from the editor, which has no floor art.
inline constexpr engine::Color TEST_PLAY_WALL_COLOR{92, 78, 60, 255};

/// Makes one wall piece covering the rectangle (`left`, `top`, `width`, `height`), content pixels, in
/// `group`, and returns it (it lives as long as `group`).
///
/// In play the piece is an invisible (alpha 0) rectangle of that size centred on the rectangle's centre,
/// named "wall", with a static body over the whole rectangle (density 1, friction 0.3, bounce 0.2);
/// `imageColumn`, `imageRow` and `edges` are ignored.
///
/// When the level art is drawn (app.flags.FLAG_DRAW_LEVEL) the rectangle is one 10 × 10 cell: first one
/// 26 × 26 "LevelCreate/{edge}Effects.png" shading image per true flag (top, bottom, left, right,
/// top-left, top-right, bottom-left, bottom-right in that order), then the wall face
/// "LevelCreate/Wall_{imageRow}_{imageColumn}.png", all centred on the cell and inserted into `group`.
/// The face is the piece: it carries the same body and the name "wall". `imageColumn` and `imageRow`
/// run 1 to 5.
engine::DisplayPtr newImageWall(app::App& app, engine::Group& group, float left, float top, float width,
                                float height, int imageColumn, int imageRow, const WallEdges& edges);

}  // namespace world
