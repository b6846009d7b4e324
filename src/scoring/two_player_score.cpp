#include "scoring/two_player_score.h"

#include "app/app.h"
#include "app/progress.h"

namespace scoring {

std::string twoPlayerScoreDbKey(int pack, int level) {
    return "two_player_score_" + std::to_string(pack) + "_" + std::to_string(level);
}

double twoPlayerBest(app::App& app, int pack, int level) {
    const app::DbValue stored = app::readDbField(app, twoPlayerScoreDbKey(pack, level), app::DbValue(0));
    return stored.isNumber() ? stored.asNumber() : 0;
}

LevelFinish twoPlayerFinish(const app::App& app, LevelTime time, int partnerLives, double heldBest) {
    LevelFinish finish = levelFinish(app, time);
    finish.lives = app.level.lives + partnerLives;
    finish.maxLives = 2 * app::NUM_LIVES;
    finish.best = heldBest;
    // No unlock: the bonus is for opening a level, which only a single-player win does.
    finish.numLevelsUnlocked = 0;
    return finish;
}

void calcAndStoreTwoPlayerScore(app::App& app, LevelTime time, int partnerLives) {
    const int pack = app.game.curlevelpack;
    const int level = app.game.curlevel;
    const double held = twoPlayerBest(app, pack, level);
    LevelResult result = scoreLevel(twoPlayerFinish(app, time, partnerLives, held));
    // Raised against the store with no total beside it: the global score never counts it.
    const app::DbRaised best =
        app::raiseDbField(app, {twoPlayerScoreDbKey(pack, level), result.total, held, "", 0, 0, 0, true});
    result.newBest = best.rose;
    keepLevelResult(app, result);
}

}  // namespace scoring
