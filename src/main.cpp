// Dunebolt: parses the command line, starts the engine and the game, and runs until quit.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "app/command_line.h"
#include "app/data_dirs.h"
#include "app/input_script.h"
#include "app/startup.h"
#include "levels/level_catalogue.h"
#include "play/level_scene.h"
#include "screens/scenes.h"
#include "world/level_plan.h"
#include "world/level_plan_json.h"

namespace {

namespace fs = std::filesystem;

// --dump-level: the level as the builder reads it, as JSON; needs no window.
int dumpLevel(const app::CommandLine& cl, const std::string& dir) {
    std::vector<int> perPack(app::NUM_TOTAL_LEVELS.begin(), app::NUM_TOTAL_LEVELS.end());
    const auto catalogue = levels::LevelCatalogue::readDirectory(dir, perPack, std::cerr);
    auto desc = catalogue.load(cl.dumpPack, cl.dumpLevel);
    if (!desc) {
        std::fprintf(stderr, "ERROR: There is no playable level %d in level pack %d\n", cl.dumpLevel,
                     cl.dumpPack);
        return 1;
    }
    const world::LevelPlan plan = world::planLevel(*desc, cl.dumpPack, cl.dumpLevel, std::cerr);
    std::cout << world::levelPlanToJson(plan) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = app::parseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 2;
    }
    if (cl->version) {
        std::fputs(app::versionText().c_str(), stdout);
        return 0;
    }
    if (cl->help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }

    std::error_code ec;
    // The executable's own folder, wherever it was started from.
    fs::path exePath = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exePath = fs::weakly_canonical(fs::path(argv[0]), ec);
    const fs::path exeDir = exePath.parent_path();
    // An installed game reads only its own data; a developer's build falls back on its build tree.
    const app::DataDirs data =
        app::findDataDirs(exeDir, cl->assetsDir, {DUNEBOLT_BUILD_ASSET_DIR, DUNEBOLT_SOURCE_LEVEL_DIR});
    if (cl->dumpPack > 0) return dumpLevel(*cl, data.levels);

    // A malformed script stops the run before it starts.
    std::vector<app::ScriptEvent> script;
    if (!cl->scriptFile.empty()) {
        std::ifstream in(cl->scriptFile);
        // A folder opens like a file but reads as nothing: it would run with no input at all.
        if (fs::is_directory(cl->scriptFile, ec)) {
            std::fprintf(stderr, "ERROR: The script %s is a folder, not a file\n", cl->scriptFile.c_str());
            return 2;
        }
        if (!in) {
            std::fprintf(stderr, "ERROR: Cannot read the script %s\n", cl->scriptFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = app::parseInputScript(text.str(), cl->scriptFile, error);
        if (!parsed) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }

    engine::EngineConfig config;
    config.headless = cl->headless;
    config.windowWidth = cl->windowWidth ? cl->windowWidth : (cl->headless ? 480 : 960);
    config.windowHeight = cl->windowHeight ? cl->windowHeight : (cl->headless ? 320 : 640);
    config.assetDirs = data.assets;
    config.platform.documentsDir = cl->dataDir;
    // A developer can run the desktop build as another platform, e.g. Android in the simulator (banner ads).
    if (const char* name = std::getenv("DUNEBOLT_PLATFORM")) config.platform.name = name;
    if (const char* env = std::getenv("DUNEBOLT_ENVIRONMENT")) config.platform.environment = env;
    // Headless runs never hand links to the system.
    config.platform.openLinks = !cl->headless;

    engine::Engine engine(config);
    app::App game(engine);
    app::startUp(game, {data.levels, [](app::App& a) {
                            screens::defineScenes(a);
                            play::defineLevelScene(a);
                        }});

    app::ScriptPlayer player(engine, std::move(script));
    engine.setBeforeFrame([&player](long frame) { player.beforeFrame(frame); });
    engine.setAfterFrame([&player](long frame) { player.afterFrame(frame); });
    engine.run(cl->frames);

    // A failed screenshot prints its own line, with the reason.
    if (!cl->screenshotFile.empty()) engine.saveScreenshot(cl->screenshotFile);
    return 0;
}
