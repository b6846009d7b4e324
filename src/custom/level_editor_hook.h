#pragma once
// The one way from the Custom list into the level editor (New Level and Edit).

#include <filesystem>

namespace app {
struct App;
}

namespace custom {

/// Opens the level editor on `levelFile`. This build has no editor: `editor::openEditor(app,
/// levelFile)` goes here once it is linked in. Until then one console line says so and the list stays.
void openLevelEditor(app::App& app, const std::filesystem::path& levelFile);

}  // namespace custom
