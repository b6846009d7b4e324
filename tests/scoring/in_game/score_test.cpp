// Level scoring against the real progress store: the three parts, the new best with its saves and
// leaderboard submissions, and the unlock bonus decided before the level scene raises the count.

#include "scoring/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "app/app.h"
#include "app/number_format.h"
#include "app/time_keeper.h"
#include "support/game_fixture.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRig;
using testing_support::StoredRow;

/// Prepares pack/level as just finished after `frames` frames (30 a second) of play, timed by a real
/// stopwatch; returns how fast it was finished.
scoring::LevelTime finishLevel(GameRig& rig, int pack, int level, int targetSeconds, int frames, int shots,
                               int hitsRequired, int lives) {
    auto& a = rig.app();
    a.game.curlevelpack = pack;
    a.game.curlevel = level;
    a.levelScore = {};
    a.levelScore.bulletsShot = shots;
    a.level.numHitsRequired = hitsRequired;
    a.level.lives = lives;
    app::TimeKeeper stopwatch(rig.engine());
    stopwatch.start();
    rig.frames(frames);
    stopwatch.stop();
    return {stopwatch.getTimeSeconds(), static_cast<double>(targetSeconds)};
}

/// A started game with a finished level in front of it: its time and counts set.
class ScoreTest : public ::testing::Test {
  protected:
    void SetUp() override { rig.start(); }

    app::App& app() { return rig.app(); }

    void finishLevel(int pack, int level, int targetSeconds, int frames, int shots, int hitsRequired,
                     int lives) {
        time = ::finishLevel(rig, pack, level, targetSeconds, frames, shots, hitsRequired, lives);
    }

    std::vector<StoredRow> rows() { return testing_support::storedRows(rig.docs() + "/data.db"); }

    /// The stored value text under `field`, or "<absent>".
    std::string stored(const std::string& field) {
        for (const auto& r : rows())
            if (r.field == field) return r.value;
        return "<absent>";
    }

    /// The scores submitted to the leaderboard so far, in order.
    std::vector<long long> submissions() {
        std::vector<long long> scores;
        std::istringstream in(testing_support::readFile(app().services.leaderboard.logPath()));
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            if (tab != std::string::npos) scores.push_back(std::atoll(line.c_str() + tab + 1));
        }
        return scores;
    }

    GameRig rig;
    scoring::LevelTime time;
};

struct PartsCase {
    const char* name;
    int targetSeconds;
    int frames;  // 30 per second
    int shots;
    int hitsRequired;
    int lives;
    double accuracy, speed, health;
    const char* values[3];  // Speed, Accuracy, Health as shown
};

void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.name;
}

