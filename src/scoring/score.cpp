#include "scoring/score.h"

#include <algorithm>

#include "app/app.h"
#include "app/custom_scores.h"
#include "app/db_value.h"
#include "app/number_format.h"
#include "app/outside_services.h"
#include "app/progress.h"

namespace scoring {

namespace {

double accuracyPart(const LevelFinish& finish) {
    const int shots = finish.bulletsShot;
    if (shots == 0) return MAX_PART_SCORE;
    // More hits required than shells fired cannot happen in play, but must not beat the maximum.
    return std::min(MAX_PART_SCORE, static_cast<double>(finish.numHitsRequired) / shots * MAX_PART_SCORE);
}

double speedPart(LevelTime time) {
    const double t = time.seconds;
    const double target = time.targetTime;
    double factor = 0;
    if (t <= target) {
        factor = 1;
    } else if (target > 0 && t / target <= 5) {
        // Falls linearly from 1 at the target time to 0 at five times it.
        factor = 0.25 * (5 - t / target);
    }
    return std::min(MAX_PART_SCORE, factor * MAX_PART_SCORE);
}

double healthPart(const LevelFinish& finish) {
    return static_cast<double>(finish.lives) / finish.maxLives * MAX_PART_SCORE;
}

std::string roundedText(double value) {
    return app::numberToText(app::round(value));
}

std::string signedRoundedText(double value) {
    // Appending rather than `"+" + text`, which GCC 12 misreads as an overlapping copy (-Wrestrict).
    std::string text = "+";
    text.append(roundedText(value));
    return text;
}

}  // namespace

LevelResult scoreLevel(const LevelFinish& finish) {
    LevelResult result;
    result.accuracy = accuracyPart(finish);
    result.speed = speedPart(finish.time);
    result.health = healthPart(finish);
    result.total = result.accuracy + result.speed + result.health;
    result.newBest = app::beatsStoredNumber(result.total, finish.best);
    result.bonus = finish.level < finish.numLevels && finish.level == finish.numLevelsUnlocked;
    return result;
}

LevelFinish levelFinish(const app::App& app, LevelTime time) {
    const int pack = app.game.curlevelpack;
    const int level = app.game.curlevel;
    LevelFinish finish;
    finish.bulletsShot = app.levelScore.bulletsShot;
    finish.numHitsRequired = app.level.numHitsRequired;
    finish.lives = app.level.lives;
    finish.time = time;
    finish.level = level;
    finish.numLevels = app.game.numlevels[pack];
    finish.numLevelsUnlocked = app.game.numLevelsUnlocked[pack];
    finish.best = app.scores[pack][level];
    return finish;
}

LevelResult lastLevelResult(const app::App& app) {
    const auto& ls = app.levelScore;
    return {ls.accuracy, ls.speed, ls.health, ls.total, ls.newLevelHighScore, ls.newLevelUnlocked};
}

void calcAndStoreScore(app::App& app, LevelTime time) {
    auto& ls = app.levelScore;
    auto& game = app.game;
    const int pack = game.curlevelpack;
    const int level = game.curlevel;

    LevelResult result = scoreLevel(levelFinish(app, time));
    keepLevelResult(app, result);

    // The best and the global score are raised against the store, inside the completion's batch: a
    // game running beside this one on the same folder may have stored a higher best or opened the
    // next level since this run read them, and both keep what it stored. So the store has the last
    // word on the new best and the bonus.
    double& best = app.scores[pack][level];
    const app::DbRaised newBest =
        app::raiseDbField(app, app::bestScoreRaise(pack, level, result.total, best, game.globalScore));
    result.newBest = newBest.rose;
    best = newBest.value;
    game.globalScore = newBest.total;
    if (newBest.rose) app::util::updateOpenFeintScore(app, game.globalScore);

    // The level scene raises numLevelsUnlocked only after this returns, so "the highest unlocked
    // level" here means this finish is the one that opens the next level. The bonus is counted only
    // while the stored count is below that level: another game may have opened it already.
    if (result.bonus) {
        const app::DbRaised unlock = app::raiseDbField(
            app, app::unlockBonusRaise(pack, level + 1, game.numLevelsUnlocked[pack], game.globalScore));
        game.globalScore = unlock.total;
        result.bonus = unlock.rose;
        if (unlock.rose) app::util::updateOpenFeintScore(app, game.globalScore);
    }
    ls.newLevelHighScore = result.newBest;
    ls.newLevelUnlocked = result.bonus;
    ls.bonus = result.bonusScore();
}

void keepLevelResult(app::App& app, const LevelResult& result) {
    auto& ls = app.levelScore;
    ls.accuracy = result.accuracy;
    ls.speed = result.speed;
    ls.health = result.health;
    ls.total = result.total;
    ls.newLevelHighScore = result.newBest;
    ls.newLevelUnlocked = result.bonus;
    ls.bonus = result.bonusScore();
}

void calcAndStoreCustomScore(app::App& app, LevelTime time) {
    if (!app.game.customLevel) return;
    const std::string& fileName = app.game.customLevel->fileName;
    LevelFinish finish;
    finish.bulletsShot = app.levelScore.bulletsShot;
    finish.numHitsRequired = app.level.numHitsRequired;
    finish.lives = app.level.lives;
    finish.time = time;
    // A level of its own: no next level in a pack, so no unlock bonus.
    finish.best = app::readCustomLevelBest(app, fileName);
    LevelResult result = scoreLevel(finish);
    result.newBest = app::saveCustomLevelBest(app, fileName, result.total);
    result.bonus = false;
    keepLevelResult(app, result);
}

double getAccuracy(const app::App& app) {
    return app.levelScore.accuracy;
}
double getSpeed(const app::App& app) {
    return app.levelScore.speed;
}
double getHealth(const app::App& app) {
    return app.levelScore.health;
}
double getScore(const app::App& app) {
    return app.levelScore.total;
}
double getBonus(const app::App& app) {
    return app.levelScore.bonus;
}
double getGlobalScore(const app::App& app) {
    return app.game.globalScore;
}

std::string getScoreString(const app::App& app) {
    return scoreString(lastLevelResult(app));
}

std::string scoreString(const LevelResult& result) {
    return roundedText(result.total);
}

std::vector<std::string> getBreakdownStrings() {
    return {"Speed", "Accuracy", "Health"};
}

std::vector<std::string> getBreakdownValues(const app::App& app) {
    return breakdownValues(lastLevelResult(app));
}

std::vector<std::string> breakdownValues(const LevelResult& result) {
    return {signedRoundedText(result.speed), signedRoundedText(result.accuracy),
            signedRoundedText(result.health)};
}

std::string getBonusString() {
    return "+ Bonus for unlocking new level = ";
}

std::string getBonusValue(const app::App& app) {
    return app::numberToText(app.levelScore.bonus);
}

std::string bonusValue(const LevelResult& result) {
    return app::numberToText(result.bonusScore());
}

std::string getGlobalScoreString() {
    return "Score";
}

std::string getGlobalScoreValue(const app::App& app) {
    return roundedText(app.game.globalScore);
}

std::string getNewHighScoreString(const app::App& app) {
    return newHighScoreString(lastLevelResult(app));
}

std::string newHighScoreString(const LevelResult& result) {
    return result.newBest ? "New high score!" : "";
}

}  // namespace scoring
