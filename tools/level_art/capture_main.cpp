// dunebolt_capture: the game built with the level-art capture switch on. Started from the main menu it
// walks through the levels, saving every screen of every arena as a floor tile in the documents folder.
//
//   dunebolt_capture [--headless] [--scale 1|2] [--data-dir DIR] [--assets DIR] [--levels DIR]
//                    [--auto] [--from P:L] [--to P:L] [--max-frames N]
//
// In a window the developer taps Start and then taps the arena once per tile. With --auto the taps
// come from the program itself: Start in the menu, then one tap on the arena per frame while a level is
// on the screen (the capture ignores taps until the tile before is saved). --from picks the first level
// (the walk normally starts at pack 1, level 1) and --to makes an automatic walk stop once that level is
// captured, so the build can run parts of the walk side by side. The headless screen is 480 × 320 pixels
// at scale 1 and 960 × 640 at scale 2, where the double-size art is drawn.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/startup.h"
#include "play/level_scene.h"
#include "screens/menu.h"
#include "screens/scenes.h"

namespace {

struct LevelRef {
    int pack = 0;
    int level = 0;
    bool operator<(const LevelRef& o) const { return pack != o.pack ? pack < o.pack : level < o.level; }
};

struct Options {
    bool headless = false;
    int scale = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string levelsDir = DUNEBOLT_SOURCE_LEVEL_DIR;
    bool autoTap = false;
    std::optional<LevelRef> from;
    std::optional<LevelRef> to;
    long maxFrames = 100000;
};

std::optional<LevelRef> parseLevelRef(const std::string& text) {
    int pack = 0, level = 0;
    char colon = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &pack, &colon, &level) != 3 || colon != ':' || pack < 1 ||
        level < 1)
        return std::nullopt;
    return LevelRef{pack, level};
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (key == "--headless") {
            o.headless = true;
        } else if (key == "--auto") {
            o.autoTap = true;
        } else if (key == "--scale") {
            auto v = value();
            if (!v || (*v != "1" && *v != "2")) return std::nullopt;
            o.scale = std::stoi(*v);
        } else if (key == "--data-dir" || key == "--assets" || key == "--levels") {
            auto v = value();
            if (!v) return std::nullopt;
            (key == "--data-dir" ? o.dataDir : key == "--assets" ? o.assetsDir : o.levelsDir) = *v;
        } else if (key == "--from" || key == "--to") {
            auto v = value();
            auto ref = v ? parseLevelRef(*v) : std::nullopt;
            if (!ref) return std::nullopt;
            (key == "--from" ? o.from : o.to) = ref;
        } else if (key == "--max-frames") {
            auto v = value();
            if (!v) return std::nullopt;
            o.maxFrames = std::atol(v->c_str());
        } else {
            return std::nullopt;
        }
    }
    return o;
}

/// The automatic developer: taps Start once, then the arena every frame while a level stands on the
/// screen, and ends the run when the walk is back in the menu or past its last level.
class AutoTapper {
  public:
    AutoTapper(app::App& app, std::optional<LevelRef> last) : app_(app), last_(last) {}

    void afterFrame() {
        engine::Engine& engine = app_.engine;
        const LevelRef now{app_.game.curlevelpack, app_.game.curlevel};
        // The capture has already moved on past the last level of this part of the walk.
        if (enteredLevel_ && last_ && *last_ < now) return finish();
        if (engine.scenes().isChanging()) return;
        const std::string& scene = engine.scenes().currentScene();
        if (scene == screens::SCENE_MENU) {
            if (enteredLevel_) return finish();
            if (!tappedStart_) {
                const engine::Point start =
                    app_.SHOW_ADS ? screens::MENU_LAYOUT_ADS.start : screens::MENU_LAYOUT_NO_ADS.start;
                tap(start.x, start.y);
                tappedStart_ = true;
            }
        } else if (scene == screens::SCENE_LEVEL) {
            enteredLevel_ = true;
            tap(240, 160);
        }
    }

    bool done() const { return done_; }

  private:
    void tap(float x, float y) {
        app_.engine.input().queueTouch(0, engine::TouchPhase::Began, x, y);
        app_.engine.input().queueTouch(0, engine::TouchPhase::Ended, x, y);
    }
    void finish() {
        done_ = true;
        app_.engine.requestQuit();
    }

    app::App& app_;
    std::optional<LevelRef> last_;
    bool tappedStart_ = false;
    bool enteredLevel_ = false;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    auto options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: dunebolt_capture [--headless] [--scale 1|2] [--data-dir DIR] [--assets DIR] "
                     "[--levels DIR] [--auto] [--from P:L] [--to P:L] [--max-frames N]\n");
        return 2;
    }

    engine::EngineConfig config;
    config.headless = options->headless;
    config.windowWidth = 480 * options->scale;
    config.windowHeight = 320 * options->scale;
    config.title = "Dunebolt level-art capture";
    if (!options->assetsDir.empty()) config.assetDirs.push_back(options->assetsDir);
    config.assetDirs.push_back(DUNEBOLT_BUILD_ASSET_DIR);
    config.platform.documentsDir = options->dataDir;
    config.platform.openLinks = false;

    engine::Engine engine(config);
    app::DevFlags flags;
    // The switch this executable exists for; the release game never sets it.
    flags.FLAG_DRAW_LEVEL = true;
    flags.FLAG_MUTE_AUDIO = true;
    app::App game(engine, flags);
    app::startUp(game, {options->levelsDir, [](app::App& a) {
                            screens::defineScenes(a);
                            play::defineLevelScene(a);
                        }});
    if (options->from) {
        const int pack = options->from->pack, level = options->from->level;
        if (!game.game.levels.has(pack) || !game.game.levels[pack].has(level)) {
            std::fprintf(stderr, "ERROR: --from %d:%d names no level of the game\n", pack, level);
            return 2;
        }
        game.game.curlevelpack = options->from->pack;
        game.game.curlevel = options->from->level;
    }

    if (!options->autoTap) {
        engine.run();
        return 0;
    }
    AutoTapper tapper(game, options->to);
    engine.setAfterFrame([&tapper](long) { tapper.afterFrame(); });
    // Frames are only drawn when a tile is saved: nothing else of the run is looked at.
    long frames = 0;
    while (!engine.quitRequested() && frames < options->maxFrames) {
        engine.step(!options->headless);
        ++frames;
    }
    engine.shutdown();
    if (!tapper.done()) {
        std::fprintf(stderr, "ERROR: The level-art walk did not end within %ld frames\n", options->maxFrames);
        return 1;
    }
    return 0;
}
