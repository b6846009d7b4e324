#include "screens/scenes.h"

#include <cstdio>

#include "app/app.h"
#include "screens/button_focus.h"
#include "screens/level_pack_select.h"
#include "screens/level_select.h"
#include "screens/menu.h"
#include "screens/preloader.h"
#include "screens/scene_load.h"

namespace screens {

void defineScenes(app::App& app) {
    engine::SceneManager& scenes = app.engine.scenes();
    // A run starts on the menu: its images begin decoding while the store opens and the font
    // renderer loads, the backdrop, the longest to decode, first.
    for (const char* image : MENU_FIRST_IMAGES) app.engine.decodeAhead(image);
    scenes.define(SCENE_MENU, [&app] { return newMenu(app); });
    scenes.define(SCENE_LEVEL_PACK_SELECT, [&app] { return newLevelPackSelect(app); });
    scenes.define(SCENE_LEVEL_SELECT, [&app] { return newLevelSelect(app); });
    scenes.define(SCENE_LOAD, [&app] { return newSceneLoad(app.engine); });
    preloader::ignoreKeysWhileLoading(app.engine);
    installButtonFocus(app);
    installQuitConfirmation(app);
    if (!scenes.has(SCENE_LEVEL)) {
        scenes.define(SCENE_LEVEL, [&app] {
            std::fprintf(stderr, "ERROR: The level scene is not part of this build; back to the menu\n");
            app.engine.scenes().gotoScene(SCENE_MENU, engine::SceneEffect::SlideFromLeft);
            return app.engine.newGroup();
        });
    }
}

}  // namespace screens
