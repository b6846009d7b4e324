// The Custom list through the real game: which levels it offers, how a broken one shows, New Level,
// Copy Level, and a custom level played to its end with its own best score and nothing else.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/app.h"
#include "app/custom_scores.h"
#include "bot/autoplay_run.h"
#include "custom/custom_scenes.h"
#include "custom_fixture.h"
#include "editor/editor_layout.h"
#include "editor/editor_scene.h"
#include "editor/editor_tools.h"
#include "play/level_flow.h"
#include "play/level_session.h"
#include "screens/level_pack_select.h"
#include "screens/scenes.h"
#include "support/game_fixture.h"
#include "support/sqlite_peek.h"

namespace {

namespace fs = std::filesystem;
using custom_testing::shownRows;
using custom_testing::writeText;

/// pack 1 level 1 with a gap in its top wall: it reads, but the design checker refuses it.
std::string openTopWall() {
    std::string text = custom_testing::shippedText("pack_1_level_1.level");
    const std::size_t grid = text.find("diagram <<GRID\n") + std::string("diagram <<GRID\n").size();
    // Index grid is the first character of the first map row, so this blanks column 10 of the top
    // wall. The text keeps its length and still parses; only the outer ring rule can fail.
    text[grid + 10] = ' ';
    return text;
}

// Each test gets its own rig and levels folder. SetUp starts the game but defines no custom
// scenes, so a test first writes its level files and then calls open(), which defines the scenes
// and enters the list directly.
class CustomList : public ::testing::Test {
  protected:
    void SetUp() override {
        rig.start();
        levels = fs::path(rig.docs()) / "levels";
        fs::create_directories(levels);
    }

    void open() {
        custom::CustomLibraryOptions options;
        options.dataDir = rig.docs();
        options.shippedLevelsDir = testing_support::levelsDir();
        options.headless = true;
        options.executable = custom_testing::gameExecutable();
        custom::defineCustomScenes(rig.app(), options);
        // No transition effect, so a few frames are enough for the rows to stand in the scene
        // group.
        rig.engine().scenes().gotoScene(screens::SCENE_CUSTOM_LEVELS, engine::SceneEffect::None);
        rig.frames(3);
    }

    // Reads the tree afresh on each call. Take the rows again after a scene change: the play
    // pointers of an earlier result belong to the old scene.
    std::vector<custom_testing::ShownRow> rows() { return shownRows(*rig.engine().scenes().sceneGroup()); }
    std::string scene() { return rig.engine().scenes().currentScene(); }
    void key(const std::string& name) {
        // Both phases are queued before any frame runs; the 20 frames then let the game handle
        // them and finish a scene change the key may cause.
        rig.engine().input().queueKey(name, engine::KeyPhase::Down);
        rig.engine().input().queueKey(name, engine::KeyPhase::Up);
        rig.frames(20);
    }

    void tapPlay(const custom_testing::ShownRow& row) {
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on and
        // must check the scene itself.
        ASSERT_NE(row.play, nullptr);
        // The button's own origin, converted to content coordinates, is where the tap lands, so no
        // row position is written down here.
        const engine::Point at = row.play->localToContent({0, 0});
        rig.tap(at.x, at.y);
        rig.frames(40);
    }

    testing_support::GameRig rig;
    fs::path levels;
};

TEST_F(CustomList, IsThePackChoosersNextPageAndEmptyAtFirst) {
    custom::CustomLibraryOptions options;
    options.dataDir = rig.docs();
    custom::defineCustomScenes(rig.app(), options);
    EXPECT_TRUE(fs::is_directory(levels));
    // This test goes in by the pack chooser instead of open(), to cover the page button that leads
    // to the list.
    rig.engine().scenes().gotoScene(screens::SCENE_LEVEL_PACK_SELECT, engine::SceneEffect::None);
    rig.frames(3);
    rig.tap(screens::CUSTOM_PAGE_BUTTON.x, screens::CUSTOM_PAGE_BUTTON.y);
    rig.frames(20);
    EXPECT_EQ(scene(), screens::SCENE_CUSTOM_LEVELS);
    EXPECT_TRUE(rows().empty());
}

TEST_F(CustomList, ABrokenFileIsGreyedWithItsFirstReasonAndCannotBeStarted) {
    // The letter prefixes fix the order of the rows, so that row i can be held against
    // expected[i].
    writeText(levels / "a_good.level", custom_testing::shippedText("pack_1_level_1.level"));
    writeText(levels / "b_syntax.level", "garbage\n");
    writeText(levels / "c_design.level", openTopWall());
    // A named pipe with no writer blocks a plain open for reading, so the list has to refuse it by
    // its file type or the test would hang.
    ASSERT_EQ(::mkfifo((levels / "d_pipe.level").c_str(), 0600), 0);
    // Byte E9 followed by a newline is not a valid UTF-8 sequence, even inside a comment line of
    // the level.
    writeText(levels / "e_latin1.level", "# caf\xe9\n");
    open();
    const auto shown = rows();
    // Must be fatal: the loop below runs over shown and would index past the five expected entries
    // if there were more rows.
    ASSERT_EQ(shown.size(), 5u);
    struct Expected {
        std::vector<std::string> texts;
        bool playable;
    };
    const Expected expected[] = {
        {{"a_good", "not proven"}, true},
        {{"b_syntax", "line 1: unknown entry \"garbage\""}, false},
        {{"c_design", "outer ring: 6 cells are not wall; the opening is 5 cells"}, false},
        {{"d_pipe", "the level file is not a regular file"}, false},
        {{"e_latin1", "the level file is not UTF-8 text"}, false},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].texts, expected[i].texts) << i;
        EXPECT_EQ(shown[i].playDisabled, !expected[i].playable) << i;
        EXPECT_EQ(shown[i].alpha < 1, !expected[i].playable) << i;
    }
    // A tap on a disabled Play button must neither leave the list nor set a custom level.
    tapPlay(shown[1]);
    EXPECT_EQ(scene(), screens::SCENE_CUSTOM_LEVELS);
    EXPECT_FALSE(rig.app().game.customLevel);
}

