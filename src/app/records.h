#pragma once
// The shared records that every module reads and writes: game (app-wide state), level (the running
// level's counters, which the score and the store read), levelScore (its score parts), scores (best
// score per level) and audio (loaded sounds). What else one level holds is its session's (play).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/one_based.h"
#include "app/test_play.h"
#include "engine/audio.h"
#include "engine/listener_list.h"
#include "engine/timers.h"
#include "levels/level_desc.h"

namespace app {

struct App;

/// What kind of app-wide listener a level registered, so its cleanup knows where to remove it.
enum class ListenerKind { EnterFrame, ScreenTouch, Key };

struct LevelListener {
    ListenerKind kind;
    engine::ListenerId id;
};

/// Produces a fresh descriptor of one level on every call; empty when the level cannot be played.
struct LevelModule {
    std::string name;  ///< "pack_{P}_level_{L}"
    std::function<std::optional<levels::LevelDesc>()> load;
};

/// One of the player's own levels while it is played (the Custom list starts it). Its file name keys
/// its best score; it is never the current pack or level, and counts for no global score, leaderboard
/// or unlock. Its arena has no floor art of its own, so its look is drawn as it is built.
struct CustomLevelPlay {
    /// Its file name in the player's levels folder, e.g. "my_arena.level".
    std::string fileName;
    /// The level as checked when it was started; every retry starts from a copy.
    levels::LevelDesc desc;
    /// Leaves for the next playable custom level in name order; empty when there is none, and then
    /// the completion popup offers no "Next Level".
    std::function<void(App&)> startNext;
};

struct GameRecord {
    OneBased<OneBased<LevelModule>> levels;
    int numlevelpacks = NUM_LEVEL_PACKS;
    OneBased<int> numlevels;
    OneBased<int> numLevelsUnlocked;
    int curlevelpack = 1;
    int curlevel = 1;
    int tmplevelpack = 1;
    /// The custom level being played, if one is; cleared when a shipped level is entered.
    std::optional<CustomLevelPlay> customLevel;
    std::vector<LevelListener> levelListeners;
    std::vector<engine::TimerId> levelTimers;
    bool ended = false;
    bool paused = false;
    bool delayingLevelFailed = false;
    /// Camera offset: the running level's world group's position, never above 0.
    float x = 0;
    float y = 0;
    double globalScore = 0;
    /// The yes/no switches, stored as "yes" and "no".
    bool userFirstGame = true;
    bool userHasntWon = true;
    bool showTutorial = false;
    bool sfxOn = true;
    bool musicOn = true;
    /// The level being test-played from the editor; none otherwise.
    std::optional<TestPlay> testPlay;
};

struct LevelRecord {
    int numEnemiesTotal = 0;
    int numEnemiesAlive = 0;
    int numHitsRequired = 0;
    bool allEnemiesKilled = false;
    int lives = 0;
};

struct LevelScoreRecord {
    double speed = 0;
    int bulletsShot = 0;
    double accuracy = 0;
    bool newLevelUnlocked = false;
    bool newLevelHighScore = false;
    double total = 0;
    double bonus = 0;
    double health = 0;
};

/// Best score of every level: scores[pack][level], 0 until one is stored.
using Scores = OneBased<OneBased<double>>;

struct AudioRecord {
    engine::SoundId buttonClickSfx = -1;
    engine::SoundId playerExplosionSfx = -1;
    engine::SoundId enemyExplosionSfx = -1;
    engine::SoundId nonFatalExplosionSfx = -1;
    engine::SoundId barrelExplosionSfx = -1;
    engine::SoundId playerFireSfx = -1;
    engine::SoundId enemyFireSfx = -1;
    engine::SoundId gameMusic = -1;
    std::optional<int> gameMusicChannel;
};

}  // namespace app
