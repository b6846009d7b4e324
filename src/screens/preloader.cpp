/*
 * Reaches a scene by way of the loading screen and blocks keys meanwhile.
 */
#include "screens/preloader.h"

#include "engine/engine.h"
#include "screens/scenes.h"

namespace screens::preloader {

void ignoreKeysWhileLoading(engine::Engine& engine) {
    engine.input().addKeyListener([&engine](const engine::KeyEvent&) {
        const engine::SceneManager& scenes = engine.scenes();
        // The second test still holds while the loading screen is being left for another scene.
        return scenes.incomingScene() == SCENE_LOAD ||
               (scenes.isChanging() && scenes.currentScene() == SCENE_LOAD);
    });
}

void changeScene(engine::Engine& engine, const std::string& target, engine::SceneEffect effect) {
    engine.scenes().gotoScene(SCENE_LOAD, effect);
    // Copies `target`, since the caller's string may be gone when the timer fires.
    engine.performWithDelay(LOADING_SCREEN_MS,
                            [&engine, target, effect] { engine.scenes().gotoScene(target, effect); });
}

}  // namespace screens::preloader