TEST_F(CustomList, NewLevelAndCopyLevelMakeFilesThatPassEveryCheck) {
    open();
    rig.tap(64, 300);  // New Level: made, and opened in the editor
    rig.frames(20);
    EXPECT_TRUE(fs::is_regular_file(levels / "level_001.level"));
    EXPECT_EQ(scene(), editor::SCENE_EDITOR);
    key("Escape");  // the editor's Back: the list again
    EXPECT_EQ(scene(), screens::SCENE_CUSTOM_LEVELS);
    rig.tap(416, 300);  // Copy Level
    rig.frames(3);
    // Level buttons stand 56 apart from x = 44, so index 4 gives x = 268, the fifth button of the
    // first row.
    rig.tap(44 + 4 * 56, 84);  // 1-5
    rig.frames(3);
    // The copy must equal the shipped file byte for byte, under a name with a number added.
    EXPECT_EQ(custom_testing::shippedText("pack_1_level_5.level"),
              testing_support::readFile(levels / "pack_1_level_5_001.level"));
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].texts, (std::vector<std::string>{"level_001", "not proven"}));
    EXPECT_EQ(shown[1].texts,
              (std::vector<std::string>{"pack_1_level_5...", "not proven"}));  // cut for its stars
    EXPECT_FALSE(shown[0].playDisabled);
    EXPECT_FALSE(shown[1].playDisabled);
}

TEST_F(CustomList, EditOpensTheEditorAndItsBackShowsTheLevelCheckedAgain) {
    writeText(levels / "a_mine.level",
              custom::newLevelText(custom::NEW_LEVEL_WIDTH, custom::NEW_LEVEL_HEIGHT));
    open();
    auto shown = rows();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_FALSE(shown[0].playDisabled);
    // The row's Edit button stands right of its Play button.
    const engine::Point play = shown[0].play->localToContent({0, 0});
    // The tap is placed relative to Play, while the row's objects still exist; the editor replaces
    // this scene.
    rig.tap(play.x + 54, play.y);
    rig.frames(20);
    ASSERT_EQ(scene(), editor::SCENE_EDITOR);
    // A hole in the outer wall, saved: the level no longer passes the design checks.
    const float size = editor::fitCellSize(custom::NEW_LEVEL_WIDTH, custom::NEW_LEVEL_HEIGHT);
    const std::size_t erase = 3;
    // Guards the index: if the tool order changes, the test stops here instead of tapping another
    // tool.
    ASSERT_EQ(editor::toolList()[erase].tool, editor::Tool::erase);
    const engine::Point eraseButton = editor::toolButtonCentre(erase);
    rig.tap(eraseButton.x, eraseButton.y);
    rig.frames(2);
    // The half steps aim at a cell's centre: column 9 of row 0, which is part of the top wall.
    rig.tap(editor::MAP_X + 9.5f * size, editor::MAP_Y + 0.5f * size);
    rig.frames(2);
    // Ctrl goes down before key("S") and up only after its frames have run, so S arrives with Ctrl
    // held and the level is saved before Escape leaves the editor.
    rig.engine().input().queueKey("Left Ctrl", engine::KeyPhase::Down);
    key("S");
    rig.engine().input().queueKey("Left Ctrl", engine::KeyPhase::Up);
    key("Escape");
    ASSERT_EQ(scene(), screens::SCENE_CUSTOM_LEVELS);
    shown = rows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].playDisabled);
    ASSERT_EQ(shown[0].texts.size(), 2u);
    // Only the start of the reason is compared, which leaves the cell counts in the message free.
    EXPECT_TRUE(shown[0].texts[1].starts_with("outer ring")) << shown[0].texts[1];
}

