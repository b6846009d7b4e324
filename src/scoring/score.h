#pragma once
// The level score: a finished level's accuracy, speed and health parts (up to 5000 each), its best
// score, the global score, and the texts the completion popup and the main menu show.

#include <string>
#include <vector>

#include "app/config.h"

namespace app {
struct App;
}

namespace scoring {

using app::LEVEL_UNLOCK_BONUS_SCORE;
using app::MAX_LEVEL_SCORE;

/// The most each of the three parts (accuracy, speed, health) can give.
inline constexpr double MAX_PART_SCORE = 5000;

/// How fast a level was finished: its stopwatch's time and the level's target time, seconds.
struct LevelTime {
    double seconds = 0;
    double targetTime = 0;
};

/// What a finished level brings to its score: its counters and what this run holds of its best and
/// its pack's unlocked levels.
struct LevelFinish {
    int bulletsShot = 0;
    int numHitsRequired = 0;
    int lives = 0;                  ///< 0 … maxLives
    int maxLives = app::NUM_LIVES;  ///< NUM_LIVES, or twice it for two tanks' lives together
    LevelTime time;
    int level = 1;              ///< the level's number in its pack
    int numLevels = 1;          ///< levels in its pack
    int numLevelsUnlocked = 1;  ///< open levels of its pack before this finish
    double best = 0;            ///< the level's best score before this finish
};

/// A finished level's result: its score parts (unrounded, 0 … 5000 each), their total, whether the
/// total is a new best and whether the finish earns the unlock bonus.
struct LevelResult {
    double accuracy = 0;
    double speed = 0;
    double health = 0;
    double total = 0;
    bool newBest = false;
    bool bonus = false;
    /// The bonus added to the global score: LEVEL_UNLOCK_BONUS_SCORE or 0.
    double bonusScore() const { return bonus ? LEVEL_UNLOCK_BONUS_SCORE : 0; }
};

/// The result of `finish`, computed from its numbers alone. A new best beats the held best by more
/// than the store's rounding; the bonus comes when the level is not its pack's last and is the
/// highest open one, so this finish opens the next level.
LevelResult scoreLevel(const LevelFinish& finish);

/// The finish of the level just played (game.curlevelpack / game.curlevel) in `time`, from the
/// shared records.
LevelFinish levelFinish(const app::App& app, LevelTime time);
/// The level last scored, as levelScore holds it.
LevelResult lastLevelResult(const app::App& app);

/// Keeps `result` in levelScore, as lastLevelResult and the popup read it.
void keepLevelResult(app::App& app, const LevelResult& result);
/// Scores the level just finished (game.curlevelpack / game.curlevel) in `time` into levelScore. Call
/// once per completed level, after its stopwatch has stopped and before the next level is unlocked:
/// the unlock bonus is decided against game.numLevelsUnlocked as it was before this finish. A total
/// above the level's best becomes the new best and raises the global score; both are saved and the
/// global score is submitted to the leaderboard. The best, the global score and the opened level are
/// raised against the store (what another game on the same folder stored meanwhile counts), and the
/// records take what the store then holds; the bonus comes only while the stored unlocked count is
/// below the level this finish opens. Scores keep their fractions.
void calcAndStoreScore(app::App& app, LevelTime time);

/// The same for the custom level being played (app.game.customLevel): its parts and total into
/// app.levelScore, and a total above its best stored under its own key. No bonus, no global score,
/// no leaderboard.
void calcAndStoreCustomScore(app::App& app, LevelTime time);

/// The parts of the level last scored, unrounded (0 … 5000 each; total 0 … 15000; bonus 0 or 10000).
double getAccuracy(const app::App& app);
double getSpeed(const app::App& app);
double getHealth(const app::App& app);
double getScore(const app::App& app);
double getBonus(const app::App& app);
/// game.globalScore, unrounded.
double getGlobalScore(const app::App& app);

/// The total, rounded half away from zero, without separators ("15000").
std::string getScoreString(const app::App& app);
std::string scoreString(const LevelResult& result);
/// "Speed", "Accuracy", "Health".
std::vector<std::string> getBreakdownStrings();
/// The three parts in the order of getBreakdownStrings, rounded, each with a leading "+" ("+3333").
std::vector<std::string> getBreakdownValues(const app::App& app);
std::vector<std::string> breakdownValues(const LevelResult& result);
/// The bonus line's text, with its trailing space.
std::string getBonusString();
/// The bonus as decimal text: "10000" or "0".
std::string getBonusValue(const app::App& app);
std::string bonusValue(const LevelResult& result);
/// "Score", the heading of the global score.
std::string getGlobalScoreString();
/// The global score, rounded half away from zero, without separators.
std::string getGlobalScoreValue(const app::App& app);
/// "New high score!" after a new best, otherwise "".
std::string getNewHighScoreString(const app::App& app);
std::string newHighScoreString(const LevelResult& result);

}  // namespace scoring
