/*
 * Starts a proof run for the level being edited and words its outcome. A proof counts only for the
 * exact text it was run on, which is why the end line needs the level's present text as well.
 */
#include "editor/prove_level.h"

#include <cstdio>

#include "editor/patrol_check_run.h"
#include "levels/custom_levels.h"

namespace editor {

namespace {

std::string seconds(double s) {
    // One decimal is kept, rounded: 12.34 becomes "12.3".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

std::unique_ptr<custom::LevelProof> startProof(const std::filesystem::path& levelFile,
                                               const std::string& levelText,
                                               const std::vector<std::string>& childArgs, std::string& why) {
    const std::filesystem::path program = gameExecutable();
    if (program.empty()) {
        why = "Not proven: only the game itself can run a proof";
        return nullptr;
    }
    return std::make_unique<custom::LevelProof>(levelFile, levelText, childArgs, program.string());
}

std::string proofEndLine(const custom::LevelProof& proof, const std::string& levelText) {
    const std::optional<custom::ProofMark> mark = proof.result();
    if (!mark) return "Not proven: " + proof.failure();
    // The win was real but belongs to other content: a hash that differs from the present text's
    // means the level was edited meanwhile, so the time is shown without calling it proven.
    if (mark->contentHash != levels::contentHash(levelText))
        return "Won in " + seconds(mark->seconds) + " s before the last edit: not proven";
    return "Proven: won in " + seconds(mark->seconds) + " s";
}

std::string proofMarkText(const std::optional<custom::ProofMark>& mark) {
    return mark ? "proven, " + seconds(mark->seconds) + " s" : "not proven";
}

}  // namespace editor
