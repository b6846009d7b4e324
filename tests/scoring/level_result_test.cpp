// A finished level's result worked out from its numbers alone, with no game and no store: the three
// parts, the new best and the unlock bonus, and the popup's texts of that value.

#include <gtest/gtest.h>

#include "scoring/score.h"

namespace {

using scoring::LevelFinish;
using scoring::LevelResult;
using scoring::LevelTime;

/// Pack of 10 levels, 3 of them open, level 2 finished with no best yet: a full score.
LevelFinish fullFinish() {
    // Each part scores 5000 here, 15000 in all. With 3 levels open, level 3 is already reachable,
    // so finishing level 2 earns no bonus.
    LevelFinish f;
    f.bulletsShot = 4;
    f.numHitsRequired = 4;
    f.lives = 3;
    f.time = {20, 30};
    f.level = 2;
    f.numLevels = 10;
    f.numLevelsUnlocked = 3;
    return f;
}

struct PartsCase {
    const char* what;
    int shots, hits, lives;
    double seconds, target;
    double accuracy, speed, health;
};

TEST(LevelResult, Parts) {
    // Accuracy is 5000 × hits / shots, held at 5000 when the shots are fewer or none, so 4 / 8
    // gives 2500. Speed is full up to the target time and reaches 0 at five times it: 90 s against
    // 30 is 60 s into a 120 s span, hence 2500. Health is 5000 × lives / 3.
    const PartsCase cases[] = {
        {"full", 4, 4, 3, 20, 30, 5000, 5000, 5000},
        {"no shell fired", 0, 6, 3, 30, 30, 5000, 5000, 5000},
        {"fewer shots than hits", 2, 6, 3, 30, 30, 5000, 5000, 5000},
        {"twice the shots", 8, 4, 2, 90, 30, 2500, 2500, 5000.0 * 2 / 3},
        {"five times the target", 4, 4, 1, 150, 30, 5000, 0, 5000.0 / 3},
        {"slower still", 4, 4, 0, 400, 30, 5000, 0, 0},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFinish f = fullFinish();
        f.bulletsShot = c.shots;
        f.numHitsRequired = c.hits;
        f.lives = c.lives;
        f.time = LevelTime{c.seconds, c.target};
        const LevelResult r = scoring::scoreLevel(f);
        EXPECT_DOUBLE_EQ(r.accuracy, c.accuracy);
        EXPECT_DOUBLE_EQ(r.speed, c.speed);
        EXPECT_DOUBLE_EQ(r.health, c.health);
        EXPECT_DOUBLE_EQ(r.total, c.accuracy + c.speed + c.health);
    }
}

TEST(LevelResult, NewBestOnlyAboveTheHeldBest) {
    LevelFinish f = fullFinish();
    f.lives = 2;  // total 13333.33…
    // Taken from the scorer itself so that the tie row compares the very same double; an equal
    // score is no new best.
    const double total = scoring::scoreLevel(f).total;
    for (const auto& [best, newBest] :
         {std::pair{0.0, true}, {13000.0, true}, {total, false}, {15000.0, false}}) {
        SCOPED_TRACE(best);
        f.best = best;
        EXPECT_EQ(scoring::scoreLevel(f).newBest, newBest);
    }
}

// The finished level must be the last one open and have a level after it: level 3 with 3 open
// earns the bonus, level 2 does not, and level 10 of 10 has nothing left to open.
TEST(LevelResult, BonusOnlyForTheFinishThatOpensTheNextLevel) {
    struct Case {
        int level, numLevels, unlocked;
        bool bonus;
    };
    for (const Case& c :
         {Case{3, 10, 3, true}, Case{2, 10, 3, false}, Case{10, 10, 10, false}, Case{9, 10, 9, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " of " << c.numLevels << ", " << c.unlocked << " open");
        LevelFinish f = fullFinish();
        f.level = c.level;
        f.numLevels = c.numLevels;
        f.numLevelsUnlocked = c.unlocked;
        const LevelResult r = scoring::scoreLevel(f);
        EXPECT_EQ(r.bonus, c.bonus);
        EXPECT_DOUBLE_EQ(r.bonusScore(), c.bonus ? scoring::LEVEL_UNLOCK_BONUS_SCORE : 0);
    }
}

// Speed 2500, accuracy 5000 and health 1666.67 make 9166.67. The breakdown puts speed before
// accuracy, the texts are rounded to whole numbers, and the bonus stays out of the score text.
TEST(LevelResult, PopupTextsOfTheValue) {
    LevelFinish f = fullFinish();
    f.lives = 1;
    f.time = {90, 30};
    f.numLevelsUnlocked = 2;
    const LevelResult r = scoring::scoreLevel(f);
    EXPECT_EQ(scoring::breakdownValues(r), (std::vector<std::string>{"+2500", "+5000", "+1667"}));
    EXPECT_EQ(scoring::scoreString(r), "9167");
    EXPECT_EQ(scoring::newHighScoreString(r), "New high score!");
    EXPECT_EQ(scoring::bonusValue(r), "10000");
    // A best above 9167 and an already open level 3 switch both extras off.
    f.best = 15000;
    f.numLevelsUnlocked = 3;
    const LevelResult again = scoring::scoreLevel(f);
    EXPECT_EQ(scoring::newHighScoreString(again), "");
    EXPECT_EQ(scoring::bonusValue(again), "0");
}

}  // namespace
