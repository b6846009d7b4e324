// A level test-played from the editor (app.game.testPlay): built from the descriptor handed over,
// with its walls drawn on the plain floor, never scored or stored, and every way out back to the
// scene it came from.

#include <gtest/gtest.h>

#include <algorithm>

#include "level_rig.h"
#include "levels/level_catalogue.h"
#include "support/sqlite_peek.h"
#include "world/wall.h"

namespace {

using level_rig::LevelRig;

/// The scene the test-play returns to: the pack chooser stands in for the editor.
constexpr const char* RETURN_SCENE = screens::SCENE_LEVEL_PACK_SELECT;

// Returns void because a gtest ASSERT can only be used in a function that does; a failed read ends
// this helper alone, before any level is entered.
void startTestPlay(LevelRig& rig) {
    const auto file = std::filesystem::path(testing_support::levelsDir()) / levels::levelFileName(1, 2);
    const levels::LevelReadResult read = levels::readLevelFile(file);
    ASSERT_TRUE(read.desc);
    // Set before enterLevel, since the level is built on entry. The descriptor is level 2's while
    // level 1 is entered, so the two can be told apart.
    rig.app().game.testPlay = app::TestPlay{*read.desc, RETURN_SCENE, "my level"};
    // Whatever level is current, the handed-over one is built.
    rig.enterLevel(1, 1);
}

TEST(TestPlay, BuildsTheGivenLevelWithItsWallsDrawnAndLogsNothing) {
    LevelRig rig;
    startTestPlay(rig);
    const play::LevelSession& session = rig.session();
    EXPECT_EQ(session.world.desc.diagramWidth, 60) << "pack 1 level 2's grid";
    // With no walls the loop below would check nothing and still pass.
    ASSERT_FALSE(session.world.walls.empty());
    for (const auto& wall : session.world.walls) {
        auto rect = std::dynamic_pointer_cast<engine::RectShape>(wall);
        // The cast gives null for a wall of another shape, so this stops the test before rect is
        // read.
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->alpha, 1);
        EXPECT_EQ(rect->fill.r, world::TEST_PLAY_WALL_COLOR.r);
    }
    for (const auto& tile : session.world.floorTiles) {
        EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(tile)->file, "LevelCreate/GameBackground.png");
    }
    // A normal start logs a text such as "Level 3 in level pack 1 started", so that one word is
    // enough to find it.
    const auto events = rig.analytics();
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [](const std::string& e) { return e.find("started") != std::string::npos; }));
}

TEST(TestPlay, AWinIsNotScoredAndGoesBackWhereItCameFrom) {
    LevelRig rig;
    startTestPlay(rig);
    app::App& app = rig.app();
    // Read before the win, so the later comparison holds whatever count a new game starts with.
    const int unlocked = app.game.numLevelsUnlocked[1];
    rig.winLevel();
    EXPECT_EQ(rig.popupTitle(), "Level Completed!");
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Back to Editor", ""}));
    EXPECT_EQ(app.scores[1][1], 0);
    EXPECT_EQ(app.game.numLevelsUnlocked[1], unlocked);
    for (const auto& row : testing_support::storedRows(rig.rig().docs() + "/data.db")) {
        // rfind from position 0 matches only a prefix: "level_score_3" and "level_score_2_5" would
        // both give 0 and fail here.
        EXPECT_EQ(row.field.rfind("level_score", 0), std::string::npos) << row.field;
        EXPECT_NE(row.field, "global_score");
    }
    ASSERT_TRUE(rig.tapPopupButton("Back to Editor"));
    rig.runMs(400);
    EXPECT_EQ(rig.engine().scenes().currentScene(), RETURN_SCENE);
    // Leaving has to empty testPlay, or the next level entered would be built from this descriptor
    // again.
    EXPECT_FALSE(app.game.testPlay);
    EXPECT_TRUE(rig.engine().physics().isRunning());
}

TEST(TestPlay, EscapeAndTheBackKeyLeaveAtOnceAndRetryPlaysItAgain) {
    for (const char* key : {"Escape", "Backspace"}) {
        SCOPED_TRACE(key);
        // A new rig for each key, so the second key also starts from inside a test-play.
        LevelRig rig;
        startTestPlay(rig);
        rig.key(key);
        rig.runMs(400);
        EXPECT_EQ(rig.engine().scenes().currentScene(), RETURN_SCENE);
        EXPECT_FALSE(rig.app().game.testPlay);
        EXPECT_FALSE(rig.app().game.paused);
    }
    LevelRig rig;
    startTestPlay(rig);
    rig.key("P");  // the pause popup
    rig.frames(3);
    EXPECT_EQ(rig.popupButtons(), (std::vector<std::string>{"Resume", "Retry", "Back to Editor"}));
    ASSERT_TRUE(rig.tapPopupButton("Retry"));
    rig.runMs(800);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    // The level scene was current before the tap too, so its name proves little; testPlay still
    // being set and the grid's width show that Retry kept the handed-over level.
    ASSERT_TRUE(rig.app().game.testPlay);
    EXPECT_EQ(rig.session().world.desc.diagramWidth, 60);
}

}  // namespace
