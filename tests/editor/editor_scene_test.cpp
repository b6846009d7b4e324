// The editor scene in the game's own process, as the level choosers open it.

#include "editor/editor_scene.h"

#include <gtest/gtest.h>

#include <fstream>

#include "editor/edit_level.h"
#include "editor/editor_layout.h"
#include "editor/working_copy.h"
#include "screens/scenes.h"
#include "support/game_fixture.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

TEST(EditorScene, OpensOnALevelFileAndBackLeavesForTheSceneItWasGiven) {
    testing_support::GameRig rig;
    rig.start();
    rig.frames(2);
    const fs::path file = fs::path(rig.docs()) / "mine.level";
    std::ofstream(file) << toLevelFileText(emptyArena(48, 32, 20));
    ASSERT_TRUE(openEditor(rig.app(), file, screens::SCENE_LEVEL_PACK_SELECT));
    rig.frames(10);
    EXPECT_EQ(rig.engine().scenes().currentScene(), SCENE_EDITOR);
    // A click on the level with the wall tool: a change, kept at once in the working copy.
    const float size = fitCellSize(48, 32);
    rig.tap(MAP_X + 15.5f * size, MAP_Y + 10.5f * size);
    rig.frames(2);
    EXPECT_TRUE(fs::exists(workingCopyPath(file)));
    rig.engine().input().queueKey("Escape", engine::KeyPhase::Down);
    rig.engine().input().queueKey("Escape", engine::KeyPhase::Up);
    rig.frames(10);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL_PACK_SELECT);
    // Opened again, the working copy's change is back.
    const OpenedLevel again = openForEditing(file);
    ASSERT_TRUE(again.level);
    EXPECT_TRUE(again.fromWorkingCopy);
}

TEST(EditorScene, APadsStartTestPlaysAndItsReleaseDoesNotPauseTheLevel) {
    testing_support::GameRig rig;
    rig.start();
    rig.frames(2);
    const fs::path file = fs::path(rig.docs()) / "mine.level";
    EditLevel level = emptyArena(48, 32, 20);
    paintCells(level, lineCells({10, 20}, {20, 20}), 'x');
    std::ofstream(file) << toLevelFileText(level);
    ASSERT_TRUE(openEditor(rig.app(), file));
    rig.frames(10);
    rig.engine().input().queuePadButton("start", engine::KeyPhase::Down);
    rig.frames(1);
    EXPECT_EQ(rig.engine().scenes().incomingScene(), SCENE_EDITOR) << "the press alone does nothing";
    rig.engine().input().queuePadButton("start", engine::KeyPhase::Up);
    rig.frames(20);
    EXPECT_EQ(rig.engine().scenes().currentScene(), screens::SCENE_LEVEL);
    EXPECT_TRUE(rig.app().game.testPlay);
    EXPECT_FALSE(rig.app().game.paused);
    // The pad's back button: straight back to the editor.
    rig.engine().input().queuePadButton("back", engine::KeyPhase::Down);
    rig.engine().input().queuePadButton("back", engine::KeyPhase::Up);
    rig.frames(20);
    EXPECT_EQ(rig.engine().scenes().currentScene(), SCENE_EDITOR);
}

TEST(EditorScene, AFileThatIsNoLevelLeavesTheSceneAsItIs) {
    testing_support::GameRig rig;
    rig.start();
    rig.frames(10);
    const std::string before = rig.engine().scenes().currentScene();
    EXPECT_FALSE(openEditor(rig.app(), fs::path(rig.docs()) / "missing.level"));
    rig.frames(10);
    EXPECT_EQ(rig.engine().scenes().currentScene(), before);
}

}  // namespace
}  // namespace editor
