// The editor's patrol check: the game's --check-patrols in a child run, polled or waited for.

#include "editor/patrol_check_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "editor/edit_level.h"
#include "editor/level_messages.h"
#include "support/child_processes.h"
#include "support/temp_dir.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

const fs::path GAME = fs::path(DUNEBOLT_BINARY_DIR) / "dunebolt";

/// Two patrols driving at each other along one row: each brakes for good on meeting the other,
/// which the design checks (walls, props, standing enemies) do not see.
EditLevel headOnPatrols() {
    EditLevel level = emptyArena(48, 32, 20);
    placeThing(level, Thing::patroller, {20, 10});
    addWaypoint(level, 1, {20, 40});
    placeThing(level, Thing::patroller, {20, 44});
    addWaypoint(level, 2, {20, 14});
    return level;
}

fs::path write(const testing_support::TempDir& dir, const EditLevel& level) {
    const fs::path file = dir / "level.level";
    std::ofstream(file) << toLevelFileText(level);
    return file;
}

TEST(PatrolCheckRun, PatrolsThatMeetAreFailedAtWhereTheyStand) {
    testing_support::TempDir dir;
    const EditLevel level = headOnPatrols();
    PatrolCheckRun run(GAME, write(dir, level));
    run.wait();
    ASSERT_TRUE(run.done());
    ASSERT_EQ(run.failures().size(), 2u) << (run.failures().empty() ? "" : run.failures().front());
    EXPECT_EQ(run.failures()[0].rfind("enemy 1 (type 2) stands at (", 0), 0u) << run.failures()[0];
    EXPECT_NE(run.failures()[1].find("px from the enemy 1"), std::string::npos) << run.failures()[1];
    const std::vector<LevelMessage> messages = patrolMessages(level, run.failures());
    ASSERT_TRUE(messages[0].cell);
    EXPECT_EQ(messages[0].cell->row, 20) << "on the row both drive along";
    EXPECT_GT(messages[0].cell->column, 10);
    EXPECT_LT(messages[0].cell->column, 44);
}

TEST(PatrolCheckRun, APatrolWithRoomToDrivePasses) {
    testing_support::TempDir dir;
    EditLevel level = emptyArena(48, 32, 20);
    placeThing(level, Thing::patroller, {20, 10});
    addWaypoint(level, 1, {20, 40});
    PatrolCheckRun run(GAME, write(dir, level));
    run.wait();
    EXPECT_TRUE(run.failures().empty()) << run.failures().front();
}

TEST(PatrolCheckRun, AFileThatCannotBePlayedSaysSoInOneLine) {
    testing_support::TempDir dir;
    const fs::path file = dir / "broken.level";
    std::ofstream(file) << "diagramWidth 48\n";
    PatrolCheckRun run(GAME, file);
    run.wait();
    ASSERT_EQ(run.failures().size(), 1u);
    EXPECT_EQ(run.failures()[0], "the patrol check did not run to its end");
}

TEST(PatrolCheckRun, ARunLeftBeforeItsEndLeavesNoChildAndNoFiles) {
    testing_support::TempDir dir;
    const fs::path file = write(dir, headOnPatrols());
    // The runs' scratch folders go where the system's temporary files go.
    testing_support::TempDir temporary;
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temporary.str().c_str(), 1);
    {
        // Each is left while its child runs (or just as it ends): the editor never waits for the
        // minute of game time a check plays.
        for (int i = 0; i < 5; ++i) PatrolCheckRun run(GAME, file);
        PatrolCheckRun last(GAME, file);
        last.wait();
        EXPECT_EQ(last.failures().size(), 2u);
        EXPECT_FALSE(fs::is_empty(temporary.path())) << "the last check's output is there until it is left";
    }
    before ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_FALSE(testing_support::anyChildLeft());
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace editor
