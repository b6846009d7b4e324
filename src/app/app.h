#pragma once
// The application context: the engine, the shared records, the progress store and the services.
// Every game module reaches shared state through it; there is no other global state.

#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/config.h"
#include "app/options.h"
#include "app/records.h"
#include "app/second_player.h"
#include "app/services.h"
#include "app/settings.h"
#include "engine/engine.h"
#include "engine/recycling_pool.h"
#include "engine/weak_handles.h"

namespace app {

class ProgressStore;

struct App {
    /// Creates the records with their initial values (start-up's createRecords fills the per-pack tables).
    App(engine::Engine& engine, DevFlags flags = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    engine::Engine& engine;
    DevFlags flags;
    /// The platform's name as read at start-up, and whether banner ads are used ("Android" only).
    std::string platformName;
    bool SHOW_ADS = false;
    ServiceSettings settings;

    GameRecord game;
    LevelRecord level;
    LevelScoreRecord levelScore;
    Scores scores;
    AudioRecord audio;
    /// The players at this machine and their bindings; player 1 first, always there.
    std::vector<Player> players = defaultPlayers();
    /// Player 2's table as stored: what player 2 plays with once seated (by a key or its own pad).
    Bindings secondPlayerBindings = secondPlayerDefaults();
    /// Volumes, full screen and the aim line, as the Options screen sets them.
    OptionsRecord options;

    std::shared_ptr<ProgressStore> store;  // null until opened at start-up
    Services services;
    /// While the title screen's demonstration plays: nothing is saved, no analytics event is logged
    /// and no score is submitted.
    bool playingDemo = false;
    /// The banner's stand-in in the simulator, when ads are shown; null otherwise.
    engine::DisplayPtr adRect;
    /// The memory shells, sight probes and impact flashes are made in and go back to, so that a
    /// steady fight allocates nothing.
    engine::RecyclingPool flyingObjects;
    /// The weak handles by which the level's per-frame rules and tween completions find their
    /// objects without a heap block each.
    engine::WeakHandles handles;
};

}  // namespace app
