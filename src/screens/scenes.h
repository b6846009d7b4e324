#pragma once
// Registers every scene of the game with the scene manager, and the names by which changes ask for
// them.

namespace app {
struct App;
}

namespace screens {

inline constexpr const char* SCENE_MENU = "menu";
inline constexpr const char* SCENE_LEVEL_PACK_SELECT = "levelPackSelect";
inline constexpr const char* SCENE_LEVEL_SELECT = "levelSelect";
inline constexpr const char* SCENE_LOAD = "sceneLoad";
inline constexpr const char* SCENE_LEVEL = "levelLoad";
/// The player's own levels, the pack chooser's next page; defined by the custom levels' layer.
inline constexpr const char* SCENE_CUSTOM_LEVELS = "customLevels";

/// Defines "menu", "levelPackSelect", "levelSelect" and "sceneLoad". "levelLoad" belongs to the level
/// scene, which registers it itself; only while nothing has, a fallback stands in that says so on
/// the console and returns to the menu, so the game never strands the player on the loading screen.
void defineScenes(app::App& app);

}  // namespace screens
