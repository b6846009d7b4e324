#pragma once
// The editor's "Prove" button: where it hands the level to the proof machinery.

#include <filesystem>
#include <string>

namespace app {
struct App;
}

namespace editor {

/// Called when the maker presses "Prove", with the file that holds the level as it stands (the
/// working copy, written on every change). The proof machinery (the automatic player on a worker
/// thread) is connected here; until it is, the level is not proven and the text says so. Returns
/// the line the editor shows the maker.
std::string proveLevel(app::App& app, const std::filesystem::path& currentLevelFile);

}  // namespace editor
