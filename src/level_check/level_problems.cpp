/*
 * Turns the level checks into lists of plain sentences, where an empty list means nothing was
 * found. firstLevelProblem plans the level, has the design judged, and starts the patrol run only
 * if designProblems returns nothing. The patrol run builds a whole headless game around a scratch
 * folder and tears it down again. In both lists, text from the level builder comes first and is
 * itself a problem.
 */
#include "level_check/level_problems.h"

#include <unistd.h>

#include <sstream>
#include <system_error>

#include "app/app.h"
#include "app/startup.h"
#include "engine/engine.h"
#include "play/level_scene.h"
#include "screens/scenes.h"

namespace level_check {

namespace {

/// A data folder of its own, so a check never touches a player's saved progress.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dunebolt_patrols_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, hence the writable local string. On
        // failure path_ stays empty, which the user of the class must test.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would both delete the same folder.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string withoutLastNewline(std::string text) {
    // Strips a single newline only; earlier ones stay in the message.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

std::vector<std::string> designProblems(const levels::LevelDesc& desc, const world::LevelPlan& plan,
                                        const std::string& builderSaid,
                                        const level_checker::DesignReport& design) {
    std::vector<std::string> problems;
    if (!builderSaid.empty()) problems.push_back("builder said: " + withoutLastNewline(builderSaid));
    const int pieces = static_cast<int>(plan.wallPieces.size());
    if (pieces < MIN_WALL_PIECES || pieces > MAX_WALL_PIECES) {
        // The limits are written out in the message, so a change to the two constants needs the
        // same change here.
        problems.push_back(std::to_string(pieces) + " wall pieces, outside 6 to 96");
    }
    for (const auto& [id, type] : desc.enemyType) {
        // Checked here because enemyBody and weight quietly treat an unknown type as a light tank.
        if (type < 1 || type > 4) {
            problems.push_back("enemy " + std::to_string(id) + " has type " + std::to_string(type) +
                               ", not 1 to 4");
        }
    }
    problems.insert(problems.end(), design.failures.begin(), design.failures.end());
    return problems;
}

std::vector<std::string> patrolProblems(const std::vector<patrol_check::PatrollerRun>& runs,
                                        const std::string& builderSaid) {
    std::vector<std::string> problems;
    if (!builderSaid.empty()) problems.push_back("builder said: " + withoutLastNewline(builderSaid));
    for (const auto& r : runs) {
        if (r.keepsPatrolling()) continue;
        std::ostringstream line;
        line << "enemy " << r.tankNum << " (type " << r.tankType << ") ";
        // A tank that has stopped also gets its place and its nearest obstacle; one still moving
        // gets only the visit counts.
        if (!r.moving) {
            line << "stands at (" << static_cast<int>(r.at.x) << ", " << static_cast<int>(r.at.y) << "), "
                 << static_cast<int>(r.nearestDistance) << " px from the " << r.nearest << ";";
        }
        line << " waypoint visits";
        for (int v : r.visits) line << " " << v;
        problems.push_back(line.str());
    }
    return problems;
}

std::optional<std::vector<patrol_check::PatrollerRun>> runPatrolsInFreshGame(const levels::LevelDesc& desc,
                                                                             int pack, int level,
                                                                             const FreshGame& fresh,
                                                                             std::ostream& builderConsole,
                                                                             std::string& why) {
    // Declared first so that it is destroyed last: the folder outlives the engine and the game
    // that are given it.
    ScratchDir docs;
    if (docs.path().empty()) {
        why = "no scratch folder for the run's documents";
        return std::nullopt;
    }
    engine::EngineConfig config;
    config.headless = true;
    config.windowWidth = 480;
    config.windowHeight = 320;
    config.assetDirs = fresh.assetDirs;
    config.platform.documentsDir = docs.path();
    config.platform.openLinks = false;
    engine::Engine engine(config);
    app::DevFlags flags;
    flags.FLAG_ENEMIES_DONT_SHOOT = true;
    flags.FLAG_MUTE_AUDIO = true;
    app::App game(engine, flags);
    app::startUp(game, {fresh.levelsDir, [](app::App& a) {
                            screens::defineScenes(a);
                            play::defineLevelScene(a);
                        }});
    auto runs =
        patrol_check::runPatrols(game, desc, pack, level, patrol_check::PATROL_RUN_FRAMES, builderConsole);
    // The results are already held in runs. The game object is still alive at this point and is
    // destroyed before the engine, in reverse order of declaration.
    engine.shutdown();
    return runs;
}

std::optional<std::string> firstLevelProblem(const levels::LevelDesc& desc, const FreshGame& fresh) {
    std::ostringstream planConsole;
    const world::LevelPlan plan = world::planLevel(desc, 1, 1, planConsole);
    const level_checker::DesignReport design = level_checker::checkDesign(desc, plan);
    std::vector<std::string> problems = designProblems(desc, plan, planConsole.str(), design);
    if (!problems.empty()) return problems.front();
    // A second stream keeps the words from planning out of the patrol problems.
    std::ostringstream runConsole;
    std::string why;
    const auto runs = runPatrolsInFreshGame(desc, 1, 1, fresh, runConsole, why);
    // A missing result differs from an empty one: nullopt means the run never began, and why holds
    // the reason.
    if (!runs) return "the patrol check could not run: " + why;
    problems = patrolProblems(*runs, runConsole.str());
    if (!problems.empty()) return "patrol check: " + problems.front();
    return std::nullopt;
}

}  // namespace level_check
