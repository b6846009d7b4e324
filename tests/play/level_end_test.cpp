// The end of a level: failure after the player's explosion, completion with its score, unlocking and
// popups, the way on to the next level across packs, and the last level of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/progress.h"
#include "level_rig.h"
#include "play/hud.h"
#include "scoring/score.h"
#include "screens/popup_menu.h"
#include "support/sqlite_peek.h"
#include "support/temp_dir.h"

namespace {

using level_rig::LevelRig;

// Reads the rows from data.db on each call, so it shows what was written to disk and not what the
// running game holds in memory. The first row whose field equals the key wins. A missing row and a
// row holding an empty value both give "", which is how the tests below check that something was
// not saved.
std::string stored(const std::string& docs, const std::string& key) {
    for (const auto& row : testing_support::storedRows(docs + "/data.db"))
        if (row.field == key) return row.value;
    return "";
}

// Goes through the combat code's own destruction call, so the failure follows as it would in play.
// The two locals hold shared ownership of the tank and its group until the call returns. A failed
// ASSERT here leaves just this helper; the calling test carries on.
void destroyPlayer(LevelRig& rig) {
    auto tank = rig.tank();
    ASSERT_TRUE(tank);
    auto group = tank->dispGroup.lock();
    ASSERT_TRUE(group);
    combat::destroyTank(rig.app(), rig.session().combat, *tank, *group);
}

TEST(LevelFailure, PopupWaitsForTheExplosionAndNothingPausesMeanwhile) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    auto& app = rig.app();
    destroyPlayer(rig);
    // Checked before another frame runs: the destruction call itself sets the pending flag, while
    // the popup comes later.
    ASSERT_TRUE(app.game.delayingLevelFailed);
    // The failure is pending: physics and the stopwatch run, pause area and menu key do nothing.
    rig.frames(2);
    EXPECT_TRUE(rig.engine().physics().isRunning());
    EXPECT_FALSE(rig.session().world.timeKeeper->isIdle());
    // The point (470, 10) lies inside the pause area, which spans x from 437.1 to 480 and y from 0
    // to 26.
    rig.tap(470, 10);
    // The key is merely queued here; the frames that follow deliver it.
    rig.key("menu");
    rig.frames(2);
    EXPECT_FALSE(screens::shownPopup(app));
    // The start event still being the last entry shows that no failure has been logged yet, so
    // logging waits along with the popup.
    EXPECT_EQ(rig.analytics().back(), "Level 2 in level pack 1 started");

    // Steps one frame at a time and stops as soon as the popup is up. The limit of 120 frames is
    // about 4 seconds of game time; if it runs out, the title check below fails instead of the
    // test hanging.
    for (int i = 0; i < 120 && !screens::shownPopup(app); ++i) rig.frames(1);
    EXPECT_EQ(rig.popupTitle(), "Level Failed");
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Back to Menu", "Retry"}));
    EXPECT_FALSE(rig.engine().physics().isRunning());
    EXPECT_TRUE(rig.session().world.timeKeeper->isIdle());
    EXPECT_FALSE(rig.session().world.timeKeeper->hasUpdater());
    EXPECT_EQ(rig.analytics().back(), "Level 2 in level pack 1 failed");
    // A failed level is not scored and saves nothing.
    EXPECT_EQ(stored(rig.rig().docs(), "level_score_2"), "");
    // The table is indexed by pack first, then level.
    EXPECT_EQ(app.scores[1][2], 0);

    // A completion cannot follow a failure.
    rig.session().combat.hooks.levelCompleted();
    // The completion hook was called by hand while the failure popup was up. An unchanged title
    // shows that the call replaced nothing.
    EXPECT_EQ(rig.popupTitle(), "Level Failed");

