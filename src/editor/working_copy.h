#pragma once
// The level file being edited and its working copy beside it, which holds every change as it is
// made so that a crash loses nothing.

#include <filesystem>
#include <optional>
#include <string>

#include "editor/edit_level.h"

namespace editor {

/// "NAME.level.editing" beside "NAME.level".
std::filesystem::path workingCopyPath(const std::filesystem::path& levelFile);

/// What opening a level for editing found.
struct OpenedLevel {
    std::optional<EditLevel> level;
    /// Whether it came from the working copy (unsaved changes of an earlier session).
    bool fromWorkingCopy = false;
    /// The level as the file itself holds it, when the file can be edited: what is saved.
    std::optional<EditLevel> inFile;
    /// The one console line saying why it cannot be edited, when it cannot.
    std::string error;
};

/// Reads the working copy when there is a sound one, else the level file. A file that is no regular
/// file, cannot be read, or whose syntax or size is broken cannot be edited; one that breaks only
/// the level rules can (the editor shows what is wrong).
OpenedLevel openForEditing(const std::filesystem::path& levelFile);

/// Writes `text` to `path` whole or not at all (a file beside it, then renamed over it). Returns an
/// empty text, or why it failed in a few words.
std::string writeWhole(const std::filesystem::path& path, const std::string& text);

}  // namespace editor
