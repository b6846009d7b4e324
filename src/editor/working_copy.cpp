/*
 * Opens a level together with its working copy and writes files by replacing them in one step.
 * Both files go through the same reading, which refuses a broken size but lets broken level rules
 * pass, so that they can be mended in the editor.
 */
#include "editor/working_copy.h"

#include <cstdio>
#include <fstream>

#include "app/console_text.h"
#include "app/data_files.h"
#include "levels/level_file.h"
#include "levels/level_rules.h"

namespace editor {

namespace {

namespace fs = std::filesystem;

/// The level in `path` when it can be edited; otherwise `error` says why.
std::optional<EditLevel> readEditable(const fs::path& path, std::string& error) {
    std::string text;
    std::string why;
    if (!app::readRegularFile(path.string(), text, why)) {
        error = "ERROR: Cannot edit the level file " + app::printable(path.string()) + ": " + why;
        return std::nullopt;
    }
    levels::ParsedLevelFile file = levels::parseLevelFile(text);
    // This has to pass before `readGrids` runs. `checkLevelRules` is left out on purpose: its
    // errors do not stop the editing.
    if (const std::optional<levels::LevelFileError> e = levels::checkGridSize(file)) {
        error = "ERROR: Cannot edit the level file " + app::printable(path.string()) + ", line " +
                std::to_string(e->line) + ": " + e->rule;
        return std::nullopt;
    }
    levels::readGrids(file.desc);
    return fromDesc(file.desc);
}

}  // namespace

fs::path workingCopyPath(const fs::path& levelFile) {
    fs::path copy = levelFile;
    copy += ".editing";
    return copy;
}

OpenedLevel openForEditing(const fs::path& levelFile) {
    OpenedLevel opened;
    opened.inFile = readEditable(levelFile, opened.error);
    // A working copy is only taken up for a file that is still there to be saved to.
    if (!opened.inFile) return opened;
    std::error_code ec;
    const fs::path copy = workingCopyPath(levelFile);
    std::string ignored;
    // The assignment inside the condition also tests the result: a copy that cannot be read leaves
    // `level` empty, its error is dropped, and the file's own level is used below.
    if (fs::exists(copy, ec) && (opened.level = readEditable(copy, ignored))) {
        // A copy equal to the file holds no unsaved changes, so it does not count as one.
        opened.fromWorkingCopy = !(*opened.level == *opened.inFile);
        return opened;
    }
    opened.level = opened.inFile;
    return opened;
}

std::string writeWhole(const fs::path& path, const std::string& text) {
    const std::string why = app::notARegularFile(path.string());
    if (!why.empty()) return "it is " + why;
    fs::path part = path;
    part += ".part";
    if (const std::string partWhy = app::notARegularFile(part.string()); !partWhy.empty()) {
        return app::printable(part.string()) + " is " + partWhy;
    }
    {
        // The inner block closes the stream before the rename. The flush comes before the test so
        // that a write error, such as a full disk, shows while the old file is still untouched.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return "cannot write " + app::printable(part.string());
    }
    std::error_code ec;
    // The part file lies in the same folder, so the rename stays within one file system and swaps
    // the whole file in.
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot replace it";
    }
    return "";
}

}  // namespace editor