    ASSERT_TRUE(rig.tapPopupButton("Retry"));
    // Gives the retry time to bring the level scene back before the checks on the fresh state.
    rig.runMs(700);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    EXPECT_FALSE(app.game.ended);
    EXPECT_EQ(app.level.lives, app::NUM_LIVES);
    EXPECT_TRUE(rig.engine().physics().isRunning());
}

TEST(LevelFailure, BackToMenuFromTheFailurePopup) {
    LevelRig rig;
    rig.enterLevel(1, 2);
    destroyPlayer(rig);
    for (int i = 0; i < 120 && !screens::shownPopup(rig.app()); ++i) rig.frames(1);
    ASSERT_TRUE(rig.tapPopupButton("Back to Menu"));
    rig.runMs(300);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU);
    // The failure popup stopped the physics, so leaving for the menu has to start it again, or the
    // menu would inherit a halted simulation.
    EXPECT_TRUE(rig.engine().physics().isRunning());
    EXPECT_FALSE(rig.app().game.paused);
}

TEST(LevelCompletion, WonLevelIsScoredShownAndOpensTheNextLevel) {
    LevelRig rig;
    auto& app = rig.app();
    rig.enterLevel(1, 3);  // the last of the three levels open at first
    ASSERT_EQ(app.game.numLevelsUnlocked[1], 3);
    rig.winLevel();
    EXPECT_EQ(rig.popupTitle(), "Level Completed!");
    // The third, empty caption is the retry button, which has no text of its own.
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Back to Menu", "Next Level", ""}));
    EXPECT_TRUE(app.game.ended && app.game.paused);
    EXPECT_FALSE(rig.engine().physics().isRunning());
    EXPECT_TRUE(rig.session().world.timeKeeper->isIdle());

    // The breakdown, its values and the total are on the popup.
    const auto texts = LevelRig::textsIn(*screens::shownPopup(app));
    // Matches a whole text, not a part of one, so a value such as "10000" has to stand alone in
    // its own text object.
    auto shows = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    for (const auto& name : scoring::getBreakdownStrings()) EXPECT_TRUE(shows(name)) << name;
    for (const auto& value : scoring::getBreakdownValues(app)) EXPECT_TRUE(shows(value)) << value;
    EXPECT_TRUE(shows(scoring::getScoreString(app)));
    EXPECT_TRUE(shows("New high score!"));
    EXPECT_TRUE(shows("10000")) << "the unlock bonus";
    EXPECT_EQ(app.levelScore.health, 5000);

    // Stored: best score, the next level open, the first win.
    const std::string docs = rig.rig().docs();
    EXPECT_EQ(app.game.numLevelsUnlocked[1], 4);
    EXPECT_EQ(stored(docs, "max_level_unlocked"), "4");
    // Checks that a best score was written without fixing its value.
    EXPECT_NE(stored(docs, "level_score_3"), "");
    EXPECT_EQ(stored(docs, "user_hasnt_won"), "no");
    // Other events may stand between these three, but the unlock has to be logged after the
    // completion.
    EXPECT_TRUE(level_rig::inOrder(rig.analytics(),
                                   {"Level 3 in level pack 1 started", "Level 3 in level pack 1 completed",
                                    "Unlocked level 4 in level pack 1"}));
}

TEST(LevelCompletion, SecondWinOfALevelUnlocksNothingMore) {
    LevelRig rig;
    auto& app = rig.app();
    rig.enterLevel(1, 2);
    rig.winLevel();
    ASSERT_EQ(rig.popupTitle(), "Level Completed!");
    EXPECT_EQ(app.game.numLevelsUnlocked[1], 3) << "level 3 was open already";
    const double best = app.scores[1][2];
    EXPECT_GT(best, 0);

    // The retry button replays the level; the stored score stays.
    ASSERT_TRUE(rig.tapPopupButton(""));
    // By now the level has been entered anew, so the score compared below has survived a full
    // restart of the level.
    rig.runMs(700);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    EXPECT_EQ(app.game.curlevel, 2);
    EXPECT_EQ(app.scores[1][2], best);
    rig.winLevel();
    const auto events = rig.analytics();
    // Two completions prove that the replay was really won; without that, the missing unlock
    // events would say nothing about a second win.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 2 in level pack 1 completed"), 2);
    // With a start position of 0, rfind looks for the word at the very beginning of the event and
    // gives npos for an event that starts otherwise.
    for (const auto& e : events) EXPECT_EQ(e.rfind("Unlocked", 0), std::string::npos) << e;
}

