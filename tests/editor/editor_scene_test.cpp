// The editor scene in the game's own process, as the level choosers open it.

#include "editor/editor_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/edit_level.h"
#include "editor/editor_layout.h"
#include "editor/working_copy.h"
#include "levels/custom_levels.h"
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

bool showsText(const engine::DisplayObject& object, const std::string& text) {
    if (object.kind() == engine::DisplayKind::Text)
        return static_cast<const engine::Text&>(object).text() == text;
    if (object.kind() != engine::DisplayKind::Group) return false;
    const auto& children = static_cast<const engine::Group&>(object).children();
    return std::any_of(children.begin(), children.end(), [&](const auto& c) { return showsText(*c, text); });
}

TEST(EditorScene, TheProofMarkStandsForTheContentProvenAndAnEditClearsIt) {
    testing_support::GameRig rig;
    rig.start();
    rig.frames(2);
    // A level the editor did not write (a shipped one's copy, with its comments), proven as it is.
    const fs::path file = fs::path(rig.docs()) / "copy.level";
    std::ifstream shipped(fs::path(testing_support::levelsDir()) / "pack_1_level_1.level", std::ios::binary);
    std::stringstream text;
    text << shipped.rdbuf();
    std::ofstream(file, std::ios::binary) << text.str();
    std::ofstream(fs::path(rig.docs()) / "copy.proof")
        << "# level content: " << levels::contentHash(text.str())
        << "\n# seed: 2\n# time: 12.5\n# score: 900\n";
    ASSERT_TRUE(openEditor(rig.app(), file));
    rig.frames(10);
    auto shows = [&rig](const std::string& t) { return showsText(*rig.engine().scenes().sceneGroup(), t); };
    EXPECT_TRUE(shows("proven, 12.5 s"));
    // A wall painted: not proven; undone, the content is the proven one again.
    const float size = fitCellSize(levels::readCustomLevelFile(file).result.desc->cells.width,
                                   levels::readCustomLevelFile(file).result.desc->cells.height);
    rig.tap(MAP_X + 5.5f * size, MAP_Y + 5.5f * size);
    rig.frames(2);
    EXPECT_TRUE(shows("not proven"));
    rig.engine().input().queueKey("Left Ctrl", engine::KeyPhase::Down);
    rig.engine().input().queueKey("Z", engine::KeyPhase::Down);
    rig.engine().input().queueKey("Z", engine::KeyPhase::Up);
    rig.engine().input().queueKey("Left Ctrl", engine::KeyPhase::Up);
    rig.frames(2);
    EXPECT_TRUE(shows("proven, 12.5 s"));
    // Outside the game's own executable no proof runs: the button stays "Prove", the mark as it was.
    rig.tap(365, 12);
    rig.frames(2);
    EXPECT_TRUE(shows("Prove"));
    EXPECT_FALSE(shows("Stop"));
    EXPECT_TRUE(shows("proven, 12.5 s"));
}

}  // namespace
}  // namespace editor
