#pragma once
// The Custom list "customLevels", the pack chooser's next page: the player's own levels in name order,
// each with its check's answer (a broken one greyed with its first reason, not startable), its proof
// mark ("proven" / "not proven") and its buttons (Play, Edit, Prove or Stop while a proof runs,
// Watch once proven), with New Level and Copy Level in the bottom bar. Back and the hardware back key
// lead to the pack chooser.
//
// Outside its group it puts the letterbox bars, a key listener and two per-frame listeners (the back
// key's and the one that follows the checks and proofs), all removed when it is left.

#include <memory>

#include "custom/custom_library.h"
#include "engine/display_object.h"

namespace app {
struct App;
}

namespace custom {

/// Rows of levels on one page, and where they lie, content pixels.
inline constexpr int CUSTOM_ROWS_PER_PAGE = 5;
inline constexpr float CUSTOM_ROW_TOP = 46;
inline constexpr float CUSTOM_ROW_HEIGHT = 46;
/// Names of the list's parts, by which tests and scripts find them.
inline constexpr const char* CUSTOM_ROW_NAME = "customLevelRow";
inline constexpr const char* CUSTOM_NEW_LEVEL_NAME = "customNewLevel";
inline constexpr const char* CUSTOM_COPY_LEVEL_NAME = "customCopyLevel";

/// Builds the list on its first page, reading the folder again.
engine::GroupPtr newCustomLevels(app::App& app, const std::shared_ptr<CustomLibrary>& library);

/// Registers "customLevels" with the scene manager, over a library that lives as long as the scene
/// manager (made here; its folder, levels/ in the data folder, is made now when missing). `app` must
/// outlive the scene manager's use of the scene.
void defineCustomScenes(app::App& app, CustomLibraryOptions options);

}  // namespace custom