TEST(LevelCompletion, NextLevelAfterPackOnesLastLevelLeadsToPackTwoLevelOne) {
    LevelRig rig;
    auto& app = rig.app();
    rig.enterLevel(1, 24);
    rig.winLevel();
    ASSERT_EQ(rig.popupTitle(), "Level Completed!");
    ASSERT_TRUE(rig.tapPopupButton("Next Level"));
    // The loading screen is already coming in when the tap returns, and the pack and level have
    // moved on by then, from 1/24 to 2/1, before the new level is built.
    EXPECT_EQ(rig.engine().scenes().incomingScene(), screens::SCENE_LOAD);
    EXPECT_EQ(app.game.curlevelpack, 2);
    EXPECT_EQ(app.game.curlevel, 1);
    const std::string docs = rig.rig().docs();
    // Crossing into another pack has to store both keys. With the level alone, a restarted game
    // would find level 1 without the change of pack.
    EXPECT_EQ(stored(docs, "cur_level_pack"), "2");
    EXPECT_EQ(stored(docs, "cur_level"), "1");
    rig.runMs(1300);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    EXPECT_EQ(rig.analytics().back(), "Level 1 in level pack 2 started");
    EXPECT_FALSE(app.game.ended);
    EXPECT_TRUE(rig.engine().physics().isRunning());
}

TEST(LevelCompletion, NextLevelWithinAPackSavesTheLevelOnly) {
    LevelRig rig;
    rig.enterLevel(2, 4);
    rig.winLevel();
    ASSERT_TRUE(rig.tapPopupButton("Next Level"));
    EXPECT_EQ(rig.app().game.curlevelpack, 2);
    EXPECT_EQ(rig.app().game.curlevel, 5);
    EXPECT_EQ(stored(rig.rig().docs(), "cur_level"), "5");
    // The rig set pack 2 in memory, which writes no row, and the step from level 4 to 5 leaves the
    // pack alone, so the key is still absent from the store.
    EXPECT_EQ(stored(rig.rig().docs(), "cur_level_pack"), "");
}

TEST(LevelCompletion, LastLevelOfTheLastPackIsTheMissionsEnd) {
    LevelRig rig;
    rig.enterLevel(2, 10);
    // Taken before the win because there is no further level to open: the count has to be the same
    // afterwards.
    const int unlockedBefore = rig.app().game.numLevelsUnlocked[2];
    rig.winLevel();
    EXPECT_EQ(rig.popupTitle(), "Mission Completed!");
    // There is no "Next Level" here, just the way back and the captionless retry button.
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Back to Menu", ""}));
    EXPECT_EQ(rig.app().game.numLevelsUnlocked[2], unlockedBefore);
    ASSERT_TRUE(rig.tapPopupButton("Back to Menu"));
    rig.runMs(300);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_MENU);
}

TEST(LevelCompletion, DontEndLevelSwitchKeepsTheLevelGoing) {
    app::DevFlags flags;
    flags.FLAG_DONT_END_LEVEL = true;
    // The rig starts the game in its constructor, so the flag has to be set before this line.
    LevelRig rig(flags);
    rig.enterLevel(1, 2);
    // winLevel does not itself assert that a popup appeared, so it can also be used here, where
    // none is expected.
    rig.winLevel();
    rig.frames(10);
    EXPECT_FALSE(screens::shownPopup(rig.app()));
    EXPECT_FALSE(rig.app().game.ended);
    EXPECT_TRUE(rig.engine().physics().isRunning());
}

