#pragma once
// Start-up: runs once when the game launches, from the constants to the first scene.

#include <functional>
#include <memory>
#include <string>

namespace levels {
class CatalogueReading;
}

namespace app {

struct App;
struct DevFlags;
class ProgressReading;
struct ProgressReadingPlan;

/// The name of the frame-rate read-out on the screen layer, shown with FLAG_MEASURE_PERFORMANCE.
inline constexpr const char* PERFORMANCE_READOUT_NAME = "performanceReadout";

struct StartupOptions {
    /// Folder holding the level files pack_{P}_level_{L}.
    std::string levelsDir;
    /// Defines every scene with the scene manager; start-up ends by changing to "menu".
    std::function<void(App&)> defineScenes;
    /// The reading of the store when it was started before start-up (`startReadingProgress`); used
    /// when it reads the store start-up would open (the same folder and switches), else given up.
    std::shared_ptr<ProgressReading> progressReading = nullptr;
};

/// Runs the start-up steps in their fixed order and shows the main menu.
void startUp(App& app, const StartupOptions& options);

/// The per-pack tables with their initial values.
void createRecords(App& app);

/// What start-up reads from the store in the documents folder `documentsDir` (as the platform names
/// it, without a trailing separator) under `flags`.
ProgressReadingPlan progressReadingPlan(const std::string& documentsDir, const DevFlags& flags);

/// Starts opening the store in `documentsDir` and reading the saved progress on a thread of its own;
/// nothing on disk changes before start-up begins, which takes it where it opens the store.
std::shared_ptr<ProgressReading> startReadingProgress(const std::string& documentsDir, const DevFlags& flags);

/// Loads the seven effects (the barrel shares the player's explosion) and the music.
void loadSounds(App& app);

}  // namespace app
