#include "play/level_art_capture.h"

#include <filesystem>
#include <ostream>
#include <utility>

#include "app/app.h"
#include "app/level_listeners.h"
#include "world/floor_tiles.h"
#include "world/level_builder.h"

namespace play {

namespace {

/// Everything the capture's listeners share; owned by them, so it lives as long as the world group.
struct CaptureContext {
    app::App& app;
    std::weak_ptr<engine::Group> worldGroup;
    std::function<void()> goToNextLevel;
    std::ostream& console;
    std::shared_ptr<LevelArtCapture> state;
};

std::string inLevelText(const LevelArtCapture& state) {
    return "in level " + std::to_string(state.level) + " in level pack " + std::to_string(state.pack);
}

/// Moves the camera: the offset in game.x, game.y and the world group standing there.
void placeCamera(CaptureContext& ctx, float x, float y) {
    ctx.app.game.x = x;
    ctx.app.game.y = y;
    if (auto group = ctx.worldGroup.lock()) {
        group->x = x;
        group->y = y;
    }
}

/// Saves the current tile, or marks it pending while a scene change still slides or fades the level in:
/// the screen would not show the tile yet.
void saveTile(CaptureContext& ctx) {
    LevelArtCapture& state = *ctx.state;
    if (ctx.app.engine.scenes().isChanging()) {
        state.savePending = true;
        return;
    }
    state.savePending = false;
    const std::string name =
        floorTileFileName(state.pack, state.level, state.level_draw_row, state.level_draw_col);
    ctx.console << "Saving image = " << name << std::endl;
    const std::filesystem::path docs = ctx.app.engine.platform().documentsDirectory();
    // A failed save has already printed its own warning line; the walk carries on.
    ctx.app.engine.saveScreenshot((docs / name).string());
    state.savedTiles.push_back(name);
}

void onCaptureTap(CaptureContext& ctx) {
    LevelArtCapture& state = *ctx.state;
    app::GameRecord& game = ctx.app.game;
    if (state.finished || state.savePending) return;
    if (-game.x + world::FLOOR_TILE_WIDTH < state.levelWidth) {
        ++state.level_draw_col;
        ctx.console << "Advancing horizontally " << inLevelText(state) << std::endl;
        placeCamera(ctx, game.x - world::FLOOR_TILE_WIDTH, game.y);
        saveTile(ctx);
    } else if (-game.y + world::FLOOR_TILE_HEIGHT < state.levelHeight) {
        ++state.level_draw_row;
        state.level_draw_col = 1;
        ctx.console << "Advancing vertically " << inLevelText(state) << std::endl;
        placeCamera(ctx, 0, game.y - world::FLOOR_TILE_HEIGHT);
        saveTile(ctx);
    } else {
        state.finished = true;
        ctx.console << "Going to next level" << std::endl;
        ctx.console << "Current level: " << state.level << " in level pack " << state.pack << std::endl;
        placeCamera(ctx, 0, 0);
        if (ctx.goToNextLevel) ctx.goToNextLevel();
    }
}

}  // namespace

std::string floorTileFileName(int pack, int level, int row, int column) {
    return "pack_" + std::to_string(pack) + "_level_" + std::to_string(level) + "_" + std::to_string(row) +
           "_" + std::to_string(column) + ".jpg";
}

std::shared_ptr<LevelArtCapture> startLevelArtCapture(app::App& app, const world::LevelWorld& world,
                                                      std::function<void()> goToNextLevel,
                                                      std::ostream& console) {
    auto state = std::make_shared<LevelArtCapture>();
    state->pack = app.game.curlevelpack;
    state->level = app.game.curlevel;
    state->levelWidth = world.plan.levelWidth;
    state->levelHeight = world.plan.levelHeight;
    auto ctx = std::make_shared<CaptureContext>(
        CaptureContext{app, world.localGroup, std::move(goToNextLevel), console, state});

    // Tile 1_1 at the arena's origin.
    placeCamera(*ctx, 0, 0);
    state->level_draw_row = 1;
    state->level_draw_col = 1;

    // Its save; the level is normally still coming in, so this usually waits for the listener below.
    saveTile(*ctx);
    std::weak_ptr<CaptureContext> weak = ctx;
    app::addLevelFrameListener(app, [weak](const engine::FrameEvent&) {
        auto live = weak.lock();
        if (!live || !live->state->savePending) return;
        auto group = live->worldGroup.lock();
        if (!group || group->isRemoved()) return;
        saveTile(*live);
    });

    // The developer's taps on the arena. The listener owns the context, so it goes with the world group.
    if (world.localGroup) {
        world.localGroup->addTouchListener([ctx](const engine::TouchEvent& event) {
            if (event.phase == engine::TouchPhase::Began) onCaptureTap(*ctx);
            return true;
        });
    }
    return state;
}

}  // namespace play