TEST_F(CustomList, ProveMarksTheLevelProvenWhileTheListGoesOnAndStopCancels) {
    writeText(levels / "a_one.level", custom_testing::shippedText("pack_1_level_1.level"));
    writeText(levels / "b_two.level", custom_testing::shippedText("pack_1_level_4.level"));
    open();
    EXPECT_EQ(rows()[0].buttons, (std::vector<std::string>{"Play", "Edit", "Prove"}));
    // The first row's centre is its top plus half a row height; adding one whole height gives the
    // second row's centre.
    const float prove = 386, firstRow = custom::CUSTOM_ROW_TOP + custom::CUSTOM_ROW_HEIGHT / 2;
    rig.tap(prove, firstRow + custom::CUSTOM_ROW_HEIGHT);  // b_two: stopped at once
    // The same spot again: while a proof runs, the Prove button reads Stop, so the second tap
    // cancels.
    rig.tap(prove, firstRow + custom::CUSTOM_ROW_HEIGHT);
    rig.tap(prove, firstRow);  // a_one: proven
    EXPECT_EQ(rows()[0].buttons, (std::vector<std::string>{"Play", "Edit", "Stop"}));
    // The proof takes real time, so each pass runs a frame to let the list notice progress and
    // then sleeps. A fourth button, Watch, marks the end; 3000 passes of 5 ms give it at least 15
    // s.
    for (int i = 0; i < 3000 && rows()[0].buttons.size() < 4; ++i) {
        rig.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto shown = rows();
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Play", "Edit", "Prove", "Watch"}));
    ASSERT_EQ(shown[0].texts.size(), 2u);
    // The winning time follows this prefix and is not fixed, so only the prefix is checked.
    EXPECT_EQ(shown[0].texts[1].rfind("proven, won in ", 0), 0u) << shown[0].texts[1];
    EXPECT_TRUE(fs::is_regular_file(levels / "a_one.proof"));
    EXPECT_EQ(shown[1].texts, (std::vector<std::string>{"b_two", "not proven: the proof was cancelled"}));
    // A cancelled proof must leave no proof file beside the level.
    EXPECT_FALSE(fs::exists(levels / "b_two.proof"));
}

TEST_F(CustomList, AWonCustomLevelKeepsItsOwnBestAndTouchesNoPackProgress) {
    writeText(levels / "a_one.level", custom_testing::shippedText("pack_1_level_1.level"));
    writeText(levels / "b_broken.level", "garbage\n");
    writeText(levels / "c_two.level", custom_testing::shippedText("pack_1_level_4.level"));
    open();
    // Taken before play, to show later that the win added nothing to the global score.
    const double globalBefore = rig.app().game.globalScore;
    tapPlay(rows()[0]);
    ASSERT_EQ(scene(), screens::SCENE_LEVEL);
    ASSERT_TRUE(rig.app().game.customLevel);
    EXPECT_EQ(rig.app().game.customLevel->fileName, "a_one.level");
    // The level file's own target time, 7, must reach the running session.
    EXPECT_EQ(rig.session()->world.desc.targetTime, 7);

    bot::AutoplayRun run(rig.app(), *rig.currentLevel(), 1);
    rig.engine().setBeforeFrame([&](long frame) { run.beforeFrame(frame); });
    rig.engine().setAfterFrame([&](long frame) { run.afterFrame(frame); });
    // Stops at the first result, or after 3000 frames, so a run that never ends fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 3000 && !run.result(); ++i) rig.frames(1);
    // The hooks hold a reference to run, a local that is destroyed before the rig. Clearing them
    // also keeps the automatic player out of the frames run for the next level.
    rig.engine().setBeforeFrame({});
    rig.engine().setAfterFrame({});
    ASSERT_TRUE(run.result());
    ASSERT_EQ(run.result()->outcome, bot::Outcome::won);

    const double best = app::readCustomLevelBest(rig.app(), "a_one.level");
    EXPECT_GT(best, 0);
    EXPECT_NEAR(best, rig.app().levelScore.total, 1e-6);  // stored to 14 digits
    EXPECT_EQ(rig.app().game.globalScore, globalBefore);
    EXPECT_EQ(rig.app().levelScore.bonus, 0);
    // The store is read from disk: none of the pack progress fields may have been written at all,
    // whatever their value.
    for (const auto& row : testing_support::storedRows(rig.docs() + "/data.db")) {
        EXPECT_NE(row.field, "cur_level_pack");
        EXPECT_NE(row.field, "cur_level");
        EXPECT_NE(row.field, "global_score");
        EXPECT_NE(row.field, "max_level_unlocked");
    }

    // "Next Level" goes on to the next playable custom level, past the broken one.
    play::goToNextLevel(*rig.session());
    // Gives the change of level time to finish before the new state is read.
    rig.frames(60);
    ASSERT_TRUE(rig.app().game.customLevel);
    EXPECT_EQ(rig.app().game.customLevel->fileName, "c_two.level");
    // The request to start the next level must not still be set once c_two has been entered.
    EXPECT_FALSE(rig.app().game.customLevel->startNext);
}

}  // namespace
