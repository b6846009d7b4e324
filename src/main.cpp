// Dunebolt: parses the command line, starts the engine and the game, and runs until quit.

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/app.h"
#include "app/command_line.h"
#include "app/console_text.h"
#include "app/data_dirs.h"
#include "app/input_script.h"
#include "app/measure_lines.h"
#include "app/output_files.h"
#include "app/process_end.h"
#include "app/second_player.h"
#include "app/startup.h"
#include "attract/attract_mode.h"
#include "bot/autoplay_run.h"
#include "bot/computer_partner.h"
#include "custom/custom_level_pick.h"
#include "custom/custom_scenes.h"
#include "editor/editor_scene.h"
#include "engine/platform.h"
#include "level_check/level_problems.h"
#include "levels/level_catalogue.h"
#include "play/level_scene.h"
#include "screens/level_select.h"
#include "screens/scenes.h"
#include "world/level_plan.h"
#include "world/level_plan_json.h"

namespace {

namespace fs = std::filesystem;

// glibc's own starting threshold for blocks that get a mapping of their own.
constexpr int LARGE_BLOCK_BYTES = 128 * 1024;

// The custom level that --level, --autoplay or --dump-level names with pack 3, fully checked before
// any engine starts (the patrol run has one of its own); refused, with its reason, when it is broken.
// Nothing to do (and true) when no custom level is named.
bool pickCustomLevel(const app::CommandLine& cl, const app::DataDirs& data,
                     std::optional<custom::CustomLevelChoice>& choice) {
    const int pack = cl.dumpPack > 0 ? cl.dumpPack : cl.autoplay ? cl.autoplayPack : cl.startPack;
    const int level = cl.dumpPack > 0 ? cl.dumpLevel : cl.autoplay ? cl.autoplayLevel : cl.startLevel;
    if (pack != custom::CUSTOM_LEVELS_PACK || (cl.autoplay && cl.autoplayAll)) return true;
    engine::PlatformConfig where;
    where.documentsDir = cl.dataDir;
    const engine::Platform platform(where);
    choice = custom::customLevelAt(custom::customLevelsDir(platform.documentsDirectory()), level,
                                   {data.assets, data.levels});
    if (!choice) {
        std::fprintf(stderr, "ERROR: There is no custom level %d\n", level);
        return false;
    }
    if (!choice->desc) {
        std::fprintf(stderr, "%s\n", custom::refusalLine(*choice).c_str());
        return false;
    }
    return true;
}

// --dump-level: the level as the builder reads it, as JSON; needs no window.
int dumpLevel(const app::CommandLine& cl, const std::string& dir,
              const std::optional<custom::CustomLevelChoice>& customChoice) {
    if (customChoice) {
        const world::LevelPlan plan =
            world::planLevel(*customChoice->desc, cl.dumpPack, cl.dumpLevel, std::cerr);
        std::cout << world::levelPlanToJson(plan) << "\n";
        return 0;
    }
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

// --check-patrols: the patrol check on one level file, in a game of its own whose data folder is a
// scratch folder (a player's progress is never touched); needs no window. Runs before the game's own
// engine exists, as the fresh game must.
int checkPatrols(const app::CommandLine& cl, const app::DataDirs& data) {
    const levels::LevelReadResult read = levels::readLevelFile(cl.checkPatrolsFile);
    if (!read.desc) {
        std::fprintf(stderr, "%s\n", levels::levelErrorLine(cl.checkPatrolsFile, *read.error).c_str());
        return 2;
    }
    std::ostringstream builder;
    std::string why;
    const auto runs =
        level_check::runPatrolsInFreshGame(*read.desc, 1, 1, {data.assets, data.levels}, builder, why);
    if (!runs) {
        std::fprintf(stderr, "ERROR: The patrol check cannot run: %s\n", why.c_str());
        return 2;
    }
    int status = 0;
    for (const std::string& problem : level_check::patrolProblems(*runs, builder.str())) {
        std::printf("%s\n", problem.c_str());
        status = 1;
    }
    return status;
}

// The game's own levels (the folder it reads them from, and a developer build's source folder) are
// never changed: the editor works on copies of them.
bool editableLevelFile(const std::string& file, const app::DataDirs& data) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
    for (const fs::path& own : {fs::path(data.levels), fs::path(DUNEBOLT_SOURCE_LEVEL_DIR)}) {
        std::error_code ownEc;
        if (!ec && folder == fs::weakly_canonical(own, ownEc) && !ownEc) {
            std::fprintf(stderr,
                         "ERROR: %s is one of the game's own levels, which are never changed; edit a copy\n",
                         app::printable(file).c_str());
            return false;
        }
    }
    return true;
}

/// What the game's own runs (checks, proofs) are given first: the asset folder this run was given.
std::vector<std::string> assetsArgs(const app::CommandLine& cl) {
    if (cl.assetsDir.empty()) return {};
    return {"--assets", cl.assetsDir};
}

// The files the run is asked to write (the recording, the screenshots) may be neither something
// other than a file (a pipe would hold the run forever) nor one of the data folder's own files: one
// line naming the first such file, before anything is played.

bool outputFilesUsable(const app::CommandLine& cl, const std::vector<app::ScriptEvent>& script,
                       const std::string& dataFolder) {
    auto usable = [&dataFolder](const std::string& file, const char* what) {
        const std::string why = app::whyNotAnOutputFile(file, dataFolder);
        if (!why.empty())
            std::fprintf(stderr, "ERROR: Cannot write the %s %s: %s\n", what, app::printable(file).c_str(),
                         why.c_str());
        return why.empty();
    };
    if (!cl.recordFile.empty() && !usable(cl.recordFile, "recording")) return false;
    if (!cl.screenshotFile.empty() && !usable(cl.screenshotFile, "screenshot")) return false;
    return std::all_of(script.begin(), script.end(), [&usable](const app::ScriptEvent& e) {
        return e.kind != app::ScriptEvent::Kind::Screenshot || usable(e.file, "screenshot");
    });
}

/// Whether `script` holds input of pad `pad`.
bool playsPad(const std::vector<app::ScriptEvent>& script, int pad) {
    using Kind = app::ScriptEvent::Kind;
    return std::any_of(script.begin(), script.end(), [pad](const app::ScriptEvent& e) {
        const bool padEvent = e.kind == Kind::PadButton || e.kind == Kind::PadAxis ||
                              e.kind == Kind::PadAdded || e.kind == Kind::PadRemoved;
        return padEvent && e.pad == pad;
    });
}

// One run of the game: a script, a person at the window, or the automatic player on one level (then
// `autoplayed` receives how it went). `lastWords`, when given, makes the run the process's last: once
// the run is over it prints what the process ends with and gives its exit status, and the process
// then ends at once (see app/process_end.h) unless the build ends through every destructor.
// `decodedEffects` keeps the sound effects from run to run.
int runGame(const app::CommandLine& cl, const app::DataDirs& data, std::vector<app::ScriptEvent> script,
            std::optional<bot::LevelRun>* autoplayed,
            const std::optional<custom::CustomLevelChoice>& customChoice = std::nullopt,
            const std::function<int()>& lastWords = {},
            std::shared_ptr<engine::DecodedEffects> decodedEffects = nullptr) {
    engine::EngineConfig config;
    config.headless = cl.headless;
    config.windowWidth = cl.windowWidth ? cl.windowWidth : (cl.headless ? 480 : 960);
    config.windowHeight = cl.windowHeight ? cl.windowHeight : (cl.headless ? 320 : 640);
    config.assetDirs = data.assets;
    config.platform.documentsDir = cl.dataDir;
    config.fontPathsMemo = app::fontPathsMemoFile();
    if (cl.renderer == "software") config.renderer = engine::RendererChoice::software;
    if (cl.renderer == "gpu") config.renderer = engine::RendererChoice::gpu;
    config.decodedEffects = std::move(decodedEffects);
    // Over every level the automatic player is run for its table: a headless run of it sounds nothing.
    config.openDummySound = !(cl.autoplay && cl.autoplayAll);
    // A developer can run the desktop build as another platform, e.g. Android in the simulator (banner ads).
    if (const char* name = std::getenv("DUNEBOLT_PLATFORM")) config.platform.name = name;
    if (const char* env = std::getenv("DUNEBOLT_ENVIRONMENT")) config.platform.environment = env;
    // Headless runs never hand links to the system.
    config.platform.openLinks = !cl.headless;
    // Headless frames are drawn only when a screenshot is to be taken of them, or when the run is
    // measured: its start-up and memory are a player's, who sees every frame.
    config.drawHeadlessFrames = cl.measure || !cl.screenshotFile.empty() ||
                                std::any_of(script.begin(), script.end(), [](const app::ScriptEvent& e) {
                                    return e.kind == app::ScriptEvent::Kind::Screenshot;
                                });

    // The store is read in the folder the platform names, while start-up defines the scenes (the
    // level files once the first frame is out).
    const app::DevFlags flags;
    engine::Engine engine(config);
    auto progressReading = app::startReadingProgress(engine.platform().documentsDirectory(), flags);
    app::App game(engine, flags);
    if (!outputFilesUsable(cl, script, engine.platform().documentsDirectory())) return 2;
    std::shared_ptr<const play::CurrentLevel> currentLevel;
    app::startUp(game, {data.levels,
                        [&currentLevel, &cl, &data](app::App& a) {
                            screens::defineScenes(a);
                            currentLevel = play::defineLevelScene(a);
                            custom::CustomLibraryOptions own;
                            own.dataDir = a.engine.platform().documentsDirectory();
                            own.shippedLevelsDir = data.levels;
                            own.childArgs = assetsArgs(cl);
                            own.headless = cl.headless;
                            custom::defineCustomScenes(a, std::move(own));
                        },
                        progressReading});
    const int startPack = autoplayed ? cl.autoplayPack : cl.startPack;
    const int startLevel = autoplayed ? cl.autoplayLevel : cl.startLevel;
    if (startPack == custom::CUSTOM_LEVELS_PACK && customChoice) {
        custom::playCustomLevel(game, *customChoice, {});
    } else if (startPack > 0) {
        if (!game.game.levels.has(startPack) || !game.game.levels[startPack].has(startLevel)) {
            std::fprintf(stderr, "ERROR: There is no level %d in level pack %d\n", startLevel, startPack);
            return 2;
        }
        screens::enterLevel(game, startPack, startLevel);
    }
    if (!cl.editFile.empty() && (!editableLevelFile(cl.editFile, data) ||
                                 !editor::openEditor(game, cl.editFile, "menu", assetsArgs(cl))))
        return 2;

    std::unique_ptr<app::InputRecorder> recorder;
    if (!cl.recordFile.empty()) {
        std::vector<std::string> header{"Input of one run of Dunebolt, frame by frame."};
        if (startPack > 0)
            header.push_back("Play it again with: dunebolt --level " + std::to_string(startPack) + " " +
                             std::to_string(startLevel) + " --script FILE");
        if (autoplayed)
            header.push_back("Played by the automatic player" +
                             std::string(cl.human ? " in human mode" : "") + ", seed " +
                             std::to_string(cl.seed) + ".");
        recorder = std::make_unique<app::InputRecorder>(engine, cl.recordFile, header);
    }

    const bool computerPlayedInScript = playsPad(script, app::COMPUTER_PARTNER_PAD);
    app::ScriptPlayer player(engine, std::move(script));
    std::unique_ptr<bot::AutoplayRun> autoplay;
    if (autoplayed)
        autoplay = std::make_unique<bot::AutoplayRun>(game, *currentLevel, cl.seed, cl.human, cl.players);
    // The computer takes player 2's tank when asked, in a script's run too; a recording of a run in
    // which it drove holds its pad's input instead, and plays that again.
    std::optional<bot::ComputerPartner> computer;
    if (!computerPlayedInScript) computer.emplace(game, *currentLevel, cl.seed);
    // The idle menu's demo, in every run a person or a script plays (an automatic player's run
    // never comes back to the menu).
    std::unique_ptr<attract::AttractMode> attractMode;
    if (!autoplayed && !cl.noAttract)
        attractMode = std::make_unique<attract::AttractMode>(game, *currentLevel);
    long lastFrame = -1;
    engine.setBeforeFrame([&](long frame) {
        player.beforeFrame(frame);
        if (autoplay) autoplay->beforeFrame(frame);
        if (computer) computer->beforeFrame(frame);
        if (attractMode) attractMode->beforeFrame(frame);
    });
    engine.setAfterFrame([&](long frame) {
        player.afterFrame(frame);
        if (autoplay) autoplay->afterFrame(frame);
        if (attractMode) attractMode->afterFrame(frame);
        lastFrame = frame;
    });
    bool presented = false;
    if (cl.measure) {
        engine.setAfterPresent([&presented] {
            if (!presented) app::printMeasureMark("first-present");
            presented = true;
        });
    }
    engine.run(cl.frames);
    if (recorder) recorder->finish(lastFrame);
    if (autoplay) *autoplayed = autoplay->endOfRun();

    // A failed screenshot prints its own line, with the reason.
    if (!cl.screenshotFile.empty()) engine.saveScreenshot(cl.screenshotFile);
    if (cl.measure) {
        app::printMeasuredPeakMemory();
        app::printMeasureMark("shutdown");
    }
    if (!lastWords) return 0;
    const int status = lastWords();
    if (!app::FULL_TEARDOWN_AT_EXIT) {
        engine.closeForExit();
        app::endProcessNow(status);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Textures and decoded images are blocks of hundreds of kilobytes to megabytes. Left to itself,
    // glibc raises its mapping threshold to the size of the first such block freed, and the blocks
    // after it come from the heap, which keeps their pages when a scene's textures are freed. A fixed
    // threshold maps each on its own, so that what a scene frees goes back to the system.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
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
    std::optional<custom::CustomLevelChoice> customChoice;
    if (!pickCustomLevel(*cl, data, customChoice)) return 2;
    if (cl->dumpPack > 0) return dumpLevel(*cl, data.levels, customChoice);
    if (!cl->checkPatrolsFile.empty()) return checkPatrols(*cl, data);

    // A malformed script stops the run before it starts.
    std::vector<app::ScriptEvent> script;
    if (!cl->scriptFile.empty()) {
        std::ifstream in(cl->scriptFile);
        // A folder opens like a file but reads as nothing: it would run with no input at all.
        if (fs::is_directory(cl->scriptFile, ec)) {
            std::fprintf(stderr, "ERROR: The script %s is a folder, not a file\n",
                         app::printable(cl->scriptFile).c_str());
            return 2;
        }
        if (!in) {
            std::fprintf(stderr, "ERROR: Cannot read the script %s\n",
                         app::printable(cl->scriptFile).c_str());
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

    if (cl->autoplay && !cl->recordFile.empty() && cl->autoplayAll) {
        std::fprintf(stderr, "ERROR: --record keeps one level's run; use it with --autoplay P L\n");
        return 2;
    }
    if (!cl->autoplay) return runGame(*cl, data, std::move(script), nullptr, customChoice, [] { return 0; });
    if (!cl->autoplayAll) {
        std::optional<bot::LevelRun> run;
        const auto printRun = [&run, &cl, &customChoice] {
            if (!run) return 3;
            // A custom level is never the current pack and level: its line names it as it was asked for.
            if (customChoice) {
                run->pack = cl->autoplayPack;
                run->level = cl->autoplayLevel;
            }
            std::printf("%s\n%s\n", bot::tableHeader().c_str(), bot::tableLine(*run).c_str());
            return bot::exitStatus(run->outcome);
        };
        return runGame(*cl, data, std::move(script), &run, customChoice, printRun);
    }
    // Every level of both packs, each in a fresh start of the game on the same store; the sound effects
    // are decoded once for all of them.
    std::printf("%s\n", bot::tableHeader().c_str());
    const auto decodedEffects = std::make_shared<engine::DecodedEffects>();
    int result = 0;
    for (int pack = 1; pack <= app::NUM_LEVEL_PACKS; ++pack) {
        for (int level = 1; level <= app::NUM_TOTAL_LEVELS[static_cast<std::size_t>(pack - 1)]; ++level) {
            app::CommandLine one = *cl;
            one.autoplayPack = pack;
            one.autoplayLevel = level;
            std::optional<bot::LevelRun> run;
            const int status = runGame(one, data, {}, &run, std::nullopt, {}, decodedEffects);
            if (status != 0 || !run) return status == 0 ? 3 : status;
            std::printf("%s\n", bot::tableLine(*run).c_str());
            std::fflush(stdout);
            if (run->outcome == bot::Outcome::lost || run->outcome == bot::Outcome::outOfTime) result = 3;
            if (run->outcome != bot::Outcome::cutShort) continue;
            // Without --frames only a closed window cuts a run short: the player wants to stop.
            if (cl->frames < 0) return bot::exitStatus(run->outcome);
            // A level lost weighs more than one cut short.
            if (result == 0) result = bot::exitStatus(run->outcome);
        }
    }
    return result;
}