TEST(LevelCompletion, FirstWinOnlySavesTheWinFlagOnce) {
    LevelRig rig;
    rig.enterLevel(1, 1);
    rig.winLevel();
    ASSERT_FALSE(rig.app().game.userHasntWon);
    // Tampered behind the game's back: a later win must not write it again.
    ASSERT_TRUE(testing_support::execSql(rig.rig().docs() + "/data.db",
                                         "UPDATE game SET value='marker' WHERE field='user_hasnt_won';"));
    // Retry replays level 1 in the same running game, so the second win meets a win flag that is
    // already cleared in memory.
    ASSERT_TRUE(rig.tapPopupButton(""));
    rig.runMs(700);
    rig.winLevel();
    // Another write would have put "no" back in place of the marker.
    EXPECT_EQ(stored(rig.rig().docs(), "user_hasnt_won"), "marker");
}

// The completion's commit waits for the disk behind the frame of the win and the next, which first
// shows the popup. The win is on the file once that frame is out, and a quit in the very frame of the
// win (the store closed before anything waited for the commit) still writes it whole.
TEST(LevelCompletion, TheWinIsOnTheFileOnceThePopupHasShownAndAfterAQuitInItsFrame) {
    for (const bool quitAtOnce : {false, true}) {
        SCOPED_TRACE(quitAtOnce ? "quit in the win's frame" : "the popup's first frame out");
        LevelRig rig;
        auto& app = rig.app();
        rig.enterLevel(1, 3);
        rig.destroyAllEnemies();
        const std::string docs = rig.rig().docs();
        bool quit = false, shownThisFrame = false;
        // Runs after the tank's exit test and before the frame is drawn.
        rig.engine().addEnterFrame([&](const engine::FrameEvent&) {
            const auto popup = screens::shownPopup(app);
            shownThisFrame = popup && popup->isVisible;
            if (quitAtOnce && !quit && popup) {
                quit = true;
                app::closeProgressStore(app);
            }
        });
        std::vector<testing_support::StoredRow> rowsWhenShown;
        bool pendingWhenShown = true;
        rig.engine().setAfterFrame([&](long) {
            if (!rowsWhenShown.empty() || !shownThisFrame) return;
            pendingWhenShown = app.store->writesPending();
            rowsWhenShown = testing_support::storedRows(docs + "/data.db");
        });
        rig.moveTankOutThroughDoor();
        ASSERT_EQ(rig.popupTitle(), "Level Completed!");
        EXPECT_EQ(quit, quitAtOnce);
        EXPECT_FALSE(pendingWhenShown) << "the commit is still to be waited for";
        auto holds = [&](const std::string& field, const std::string& value) {
            return std::any_of(rowsWhenShown.begin(), rowsWhenShown.end(), [&](const auto& row) {
                return row.field == field && (value.empty() || row.value == value);
            });
        };
        EXPECT_TRUE(holds("level_score_3", ""));
        EXPECT_TRUE(holds("max_level_unlocked", "4"));
        EXPECT_TRUE(holds("user_hasnt_won", "no"));
        rig.engine().setAfterFrame({});
    }
}

