// A two-player win's score: the one formula over both tanks, health out of twice NUM_LIVES, and
// never the unlock bonus.

#include "scoring/two_player_score.h"

#include <gtest/gtest.h>

namespace {

TEST(TwoPlayerScore, HealthCountsBothTanksOutOfTwiceTheLivesAndNoFinishUnlocks) {
    struct Case {
        int lives1, lives2;
        double health;
    };
    for (const Case& c : {Case{3, 3, 5000}, Case{3, 0, 2500}, Case{2, 1, 2500}, Case{0, 1, 5000.0 / 6}}) {
        scoring::LevelFinish f;
        f.bulletsShot = 8;
        f.numHitsRequired = 2;
        f.lives = c.lives1 + c.lives2;
        f.maxLives = 2 * app::NUM_LIVES;
        f.time = {5, 10};
        const scoring::LevelResult r = scoring::scoreLevel(f);
        EXPECT_DOUBLE_EQ(r.health, c.health) << c.lives1 << "+" << c.lives2;
        EXPECT_DOUBLE_EQ(r.accuracy, 1250) << "hits needed against the shells both fired";
        EXPECT_DOUBLE_EQ(r.speed, 5000);
    }
    EXPECT_EQ(scoring::twoPlayerScoreDbKey(2, 7), "two_player_score_2_7");
}

}  // namespace