class ScorePartsTest : public ScoreTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(ScorePartsTest, PartsTotalAndTexts) {
    const PartsCase& c = GetParam();
    // Level 1 of pack 1 with 3 levels open: no bonus, so only the parts are under test here.
    finishLevel(1, 1, c.targetSeconds, c.frames, c.shots, c.hitsRequired, c.lives);
    ASSERT_DOUBLE_EQ(time.seconds, c.frames / 30.0);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_DOUBLE_EQ(scoring::getAccuracy(app()), c.accuracy);
    EXPECT_DOUBLE_EQ(scoring::getSpeed(app()), c.speed);
    EXPECT_DOUBLE_EQ(scoring::getHealth(app()), c.health);
    EXPECT_DOUBLE_EQ(scoring::getScore(app()), c.accuracy + c.speed + c.health);
    EXPECT_EQ(scoring::getBreakdownValues(app()),
              (std::vector<std::string>{c.values[0], c.values[1], c.values[2]}));
    EXPECT_EQ(scoring::getScoreString(app()), app::numberToText(app::round(c.accuracy + c.speed + c.health)));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ScorePartsTest,
    ::testing::Values(
        PartsCase{"perfect", 2, 60, 4, 4, 3, 5000, 5000, 5000, {"+5000", "+5000", "+5000"}},
        PartsCase{"no_shot_fired", 2, 30, 0, 4, 3, 5000, 5000, 5000, {"+5000", "+5000", "+5000"}},
        PartsCase{"fewer_shots_than_hits", 2, 30, 2, 4, 3, 5000, 5000, 5000, {"+5000", "+5000", "+5000"}},
        PartsCase{"two_shots_per_hit", 2, 30, 8, 4, 3, 2500, 5000, 5000, {"+5000", "+2500", "+5000"}},
        PartsCase{"three_shots_per_hit", 2, 30, 3, 1, 3, 5000.0 / 3, 5000, 5000, {"+5000", "+1667", "+5000"}},
        PartsCase{"twice_the_target", 2, 120, 1, 1, 3, 5000, 3750, 5000, {"+3750", "+5000", "+5000"}},
        PartsCase{"three_times_the_target", 2, 180, 1, 1, 3, 5000, 2500, 5000, {"+2500", "+5000", "+5000"}},
        PartsCase{"five_times_the_target", 2, 300, 1, 1, 3, 5000, 0, 5000, {"+0", "+5000", "+5000"}},
        PartsCase{"slower_than_five_times", 2, 330, 1, 1, 3, 5000, 0, 5000, {"+0", "+5000", "+5000"}},
        PartsCase{"one_frame_late",
                  1,
                  31,
                  1,
                  1,
                  3,
                  5000,
                  0.25 * (5 - 31.0 / 30) * 5000,
                  5000,
                  {"+4958", "+5000", "+5000"}},
        PartsCase{"two_lives", 2, 30, 1, 1, 2, 5000, 5000, 5000.0 * 2 / 3, {"+5000", "+5000", "+3333"}},
        PartsCase{"one_life", 2, 30, 1, 1, 1, 5000, 5000, 5000.0 / 3, {"+5000", "+5000", "+1667"}}),
    [](const ::testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

TEST_F(ScoreTest, TheTextsOfAPerfectLevel) {
    finishLevel(1, 1, 2, 60, 4, 4, 3);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_EQ(scoring::getScoreString(app()), "15000");
    EXPECT_EQ(scoring::getBreakdownStrings(), (std::vector<std::string>{"Speed", "Accuracy", "Health"}));
    EXPECT_EQ(scoring::getNewHighScoreString(app()), "New high score!");
    EXPECT_EQ(scoring::getBonusString(), "+ Bonus for unlocking new level = ");
    EXPECT_EQ(scoring::getBonusValue(app()), "0");
    EXPECT_EQ(scoring::getGlobalScoreString(), "Score");
    EXPECT_EQ(scoring::getGlobalScoreValue(app()), "15000");
}

TEST_F(ScoreTest, ANewBestIsStoredWithTheGlobalScoreAndSubmitted) {
    app().game.globalScore = 1000.25;
    app().scores[2][5] = 500;
    app().game.numLevelsUnlocked[2] = 8;
    finishLevel(2, 5, 2, 60, 1, 1, 2);  // 5000 + 5000 + 3333.33…
    scoring::calcAndStoreScore(app(), time);
    const double total = 10000 + 5000.0 * 2 / 3;
    EXPECT_TRUE(app().levelScore.newLevelHighScore);
    EXPECT_DOUBLE_EQ(app().scores[2][5], total);
    EXPECT_DOUBLE_EQ(app().game.globalScore, 1000.25 + total - 500);
    // Kept with their fractions, written with 14 significant digits.
    EXPECT_EQ(stored("level_score_2_5"), app::numberToText(total));
    EXPECT_EQ(stored("global_score"), app::numberToText(1000.25 + total - 500));
    EXPECT_EQ(submissions(), (std::vector<long long>{13834}));
    EXPECT_EQ(scoring::getGlobalScoreValue(app()), "13834");
}

TEST_F(ScoreTest, TheSameTotalAgainIsNoNewBestAndSavesNothing) {
    finishLevel(1, 2, 2, 60, 1, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    const auto rowsAfterFirst = rows();
    const double global = app().game.globalScore;

    finishLevel(1, 2, 2, 60, 1, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_FALSE(app().levelScore.newLevelHighScore);
    EXPECT_EQ(scoring::getNewHighScoreString(app()), "");
    EXPECT_EQ(rows(), rowsAfterFirst);
    EXPECT_EQ(app().game.globalScore, global);
    EXPECT_EQ(submissions().size(), 1u);
}

TEST_F(ScoreTest, ALowerTotalKeepsTheBestButIsShown) {
    finishLevel(1, 2, 2, 60, 1, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    finishLevel(1, 2, 2, 60, 2, 1, 1);  // 2500 + 5000 + 1666.67
    scoring::calcAndStoreScore(app(), time);
    EXPECT_FALSE(app().levelScore.newLevelHighScore);
    EXPECT_EQ(scoring::getScoreString(app()), "9167");
    EXPECT_EQ(app().scores[1][2], 15000);
    EXPECT_EQ(app().game.globalScore, 15000);
    EXPECT_EQ(stored("level_score_2"), "15000");
    EXPECT_EQ(stored("global_score"), "15000");
}

TEST_F(ScoreTest, FinishingTheHighestOpenLevelGivesTheBonusOnceSavedAndSubmittedTwice) {
    finishLevel(1, 3, 2, 60, 1, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_TRUE(app().levelScore.newLevelUnlocked);
    EXPECT_EQ(scoring::getBonus(app()), 10000);
    EXPECT_EQ(scoring::getBonusValue(app()), "10000");
    EXPECT_EQ(app().game.globalScore, 25000);
    EXPECT_EQ(stored("global_score"), "25000");
    EXPECT_EQ(stored("level_score_3"), "15000");
    // First with the new best, then with the bonus added.
    EXPECT_EQ(submissions(), (std::vector<long long>{15000, 25000}));
    // The bonus is not part of the level's score.
    EXPECT_EQ(scoring::getScore(app()), 15000);
    EXPECT_EQ(app().scores[1][3], 15000);

    // The level scene opens level 4 after scoring; finishing level 3 again gives no bonus.
    app().game.numLevelsUnlocked[1] = 4;
    finishLevel(1, 3, 2, 60, 1, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_FALSE(app().levelScore.newLevelUnlocked);
    EXPECT_EQ(scoring::getBonus(app()), 0);
    EXPECT_EQ(app().game.globalScore, 25000);
    EXPECT_EQ(submissions().size(), 2u);
}

TEST_F(ScoreTest, ABonusWithoutANewBestIsSavedAndSubmittedOnce) {
    app().scores[1][3] = 15000;
    app().game.globalScore = 15000;
    finishLevel(1, 3, 2, 60, 2, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_FALSE(app().levelScore.newLevelHighScore);
    EXPECT_TRUE(app().levelScore.newLevelUnlocked);
    EXPECT_EQ(app().game.globalScore, 25000);
    EXPECT_EQ(stored("global_score"), "25000");
    EXPECT_EQ(stored("level_score_3"), "<absent>");
    EXPECT_EQ(submissions(), (std::vector<long long>{25000}));
}

TEST_F(ScoreTest, ThePacksLastLevelNeverGivesTheBonus) {
    for (int pack : {1, 2}) {
        const int last = app().game.numlevels[pack];
        app().game.numLevelsUnlocked[pack] = last;
        finishLevel(pack, last, 2, 60, 1, 1, 3);
        scoring::calcAndStoreScore(app(), time);
        EXPECT_FALSE(app().levelScore.newLevelUnlocked) << "pack " << pack;
        EXPECT_EQ(scoring::getBonus(app()), 0) << "pack " << pack;
    }
    EXPECT_EQ(app().game.globalScore, 30000);
    EXPECT_EQ(stored("level_score_24"), "15000");
    EXPECT_EQ(stored("level_score_2_10"), "15000");
}

TEST_F(ScoreTest, ALevelBelowTheHighestOpenOneGivesNoBonus) {
    app().game.numLevelsUnlocked[1] = 6;
    finishLevel(1, 5, 2, 60, 1, 1, 3);
    scoring::calcAndStoreScore(app(), time);
    EXPECT_FALSE(app().levelScore.newLevelUnlocked);
    EXPECT_EQ(app().game.globalScore, 15000);
}

// A second game on the same folder, started before this one finished level 1, won levels 1 and 2 and
// saved them. This run then finishes level 1 worse or better: the stored best is the higher, the
// global score still counts the stored bests and the other game's bonuses, and the level the other
// game opened earns no second bonus. The run's records take what the store then holds.
TEST(ScoreBesideAnotherGame, TheHigherBestStaysAndTheGlobalScoreCountsOnlyTheGain) {
    struct Case {
        const char* name;
        int shots;  // one hit required: 1 shot scores 15000, 2 shots 12500
        const char* best;
        const char* global;
        bool newBest;
        std::vector<long long> submitted;
    };
    for (const Case& c : {Case{"worse", 2, "14404.761904762", "39404.761904762", false, {}},
                          Case{"better", 1, "15000", "40000", true, {40000}}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir docs;
        const std::string db = docs.str() + "/data.db";
        ASSERT_TRUE(testing_support::execSql(
            db,
            "CREATE TABLE game (field, value INT); INSERT INTO game VALUES ('max_level_unlocked', '1');"));
        GameRig rig({}, docs.str());
        rig.start();
        ASSERT_EQ(rig.app().game.numLevelsUnlocked[1], 1);
        ASSERT_TRUE(testing_support::execSql(
            db,
            "UPDATE game SET value = '3' WHERE field = 'max_level_unlocked';"
            "INSERT INTO game VALUES ('level_score_1', '14404.761904762'), ('level_score_2', '5000'),"
            "('global_score', '39404.761904762');"));

        const scoring::LevelTime time = finishLevel(rig, 1, 1, 2, 60, c.shots, 1, 3);
        scoring::calcAndStoreScore(rig.app(), time);
        std::map<std::string, std::string> stored;
        for (const StoredRow& row : testing_support::storedRows(db)) stored[row.field] = row.value;
        EXPECT_EQ(stored["level_score_1"], c.best);
        EXPECT_EQ(stored["global_score"], c.global);
        EXPECT_EQ(stored["max_level_unlocked"], "3");
        EXPECT_EQ(rig.app().levelScore.newLevelHighScore, c.newBest);
        EXPECT_EQ(scoring::getBonusValue(rig.app()), "0");
        EXPECT_EQ(app::numberToText(rig.app().scores[1][1]), c.best);
        EXPECT_EQ(app::numberToText(rig.app().game.globalScore), c.global) << "the menu shows what is stored";
        std::vector<long long> submitted;
        std::istringstream log(testing_support::readFile(docs / "leaderboard.log"));
        for (std::string line; std::getline(log, line);)
            if (const auto tab = line.find('\t'); tab != std::string::npos)
                submitted.push_back(std::atoll(line.c_str() + tab + 1));
        EXPECT_EQ(submitted, c.submitted);
    }
}

// A best is stored as 14-significant-digit text and comes back from the store rounded to it; the
// stopwatch's clock differences also vary in their last bits with the frame a level started on.
// Finishing a level in a later run exactly as before, so with the same total, is still no new best:
// a table of finishes 0 … 120 frames past the target time, with one hit for three shots and two
// lives, so every part has a fraction. Each run scores pack 1's levels, a frame later than the last.
TEST(ScoreInALaterRun, TheSameTotalIsNoNewBestWhateverFrameTheLevelEnds) {
    constexpr int TARGET_SECONDS = 2;
    constexpr int LATEST = 120;  // frames past the target
    constexpr int LEVELS = 24;
    // Scores one round of finishes in `rig`, level n finishing firstLate + n - 1 frames past the
    // target; returns how many made a new best.
    auto finishRound = [&](GameRig& rig, int firstLate) {
        int newBests = 0;
        rig.app().game.numLevelsUnlocked[1] = LEVELS;  // no unlock bonus mixes in
        for (int level = 1; level <= LEVELS && firstLate + level - 1 <= LATEST; ++level) {
            const scoring::LevelTime time = finishLevel(rig, 1, level, TARGET_SECONDS,
                                                        TARGET_SECONDS * 30 + firstLate + level - 1, 3, 1, 2);
            scoring::calcAndStoreScore(rig.app(), time);
            newBests += rig.app().levelScore.newLevelHighScore;
        }
        return newBests;
    };
    for (int firstLate = 0; firstLate <= LATEST; firstLate += LEVELS) {
        SCOPED_TRACE("finishes from " + std::to_string(firstLate) + " frames past the target");
        const int finishes = std::min(LEVELS, LATEST - firstLate + 1);
        testing_support::TempDir docs;
        {
            GameRig first({}, docs.str());
            first.start();
            ASSERT_EQ(finishRound(first, firstLate), finishes);
        }
        const auto rows = testing_support::storedRows(docs.str() + "/data.db");
        const std::string leaderboard = testing_support::readFile(docs / "leaderboard.log");
        ASSERT_FALSE(leaderboard.empty());

        GameRig later({}, docs.str());
        later.start();
        later.frames(firstLate + 7);  // the clock runs on from another frame than in the first run
        EXPECT_EQ(finishRound(later, firstLate), 0);
        EXPECT_EQ(testing_support::storedRows(docs.str() + "/data.db"), rows);
        EXPECT_EQ(testing_support::readFile(docs / "leaderboard.log"), leaderboard);
    }
}

}  // namespace
