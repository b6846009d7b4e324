// A level's grid is read once on its way from the file to a built arena: start-up reads and checks
// every level file, and building a level, or building it again, works from what that reading kept.

#include <gtest/gtest.h>

#include <utility>

#include "app/app.h"
#include "levels/grid_text.h"
#include "support/arena_fixture.h"

namespace {

TEST(GridReading, EachLevelGridIsReadOnceFromStartUpToItsBuiltArena) {
    const long beforeStartUp = levels::levelGridReads();
    testing_support::ArenaRig arena;
    const app::GameRecord& game = arena.app().game;
    long levelFiles = 0;
    for (int pack = 1; pack <= game.numlevelpacks; ++pack) levelFiles += game.numlevels[pack];
    ASSERT_GT(levelFiles, 0);
    arena.buildLevel(1, 1);
    EXPECT_EQ(levels::levelGridReads() - beforeStartUp, levelFiles);

    // The first level, the busiest one, and the last one of the second pack; each started twice.
    for (auto [pack, level] : {std::pair{1, 1}, {1, 23}, {2, game.numlevels[2]}}) {
        SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level));
        const long beforeBuild = levels::levelGridReads();
        arena.buildLevel(pack, level);
        EXPECT_FALSE(arena.world().plan.buildOrder.empty());
        arena.buildLevel(pack, level);
        EXPECT_EQ(levels::levelGridReads(), beforeBuild);
    }
}

}  // namespace
