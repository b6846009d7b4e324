/*
 * Turns level files into choices that hold either a level or the reason for refusing it. Reading
 * applies the file's own rules, the design and patrol checks then run only on a level that got
 * through, and customLevelAt does both in turn. A choice that still holds its level can be handed
 * to playCustomLevel, which records it in the game state and changes the scene.
 */
#include "custom/custom_level_pick.h"

#include "app/app.h"
#include "level_check/level_proof.h"
#include "screens/preloader.h"
#include "screens/scenes.h"

namespace custom {

std::filesystem::path customLevelsDir(const std::filesystem::path& dataDir) {
    return dataDir / levels::CUSTOM_LEVELS_FOLDER;
}

CustomLevelChoice readCustomLevel(const levels::CustomLevelFile& file) {
    CustomLevelChoice choice{file, {}, {}, {}};
    levels::CustomLevelRead read = levels::readCustomLevelFile(file.path);
    choice.text = std::move(read.text);
    if (read.result.error) {
        choice.reason = levels::reasonLine(*read.result.error);
        return choice;
    }
    choice.desc = std::move(read.result.desc);
    // The proof is looked up for the bytes just read, so the resulting target time belongs to this
    // content.
    choice.desc->targetTime =
        effectiveTargetTime(choice.desc->targetTime, validProof(file.path, choice.text));
    return choice;
}

void checkDesignAndPatrols(CustomLevelChoice& choice, const level_check::FreshGame& game) {
    if (!choice.desc) return;
    // A problem found here also drops the level, so an empty desc marks a refusal; line breaks
    // become spaces because refusalLine prints the reason on one line.
    if (std::optional<std::string> problem = level_check::firstLevelProblem(*choice.desc, game)) {
        choice.reason = *problem;
        for (char& c : choice.reason)
            if (c == '\n' || c == '\r') c = ' ';
        choice.desc.reset();
    }
}

std::optional<CustomLevelChoice> customLevelAt(const std::filesystem::path& dir, int n,
                                               const level_check::FreshGame& game) {
    const std::vector<levels::CustomLevelFile> files = levels::listCustomLevels(dir);
    // With 3 files, n = 3 picks index 2, while 0 and 4 give nothing.
    if (n < 1 || static_cast<std::size_t>(n) > files.size()) return std::nullopt;
    CustomLevelChoice choice = readCustomLevel(files[static_cast<std::size_t>(n - 1)]);
    checkDesignAndPatrols(choice, game);
    return choice;
}

std::string refusalLine(const CustomLevelChoice& choice) {
    return "ERROR: Custom level " + levels::levelTitle(choice.file.fileName) +
           " cannot be played: " + choice.reason;
}

void playCustomLevel(app::App& app, const CustomLevelChoice& choice,
                     std::function<void(app::App&)> startNext) {
    if (!choice.desc) return;
    app.game.customLevel = app::CustomLevelPlay{choice.file.fileName, *choice.desc, std::move(startNext)};
    screens::preloader::changeScene(app.engine, screens::SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
}

}  // namespace custom
