/*
 * Passes the request on to editor::openEditor, naming the Custom list as the scene to return to.
 */
#include "custom/level_editor_hook.h"

#include "editor/editor_scene.h"
#include "screens/scenes.h"

namespace custom {

bool openLevelEditor(app::App& app, const std::filesystem::path& levelFile,
                     const std::vector<std::string>& childArgs) {
    return editor::openEditor(app, levelFile, screens::SCENE_CUSTOM_LEVELS, childArgs);
}

}  // namespace custom
