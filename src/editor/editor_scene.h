#pragma once
// The level editor scene "editor": a level file's grid with a palette of tools, the checker's
// messages beside their cells, undo and redo, saving, and a test-play of the level at any moment.

#include <filesystem>
#include <string>
#include <vector>

namespace app {
struct App;
}

namespace editor {

inline constexpr const char* SCENE_EDITOR = "editor";

/// Opens the editor on the level file `levelFile`, which must exist (a new level's file is made by
/// the caller first). Unsaved work of an earlier session (the working copy "FILE.editing") is
/// picked up again. "Back" leaves for `backScene`. "Prove" runs the game's own executable with
/// `proofRunArgs` first (e.g. {"--assets", dir}). A file that cannot be edited gives its one console
/// line and returns false; the scene does not change.
bool openEditor(app::App& app, const std::filesystem::path& levelFile, const std::string& backScene = "menu",
                std::vector<std::string> proofRunArgs = {});

}  // namespace editor
