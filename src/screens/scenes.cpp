#include "screens/scenes.h"

#include "app/app.h"

namespace screens {

void defineScenes(app::App& app) {
    engine::Engine& engine = app.engine;
    // The main menu; its screen is built by the menu module once it exists.
    engine.scenes().define("menu", [] { return std::make_shared<engine::Group>(); });
}

}  // namespace screens
