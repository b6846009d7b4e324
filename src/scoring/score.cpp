#include "scoring/score.h"

#include <algorithm>

#include "app/app.h"
#include "app/db_value.h"
#include "app/number_format.h"
#include "app/outside_services.h"
#include "app/progress.h"

namespace scoring {

namespace {

double accuracyPart(const app::App& app) {
    const int shots = app.levelScore.bulletsShot;
    if (shots == 0) return MAX_PART_SCORE;
    // More hits required than shells fired cannot happen in play, but must not beat the maximum.
    return std::min(MAX_PART_SCORE, static_cast<double>(app.level.numHitsRequired) / shots * MAX_PART_SCORE);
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

double healthPart(const app::App& app) {
    return static_cast<double>(app.level.lives) / app::NUM_LIVES * MAX_PART_SCORE;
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

void calcAndStoreScore(app::App& app, LevelTime time) {
    auto& ls = app.levelScore;
    auto& game = app.game;
    const int pack = game.curlevelpack;
    const int level = game.curlevel;

    ls.accuracy = accuracyPart(app);
    ls.speed = speedPart(time);
    ls.health = healthPart(app);
    ls.total = ls.accuracy + ls.speed + ls.health;

    // The best and the global score are raised against the store, inside the completion's batch: a
    // game running beside this one on the same folder may have stored a higher best or opened the
    // next level since this run read them, and both keep what it stored.
    double& best = app.scores[pack][level];
    const app::DbRaised newBest =
        app::raiseDbField(app, app::bestScoreRaise(pack, level, ls.total, best, game.globalScore));
    ls.newLevelHighScore = newBest.rose;
    best = newBest.value;
    game.globalScore = newBest.total;
    if (newBest.rose) app::util::updateOpenFeintScore(app, game.globalScore);

    // The level scene raises numLevelsUnlocked only after this returns, so "the highest unlocked
    // level" here means this finish is the one that opens the next level. The bonus is counted only
    // while the stored count is below that level: another game may have opened it already.
    ls.newLevelUnlocked = false;
    ls.bonus = 0;
    if (level < game.numlevels[pack] && level == game.numLevelsUnlocked[pack]) {
        const app::DbRaised unlock = app::raiseDbField(
            app, app::unlockBonusRaise(pack, level + 1, game.numLevelsUnlocked[pack], game.globalScore));
        game.globalScore = unlock.total;
        if (unlock.rose) {
            ls.newLevelUnlocked = true;
            ls.bonus = LEVEL_UNLOCK_BONUS_SCORE;
            app::util::updateOpenFeintScore(app, game.globalScore);
        }
    }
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
    return roundedText(app.levelScore.total);
}

std::vector<std::string> getBreakdownStrings() {
    return {"Speed", "Accuracy", "Health"};
}

std::vector<std::string> getBreakdownValues(const app::App& app) {
    const auto& ls = app.levelScore;
    return {signedRoundedText(ls.speed), signedRoundedText(ls.accuracy), signedRoundedText(ls.health)};
}

std::string getBonusString() {
    return "+ Bonus for unlocking new level = ";
}

std::string getBonusValue(const app::App& app) {
    return app::numberToText(app.levelScore.bonus);
}

std::string getGlobalScoreString() {
    return "Score";
}

std::string getGlobalScoreValue(const app::App& app) {
    return roundedText(app.game.globalScore);
}

std::string getNewHighScoreString(const app::App& app) {
    return app.levelScore.newLevelHighScore ? "New high score!" : "";
}

}  // namespace scoring
