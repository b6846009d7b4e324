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

TEST(DriveGridOnce, BuiltInMemoryKeptFromFrameToFrameIsTheFramesOwnDriveGrid) {
    // Frames one after another in one memory: the enemy drives on while the props stand, a barrel
    // rolls, a rock goes, the door opens, and then a new level's walls. Each frame's grid is the one
    // driveGrid builds for it alone, whatever the memory holds from the frames before.
    const std::vector<bot::Box> walls = {{0, 0, 300, 10}, {140, 40, 150, 200}};
    bot::WorldView view;
    view.levelWidth = 300;
    view.levelHeight = 200;
    view.doorLeaves = {{130, 0, 160, 10}};
    const bot::NavGrid firstLevel = bot::wallGrid(walls, view.levelWidth, view.levelHeight);
    const bot::NavGrid secondLevel = bot::wallGrid({{0, 0, 10, 200}}, view.levelWidth, view.levelHeight);
    const std::vector<bot::SeenProp> standing = {{bot::PropSeen::barrel, {220, 80}, 10},
                                                 {bot::PropSeen::rock, {60, 150}, 12}};
    bot::DriveGridMemory memory;
    struct Frame {
        const bot::NavGrid* walls;
        std::vector<bot::SeenProp> props;
        bool exitOpen;
        float enemyY;
    };
    const bot::SeenProp rolled{bot::PropSeen::barrel, {226, 83}, 10};
    const std::vector<Frame> frames = {
        {&firstLevel, standing, false, 160},
        {&firstLevel, standing, false, 120},
        {&firstLevel, {rolled, standing[1]}, false, 90},
        {&firstLevel, {rolled}, false, 90},
        {&firstLevel, {rolled}, true, 60},
        {&secondLevel, {rolled}, true, 60},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const Frame& frame = frames[f];
        if (f > 0 && frame.walls != frames[f - 1].walls) memory.forget();
        view.props = frame.props;
        view.exitOpen = frame.exitOpen;
        bot::SeenEnemy enemy;
        enemy.pos = {250, frame.enemyY};
        view.enemies = {enemy};
        const bot::NavGrid whole = bot::driveGrid(*frame.walls, view);
        const bot::DriveGridOnce once(*frame.walls, view, memory);
        EXPECT_FALSE(once.built());
        const bot::NavGrid& built = once;
        EXPECT_EQ(&built, &memory.grid);
        ASSERT_EQ(built.columns() * built.rows(), whole.columns() * whole.rows());
        for (int n = 0; n < whole.columns() * whole.rows(); ++n)
            ASSERT_EQ(built.stepCost(n), whole.stepCost(n)) << "frame " << f << " node " << n;
        // The search reads the bounds of the step costs too.
        const bot::DriveField field(built, {40, 40}), wholeField(whole, {40, 40});
        for (int n = 0; n < whole.columns() * whole.rows(); n += 7)
            ASSERT_EQ(field.costTo(n), wholeField.costTo(n)) << "frame " << f << " node " << n;
    }
}

}  // namespace
