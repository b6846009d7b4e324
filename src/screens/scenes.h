#pragma once
// Registers every scene of the game with the scene manager.

namespace app {
struct App;
}

namespace screens {

void defineScenes(app::App& app);

}  // namespace screens
