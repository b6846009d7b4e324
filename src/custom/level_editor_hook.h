#pragma once
// The one way from the Custom list into the level editor (New Level and Edit).

#include <filesystem>
#include <string>
#include <vector>

namespace app {
struct App;
}

namespace custom {

/// Opens the level editor on `levelFile`; its Back returns to the Custom list, which reads the
/// folder again (the edited level checked anew, its proof mark as it now stands). False, with the
/// editor's one console line, when the file cannot be edited: the scene does not change. The
/// editor's proofs start the game's runs with `childArgs` first, as the list's own do.
bool openLevelEditor(app::App& app, const std::filesystem::path& levelFile,
                     const std::vector<std::string>& childArgs);

}  // namespace custom
