/*
 * Builds one wall piece as a display object plus a static physics body of the same size. The
 * display object is a wall image, a filled rectangle or an invisible one, depending on the level
 * art flag and test play. All three branches end in the same place, where the piece is centred,
 * named and given its body, so collisions do not depend on how the wall looks.
 */
#include "world/wall.h"

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"

namespace world {

namespace {

/// Size of an edge shading image: it reaches 8 pixels beyond its cell on every side.
constexpr float EFFECT_SIZE = 26;

// The definition holds size and material but no position; the caller centres the piece before
// calling.
void addWallBody(app::App& app, const engine::DisplayPtr& piece, float width, float height) {
    engine::BodyDef def;
    def.type = engine::BodyType::Static;
    engine::ShapeDef box;
    box.kind = engine::ShapeDef::Kind::Box;
    box.width = width;
    box.height = height;
    box.density = 1;
    box.friction = 0.3f;
    box.bounce = 0.2f;
    def.shapes.push_back(box);
    app.engine.physics().addBody(piece, def);
}

/// The shading images of the true flags, in drawing order.
std::vector<const char*> effectFiles(const WallEdges& e) {
    // The order of this table is the drawing order: the four sides come first, so corner shading
    // lies over them.
    const std::pair<bool, const char*> all[] = {
        {e.top, "LevelCreate/topEffects.png"},
        {e.bottom, "LevelCreate/bottomEffects.png"},
        {e.left, "LevelCreate/leftEffects.png"},
        {e.right, "LevelCreate/rightEffects.png"},
        {e.topLeft, "LevelCreate/topLeftEffects.png"},
        {e.topRight, "LevelCreate/topRightEffects.png"},
        {e.bottomLeft, "LevelCreate/bottomLeftEffects.png"},
        {e.bottomRight, "LevelCreate/bottomRightEffects.png"},
    };
    std::vector<const char*> files;
    for (const auto& [on, file] : all) {
        if (on) files.push_back(file);
    }
    return files;
}

}  // namespace

engine::DisplayPtr newImageWall(app::App& app, engine::Group& group, float left, float top, float width,
                                float height, int imageColumn, int imageRow, const WallEdges& edges) {
    engine::Engine& engine = app.engine;
    const float cx = left + width / 2;
    const float cy = top + height / 2;
    engine::DisplayPtr piece;
    if (app.flags.FLAG_DRAW_LEVEL) {
        // Shading goes into the group before the face, so the 10-pixel face covers the middle of
        // each 26-pixel image.
        for (const char* file : effectFiles(edges)) {
            auto effect = engine.newImage(&group, file, EFFECT_SIZE, EFFECT_SIZE);
            effect->x = cx;
            effect->y = cy;
        }
        // The row comes first in the file name: imageColumn 2 and imageRow 4 give Wall_4_2.png.
        const std::string face =
            "LevelCreate/Wall_" + std::to_string(imageRow) + "_" + std::to_string(imageColumn) + ".png";
        piece = engine.newImage(&group, face, width, height);
    } else {
        auto rect = engine.newRect(&group, width, height);
        if (app.game.testPlay) {
            // No floor art shows the walls of a level played from the editor: they are drawn.
            rect->fill = TEST_PLAY_WALL_COLOR;
        } else {
            rect->alpha = 0;
        }
        piece = rect;
    }
    piece->x = cx;
    piece->y = cy;
    piece->name = WALL_NAME;
    addWallBody(app, piece, width, height);
    return piece;
}

}  // namespace world
