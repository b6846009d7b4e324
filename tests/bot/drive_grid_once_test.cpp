// The frame's drive grid built on first use: the same grid as building it at once.

#include "bot/drive_grid_once.h"

#include <gtest/gtest.h>

#include "bot/autoplayer.h"

namespace {

using bot::Vec;

TEST(DriveGridOnce, IsBuiltOnlyWhenAskedWhereTheTankCanDriveAndIsTheWholeDriveGrid) {
    const std::vector<bot::Box> walls = {{0, 0, 300, 10}, {140, 40, 150, 200}};
    bot::WorldView view;
    view.levelWidth = 300;
    view.levelHeight = 200;
    view.props.push_back({bot::PropSeen::barrel, {220, 80}, 10});
    view.props.push_back({bot::PropSeen::rock, {60, 150}, 12});
    bot::SeenEnemy enemy;
    enemy.pos = {250, 160};
    view.enemies.push_back(enemy);
    const bot::NavGrid wallsOnly = bot::wallGrid(walls, view.levelWidth, view.levelHeight);
    const bot::NavGrid whole = bot::driveGrid(wallsOnly, view);

    const bot::DriveGridOnce once(wallsOnly, view);
    // The lattice is the walls' grid's: its points need no grid built.
    EXPECT_EQ(once.nodeAt({100, 50}), whole.nodeAt({100, 50}));
    EXPECT_EQ(once.pointOf(123).x, whole.pointOf(123).x);
    EXPECT_EQ(once.columns() * once.rows(), whole.columns() * whole.rows());
    EXPECT_FALSE(once.built());
    const bot::NavGrid& built = once;
    EXPECT_TRUE(once.built());
    for (int n = 0; n < whole.columns() * whole.rows(); ++n) {
        ASSERT_EQ(built.stepCost(n), whole.stepCost(n)) << "node " << n;
        ASSERT_EQ(once.isFree(n), whole.isFree(n)) << "node " << n;
    }
    EXPECT_EQ(&static_cast<const bot::NavGrid&>(once), &built);  // built once, kept
}

TEST(DriveGridOnce, BuiltInAGridKeptFromFrameToFrameIsTheFramesOwnDriveGrid) {
    const std::vector<bot::Box> walls = {{0, 0, 300, 10}, {140, 40, 150, 200}};
    bot::WorldView view;
    view.levelWidth = 300;
    view.levelHeight = 200;
    const bot::NavGrid wallsOnly = bot::wallGrid(walls, view.levelWidth, view.levelHeight);
    // The kept grid holds the last frame's props and enemies, which the next frame's grid must not.
    bot::NavGrid memory{0, 0};
    for (int frame = 0; frame < 3; ++frame) {
        view.props = {{bot::PropSeen::barrel, {220.0f - 60 * frame, 80}, 10}};
        bot::SeenEnemy enemy;
        enemy.pos = {250, 160.0f - 50 * frame};
        view.enemies = {enemy};
        const bot::NavGrid whole = bot::driveGrid(wallsOnly, view);
        const bot::DriveGridOnce once(wallsOnly, view, memory);
        EXPECT_FALSE(once.built());
        const bot::NavGrid& built = once;
        EXPECT_EQ(&built, &memory);
        ASSERT_EQ(built.columns() * built.rows(), whole.columns() * whole.rows());
        for (int n = 0; n < whole.columns() * whole.rows(); ++n)
            ASSERT_EQ(built.stepCost(n), whole.stepCost(n)) << "frame " << frame << " node " << n;
    }
}

}  // namespace
