// A level won by two: scored over both tanks, its best kept under its own key while no
// single-player key changes, each player's tally beside the completion popup, the High Scores
// board's "Two players" page, and "Next Level" only into a level single play has opened.

#include <gtest/gtest.h>

#include "level_rig.h"
#include "play/player_tallies.h"
#include "scoring/two_player_score.h"
#include "screens/high_scores_board.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

/// Every stored row but the two-player bests.
std::vector<testing_support::StoredRow> singlePlayerRows(const std::string& docs) {
    std::vector<testing_support::StoredRow> rows;
    for (const auto& row : testing_support::storedRows(docs + "/data.db"))
        if (row.field.rfind("two_player_score_", 0) != 0) rows.push_back(row);
    return rows;
}

TEST(TwoPlayerWin, ScoredApartWithTalliesAndTheBoardsTwoPlayersPage) {
    testing_support::TempDir docs;
    LevelRig rig({}, docs.str());
    app::App& app = rig.app();
    rig.enterLevel(1, 3);  // the last level open to a new player
    rig.runMs(500);
    rig.key(app::JOIN_KEY);
    rig.frames(1);
    auto partner = rig.session().combat.partner;
    ASSERT_TRUE(partner);
    partner->lives = 1;
    const auto before = singlePlayerRows(docs.str());
    const double globalBefore = app.game.globalScore;
    const int unlockedBefore = app.game.numLevelsUnlocked[1];

    rig.winLevel();
    ASSERT_EQ(rig.popupTitle(), "Level Completed!");
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Back to Menu", ""}))
        << "level 4 is not open in single play (the other is the retry icon)";
    // Health: 3 + 1 lives out of 6.
    EXPECT_NEAR(app.levelScore.health, 5000.0 * 4 / 6, 1e-6);
    EXPECT_TRUE(app.levelScore.newLevelHighScore);
    EXPECT_EQ(app.levelScore.bonus, 0);
    EXPECT_NEAR(scoring::twoPlayerBest(app, 1, 3), app.levelScore.total, 0.01);
    EXPECT_EQ(singlePlayerRows(docs.str()), before) << "no single-player key changes";
    EXPECT_EQ(app.game.globalScore, globalBefore);
    EXPECT_EQ(app.game.numLevelsUnlocked[1], unlockedBefore);
    EXPECT_EQ(app.scores[1][3], 0);

    auto popup = screens::shownPopup(app);
    ASSERT_TRUE(popup);
    auto tally = LevelRig::find(*popup, play::playerTallyName(2));
    ASSERT_TRUE(tally);
    const auto lines = LevelRig::textsIn(*std::static_pointer_cast<engine::Group>(tally));
    EXPECT_EQ(lines.front(), "Player 2");
    EXPECT_TRUE(LevelRig::find(*popup, play::playerTallyName(1)));

    // The board: after the single-player pages, "Two players" pages with this best.
    ASSERT_TRUE(rig.tapPopupButton("Back to Menu"));
    rig.runMs(1000);
    screens::showHighScoresBoard(app);
    auto board = screens::shownPopup(app);
    ASSERT_TRUE(board);
    const auto texts = LevelRig::textsIn(*board);
    EXPECT_NE(std::find(texts.begin(), texts.end(), screens::HIGH_SCORES_TWO_PLAYERS), texts.end());
    const std::string best =
        std::to_string(static_cast<long>(std::lround(scoring::twoPlayerBest(app, 1, 3))));
    EXPECT_NE(std::find(texts.begin(), texts.end(), best), texts.end()) << best;
    EXPECT_EQ(screens::twoPlayerPages(app).size(), screens::highScoresPages(app).size());
}

TEST(TwoPlayerWin, ALevelStartedByTwoIsLoggedOnceMore) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    rig.key(app::JOIN_KEY);
    rig.frames(1);
    rig.winLevel();
    ASSERT_TRUE(rig.tapPopupButton("Next Level"));
    rig.runMs(3000);
    const auto events = rig.analytics();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 2 in level pack 1 started by two players"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 3 in level pack 1 started"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 3 in level pack 1 started by two players"), 1);
    EXPECT_TRUE(rig.session().combat.partner) << "player 2 plays on into the next level";
}

}  // namespace