// The frame of the win draws the level come to rest, without the popup, and keeps that picture whole;
// the popup (its dimming, its group) shows, and takes touches, from the next frame on.
TEST(LevelCompletion, ThePopupShowsFromTheFrameAfterTheWin) {
    LevelRig rig;
    auto& app = rig.app();
    rig.enterLevel(1, 1);
    // Four seconds drawn: the intro banner has faded (the level is at rest once won), and the images
    // the level prepared are decoded and made, so no texture is made under the popup's first frame.
    rig.rig().frames(120, true);
    rig.destroyAllEnemies();
    std::vector<bool> shownAtDraw;  // whether the popup was visible as each frame was drawn
    rig.engine().addEnterFrame([&](const engine::FrameEvent&) {
        const auto popup = screens::shownPopup(app);
        if (popup || !shownAtDraw.empty()) shownAtDraw.push_back(popup && popup->isVisible);
    });
    const world::LevelWorld& world = rig.session().world;
    const engine::Point out =
        world::pointBeyondDoor(world.door, world.plan.levelWidth, world.plan.levelHeight);
    rig.tank()->x = out.x;
    rig.tank()->y = out.y;
    rig.rig().frames(1, true);
    ASSERT_TRUE(screens::shownPopup(app)) << "the win's frame makes the popup";
    const std::size_t kept = rig.engine().renderer().snapshotCommands();
    EXPECT_GT(kept, 0u);
    rig.rig().frames(1, true);
    EXPECT_EQ(rig.engine().renderer().snapshotCommands(), kept)
        << "the popup's first frame copies the win's picture, kept whole, and draws only the popup";
    rig.rig().frames(1, true);
    EXPECT_EQ(shownAtDraw, (std::vector<bool>{false, true, true}));
    for (const auto& child : rig.engine().screen().children()) {
        if (child->name == screens::POPUP_DIM_NAME) {
            EXPECT_TRUE(child->isVisible);
        }
    }
}

// A best goes into the store as 14-significant-digit text and comes back rounded to it. The same run
// played again after a restart of the game scores the same total: no "New high score!", nothing saved,
// nothing submitted. Seven shots for the level's hits give the total a long fraction.
TEST(LevelCompletion, TheSameRunAfterARestartIsNoNewHighScore) {
    // Declared outside the lambda so that the directory outlives both rigs and the second game
    // opens the store the first one left.
    testing_support::TempDir docs;
    // Each call builds its own rig and destroys it on return, so the second call amounts to a
    // restart of the game on the same files.
    auto play = [&](int menuFrames) {
        LevelRig rig({}, docs.str());
        rig.frames(menuFrames);  // the restarted game reaches the level on another frame
        rig.enterLevel(1, 2);
        // Each tap is followed by 14 frames, about 467 ms, before the next one. The count of 7
        // checked below confirms that every tap fired a shot.
        for (int shot = 0; shot < 7; ++shot) {
            rig.tap(240, 60);
            rig.frames(14);
        }
        EXPECT_EQ(rig.app().levelScore.bulletsShot, 7);
        rig.winLevel();
        EXPECT_EQ(rig.popupTitle(), "Level Completed!");
        // Guards the premise of the test: a whole-number total would survive the trip through text
        // unchanged and the comparison after the restart would prove nothing.
        EXPECT_NE(rig.app().levelScore.total, std::round(rig.app().levelScore.total));
        // The texts are returned as string copies, so they stay valid once the rig and its popup
        // are gone.
        return LevelRig::textsIn(*screens::shownPopup(rig.app()));
    };
    auto shows = [](const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    auto first = play(5);
    ASSERT_TRUE(shows(first, "New high score!"));
    // Both snapshots are taken after the first game has been torn down, so whatever it writes on
    // closing is included.
    const auto rows = testing_support::storedRows(docs.str() + "/data.db");
    const std::string leaderboard = testing_support::readFile(docs / "leaderboard.log");

    const auto again = play(17);
    EXPECT_FALSE(shows(again, "New high score!"));
    // Blanks the one line that may differ, keeping its place in the list, so the comparison below
    // covers all other texts in order.
    std::replace(first.begin(), first.end(), std::string("New high score!"), std::string());
    EXPECT_EQ(again, first) << "the same breakdown and total, the new best's line left empty";
    // Compares all rows, not just the score, so a rewrite of any other field with a new value
    // would show too.
    EXPECT_EQ(testing_support::storedRows(docs.str() + "/data.db"), rows);
    EXPECT_EQ(testing_support::readFile(docs / "leaderboard.log"), leaderboard);
}

}  // namespace
