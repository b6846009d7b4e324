// The builder's layers, floor, hidden explosion frames, door, factories and level counters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "levels/level_file.h"
#include "levels/level_text_fixture.h"
#include "support/arena_fixture.h"
#include "world/door.h"
#include "world/level_builder.h"

namespace {

using test_levels::GridFixture;
using testing_support::ArenaRig;
using testing_support::descFromGrid;

/// A descriptor of `grid` with the given route grids and enemy types.
levels::LevelDesc descOf(const GridFixture& grid, const std::map<int, std::string>& routes = {},
                         const std::map<int, int>& types = {}) {
    // The grid is all descFromGrid gets, so routes and types are filled in afterwards, both keyed
    // by the enemy's number as written in the grid.
    levels::LevelDesc desc = descFromGrid(grid.text(), grid.width(), grid.height());
    desc.enemyDesc = routes;
    desc.enemyType = types;
    levels::readGrids(desc);  // again, now with the route grids
    return desc;
}

/// Factories that record every call in order and build plain named groups.
struct Recorder {
    // One string per factory call, shared by the three factories, so a test can check the order
    // between props, enemies and the player and not only within each kind.
    std::vector<std::string> calls;
    std::vector<world::EnemyOptions> enemies;
    std::vector<world::PlayerOptions> players;

    // The lambdas keep `this` and a reference to `app`, so the recorder and the app must outlive
    // every call of the returned factories, and the recorder must not be moved in between.
    world::ArenaFactories factories(app::App& app) {
        world::ArenaFactories f;
        f.newProp = [this](world::PropKind kind, const world::PropOptions& o) {
            // Coordinates are cut to whole numbers so that calls compare as plain text: a crate at
            // x 95, y 25 is recorded as "crate@95,25".
            calls.push_back(std::string(world::propKindName(kind)) + "@" + std::to_string(int(o.x)) + "," +
                            std::to_string(int(o.y)));
        };
        f.newPlayer = [this, &app](const world::PlayerOptions& o) {
            calls.push_back("player");
            players.push_back(o);
            auto tank = app.engine.newGroup(o.dispGroup);
            tank->x = o.x;
            tank->y = o.y;
            tank->name = "tank";
        };
        f.newEnemy = [this, &app](const world::EnemyOptions& o) {
            // An enemy without a number is recorded as "enemy -", a numbered one as, for example,
            // "enemy 12".
            calls.push_back("enemy " + (o.tankNum ? std::to_string(*o.tankNum) : std::string("-")));
            enemies.push_back(o);
            auto tank = app.engine.newGroup(o.dispGroup);
            tank->name = "tankAI";
            // The second value is the number of lives reported to the builder: 2 for tank types 3
            // and up, 1 below. The hit counts expected in the tests rest on this rule, not on the
            // game's own tanks.
            return world::BuiltEnemy{tank, o.tankType >= 3 ? 2 : 1};
        };
        return f;
    }
};

TEST(BuilderArena, TenLayersInOrderAndHiddenExplosionFramesOnTheScreen) {
    ArenaRig arena;
    world::LevelWorld& w = arena.buildLevel(1, 1);
    // The expected child order of localGroup. Entries are compared by pointer, so two swapped
    // layers fail even when both are empty.
    const engine::GroupPtr layers[] = {w.floorGroup,  w.wallGroup,  w.doorGroup,   w.healthKitGroup,
                                       w.rockGroup,   w.crateGroup, w.barrelGroup, w.enemyGroup,
                                       w.playerGroup, w.treeGroup};
    // Asserted, not just expected, because the loop below indexes ten children and would read past
    // the end of a shorter list.
    ASSERT_EQ(w.localGroup->numChildren(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(w.localGroup->children()[i], layers[i]) << "layer " << i + 1;

    // Both table sizes are asserted before the loops index them; the two tables differ in length,
    // 9 against 10.
    ASSERT_EQ(w.explosionTable.size(), 9u);
    ASSERT_EQ(w.barrelExplosionTable.size(), 10u);
    for (std::size_t i = 0; i < 9; ++i) {
        // The cast yields null for an entry that is not an Image, and the assertion then ends the
        // test before the pointer is used.
        auto image = std::dynamic_pointer_cast<engine::Image>(w.explosionTable[i]);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->file, "explode" + std::to_string(i + 1) + ".png");
        EXPECT_FLOAT_EQ(image->w, 64);
        EXPECT_FALSE(image->isVisible);
        // The frames hang directly on the screen, so an offset of localGroup does not shift them
        // along with the arena.
        EXPECT_EQ(image->parent(), &arena.engine().screen());
    }
    for (std::size_t i = 0; i < 10; ++i) {
        auto image = std::dynamic_pointer_cast<engine::Image>(w.barrelExplosionTable[i]);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->file, "barrelExplode" + std::to_string(i + 1) + ".png");
        EXPECT_FLOAT_EQ(image->h, 95);
        EXPECT_FALSE(image->isVisible);
    }
    for (const auto& image : w.explosionTable) EXPECT_NE(image->parent(), w.localGroup.get());
}

// Arena size in cells, with the expected floor images and their centres in pixels. `names` and
// `centres` run in parallel, so each case needs them equally long: the loop takes its count from
// `names` alone.
struct FloorCase {
    int w, h;
    std::vector<std::string> names;
    std::vector<std::pair<float, float>> centres;
};

TEST(BuilderArena, FloorTilesCoverTheArenaRowByRow) {
    // A cell is 10 pixels and a tile 480 x 320, so a partly used tile still counts. 133 cells are
    // 1330 pixels, which two tiles (960) do not cover, hence three across. 60 x 42 cells are 600 x
    // 420 pixels and need two by two. The name ends in the tile's row, then its column: "_1_2" is
    // row 1, column 2, centred at x = 480 + 240 = 720.
    const std::vector<FloorCase> cases = {
        {48, 32, {"pack_2_level_3_1_1.jpg"}, {{240, 160}}},
        {133,
         32,
         {"pack_2_level_3_1_1.jpg", "pack_2_level_3_1_2.jpg", "pack_2_level_3_1_3.jpg"},
         {{240, 160}, {720, 160}, {1200, 160}}},
        {60,
         42,
         {"pack_2_level_3_1_1.jpg", "pack_2_level_3_1_2.jpg", "pack_2_level_3_2_1.jpg",
          "pack_2_level_3_2_2.jpg"},
         {{240, 160}, {720, 160}, {240, 480}, {720, 480}}},
    };
    for (const FloorCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ArenaRig arena;
        GridFixture grid(c.w, c.h);
        // The last two arguments are the pack and the level, which reappear in the expected file
        // names as "pack_2_level_3".
        world::LevelWorld& w = arena.buildDesc(descOf(grid), {}, 2, 3);
        EXPECT_FLOAT_EQ(w.plan.levelWidth, c.w * 10.0f);
        EXPECT_FLOAT_EQ(w.plan.levelHeight, c.h * 10.0f);
        // Children are compared by index below, so the count must match first; their order is part
        // of the check.
        ASSERT_EQ(w.floorGroup->numChildren(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            auto tile = std::dynamic_pointer_cast<engine::Image>(w.floorGroup->children()[i]);
            ASSERT_TRUE(tile);
            EXPECT_EQ(tile->file, c.names[i]);
            EXPECT_FLOAT_EQ(tile->w, 480);
            EXPECT_FLOAT_EQ(tile->h, 320);
            EXPECT_FLOAT_EQ(tile->x, c.centres[i].first);
            EXPECT_FLOAT_EQ(tile->y, c.centres[i].second);
        }
    }
}

// A door cell (row and column from 1) with the rotation shared by both leaves, and each leaf's
// expected centre and sliding direction.
struct DoorCase {
    const char* side;
    int row, column;
    float rotation;
    float topX, topY;
    const char* topMove;
    float bottomX, bottomY;
    const char* bottomMove;
};

TEST(BuilderArena, DoorLeavesFollowTheSideTable) {
    // A 60 x 42 arena: W = 600, H = 420.
    const std::vector<DoorCase> cases = {
        {"top", 1, 20, 90, 195 + 11.5f, 4.5f, "right", 195 - 11.5f, 4.5f, "left"},
        {"bottom", 42, 20, 270, 195 - 11.5f, 415.5f, "left", 195 + 11.5f, 415.5f, "right"},
        {"left", 20, 1, 0, 4.5f, 195 - 11.5f, "up", 4.5f, 195 + 11.5f, "down"},
        // On the right edge the "top" leaf lies below the cell's centre and slides down.
        {"right", 20, 60, 180, 595.5f, 195 + 11.5f, "down", 595.5f, 195 - 11.5f, "up"},
        // A corner cell counts as a top door.
        {"top", 1, 1, 90, 5 + 11.5f, 4.5f, "right", 5 - 11.5f, 4.5f, "left"},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " at row " + std::to_string(c.row) + " column " +
                     std::to_string(c.column));
        ArenaRig arena;
        GridFixture grid(60, 42);
        grid.set(c.row, c.column, 'd');
        world::LevelWorld& w = arena.buildDesc(descOf(grid));
        // A door cell on the edge, corners included, must not trigger the error that the next test
        // provokes.
        EXPECT_EQ(arena.console(), "");
        auto top = w.door.top;
        auto bottom = w.door.bottom;
        // Both leaves are dereferenced from here on, so a missing one has to end the test.
        ASSERT_TRUE(top && bottom);
        ASSERT_EQ(w.doorGroup->numChildren(), 2u);
        EXPECT_EQ(w.doorGroup->children()[0], top);  // the top leaf first
        EXPECT_EQ(top->file, "DoorTop.png");
        EXPECT_EQ(bottom->file, "DoorBottom.png");
        for (const auto& leaf : {top, bottom}) {
            EXPECT_EQ(leaf->name, "door");
            EXPECT_FLOAT_EQ(leaf->rotation, c.rotation);
            // Width and height are those before rotation, so they stay 9 x 23 even where the leaf
            // lies along the top or bottom edge.
            EXPECT_FLOAT_EQ(leaf->w, 9);
            EXPECT_FLOAT_EQ(leaf->h, 23);
            auto body = arena.engine().physics().bodyOf(leaf.get());
            ASSERT_TRUE(body);
            EXPECT_EQ(body->type(), engine::BodyType::Static);
        }
        EXPECT_FLOAT_EQ(top->x, c.topX);
        EXPECT_FLOAT_EQ(top->y, c.topY);
        EXPECT_EQ(top->move, c.topMove);
        EXPECT_FLOAT_EQ(bottom->x, c.bottomX);
        EXPECT_FLOAT_EQ(bottom->y, c.bottomY);
        EXPECT_EQ(bottom->move, c.bottomMove);
    }
}

TEST(BuilderArena, DoorOffTheEdgeIsReportedAndBuiltOnTop) {
    ArenaRig arena;
    GridFixture grid(48, 32);
    grid.set(10, 10, 'd');
    arena.buildDesc(descOf(grid));
    EXPECT_EQ(arena.console(), "ERROR: Door must be on the edge of the level\n");
    ASSERT_TRUE(arena.world().door.top);
    // The column is kept and the row is dropped: column 10 gives 9 * 10 + 5 = 95 plus the leaf
    // offset, while y is that of the top edge instead of row 10's 95.
    EXPECT_FLOAT_EQ(arena.world().door.top->x, 95 + 11.5f);
    EXPECT_FLOAT_EQ(arena.world().door.top->y, 4.5f);
    EXPECT_FLOAT_EQ(arena.world().door.top->rotation, 90);
}

TEST(BuilderArena, FactoriesRunInGridReadingOrderWithTheirOptions) {
    ArenaRig arena;
    Recorder recorder;
    GridFixture grid = test_levels::soundGrid();  // p at row 16 column 5, door at row 16 column 48
    grid.set(3, 30, 'h').set(3, 10, 'c');         // row 3: crate, then health kit
    // The digits in columns 20 and 21 touch and are read as one number, so they make a single
    // enemy 12, not enemies 1 and 2.
    grid.set(5, 7, 'E').set(5, 20, '1').set(5, 21, '2').set(5, 30, 'b');
    grid.set(16, 20, 't').set(20, 4, 'e').set(25, 6, 'T').set(26, 6, 'r').set(27, 6, '1');
    std::map<int, std::string> routes;
    for (int id : {1, 12}) {
        // Each route has its own grid, with digits marking the waypoints in driving order. The
        // column of the first two depends on the id, so a mixed-up route shows: waypoint 1 of
        // enemy 12 is at row 10, column 22, that of enemy 1 at column 11.
        GridFixture route = test_levels::soundGrid();
        route.set(10, 10 + id, '1').set(12, 10 + id, '2').set(12, 40, '3');
        routes[id] = route.text();
    }
    // Only enemy 12 is given a type. Enemy 1 has no entry and is expected below with type 2.
    world::LevelWorld& w = arena.buildDesc(descOf(grid, routes, {{12, 4}}), recorder.factories(arena.app()));
    // Calls follow the grid row by row and left to right, whatever the kind and whatever the order
    // of the set calls above: in row 16 the player (column 5) precedes the tree (column 20). Props
    // are centred on their cell, so column 10, row 3 gives 95,25. The door causes no factory call.
    const std::vector<std::string> expected = {
        "crate@95,25",  "healthKit@295,25", "enemy -",        "enemy 12",    "barrel@295,45", "player",
        "tree@195,155", "enemy -",          "bigTree@55,245", "rock@55,255", "enemy 1"};
    EXPECT_EQ(recorder.calls, expected);

    // Tanks on cell corners, props on centres; route enemies start at waypoint 1 of their route.
    ASSERT_EQ(recorder.players.size(), 1u);
    EXPECT_EQ(recorder.players[0].dispGroup, w.playerGroup.get());
    // Column 5, row 16 gives (4 * 10, 15 * 10), the cell's upper left corner, without the 5 pixels
    // that props get.
    EXPECT_FLOAT_EQ(recorder.players[0].x, 40);
    EXPECT_FLOAT_EQ(recorder.players[0].y, 150);
    ASSERT_EQ(recorder.enemies.size(), 4u);
    const world::EnemyOptions& heavySentry = recorder.enemies[0];
    EXPECT_EQ(heavySentry.tankType, 3);
    // An enemy placed by letter has no number, and its only location is its own cell: column 7,
    // row 5 gives (60, 40).
    EXPECT_FALSE(heavySentry.tankNum);
    ASSERT_EQ(heavySentry.locs.size(), 1u);
    EXPECT_FLOAT_EQ(heavySentry.locs[0].x, 60);
    EXPECT_FLOAT_EQ(heavySentry.locs[0].y, 40);
    const world::EnemyOptions& twelve = recorder.enemies[1];
    EXPECT_EQ(twelve.tankNum, 12);
    EXPECT_EQ(twelve.tankType, 4);
    ASSERT_EQ(twelve.locs.size(), 3u);
    // Waypoint 1 at column 22, row 10 gives (210, 90). The enemy's own cell in the level grid, row
    // 5, column 20, does not appear among the locations.
    EXPECT_FLOAT_EQ(twelve.locs[0].x, 210);
    EXPECT_FLOAT_EQ(twelve.locs[0].y, 90);
    EXPECT_FLOAT_EQ(twelve.locs[2].x, 390);
    EXPECT_EQ(recorder.enemies[2].tankType, 1);
    EXPECT_EQ(recorder.enemies[3].tankNum, 1);
    EXPECT_EQ(recorder.enemies[3].tankType, 2);
    for (const auto& e : recorder.enemies) EXPECT_EQ(e.dispGroup, w.enemyGroup.get());

    const app::App& app = arena.app();
    // Lives in build order: types 3 and 4 report 2 each, types 1 and 2 report 1 each, so the hits
    // required come to 6.
    EXPECT_EQ(w.builtLives, (std::vector<int>{2, 2, 1, 1}));
    EXPECT_EQ(app.level.numEnemiesTotal, 4);
    EXPECT_EQ(app.level.numEnemiesAlive, 4);
    EXPECT_EQ(app.level.numHitsRequired, 2 + 2 + 1 + 1);  // the lives the factory reported
}

TEST(BuilderArena, HitsRequiredWithoutRouteEnemiesAreLightPlusTwiceHeavy) {
    ArenaRig arena;
    Recorder recorder;
    GridFixture grid = test_levels::soundGrid();
    // Three light enemies with one life each and one heavy with two: 3 + 2 = 5 hits.
    grid.set(5, 10, 'e').set(5, 20, 'e').set(5, 30, 'E').set(9, 30, 'e');
    arena.buildDesc(descOf(grid), recorder.factories(arena.app()));
    EXPECT_EQ(arena.app().level.numEnemiesTotal, 4);
    EXPECT_EQ(arena.app().level.numHitsRequired, 3 + 2 * 1);
}

TEST(BuilderArena, LevelArtModeDrawsEveryWallCellAndBuildsOnlyTreesAndRocks) {
    app::DevFlags flags;
    // The flag has to be set before the rig is constructed, since the rig takes the flags in its
    // constructor.
    flags.FLAG_DRAW_LEVEL = true;
    ArenaRig arena(flags);
    Recorder recorder;
    // No border: row 3 holds wall cells in columns 3, 4 and 10; the cell at (3, 3) has floor above and left.
    std::vector<std::string> rows(32, std::string(48, ' '));
    // Indices here start at 0 while grid rows and columns start at 1: rows[2][9] is row 3, column
    // 10.
    rows[2][2] = rows[2][3] = rows[2][9] = 'x';
    rows[3][2] = 'x';
    rows[10][10] = 't';
    rows[10][12] = 'r';
    rows[10][14] = 'c';
    rows[10][16] = 'e';
    rows[12][5] = 'p';
    // This door cell lies on the top edge, where a door is normally built, so its absence below is
    // due to the mode and not to the position.
    rows[0][20] = 'd';
    std::string text;
    // Each grid row ends in a backslash followed by a newline.
    for (const auto& r : rows) text += r + "\\\n";
    world::LevelWorld& w = arena.buildDesc(descFromGrid(text, 48, 32), recorder.factories(arena.app()), 2, 1);

    const app::App& app = arena.app();
    ASSERT_EQ(w.walls.size(), 4u);  // one piece per cell, no merging
    // The number in a face's name is a running count, not the grid column: the cell at row 3,
    // column 10 is the third wall cell of its row and gets Wall_3_3.
    std::vector<std::string> faces;
    for (const auto& wall : w.walls) {
        auto face = std::dynamic_pointer_cast<engine::Image>(wall);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->name, "wall");
        EXPECT_TRUE(arena.engine().physics().bodyOf(face.get()));
        faces.push_back(face->file);
    }
    // Image columns count the wall cells of the row (1, 2, 3), image rows the grid rows.
    EXPECT_EQ(faces, (std::vector<std::string>{"LevelCreate/Wall_3_1.png", "LevelCreate/Wall_3_2.png",
                                               "LevelCreate/Wall_3_3.png", "LevelCreate/Wall_4_1.png"}));
    // The first cell's shading comes first, in flag order, then its face; it has floor above, left and right
    // (no: its right neighbour is a wall), so: top, left, top-left.
    std::vector<std::string> firstCell;
    // wallGroup holds shading and faces together, whereas w.walls lists the faces alone, so the
    // order of drawing pieces has to be read from the group's children.
    for (std::size_t i = 0; i < 4; ++i) {
        firstCell.push_back(std::dynamic_pointer_cast<engine::Image>(w.wallGroup->children()[i])->file);
    }
    EXPECT_EQ(firstCell,
              (std::vector<std::string>{"LevelCreate/topEffects.png", "LevelCreate/leftEffects.png",
                                        "LevelCreate/topLeftEffects.png", "LevelCreate/Wall_3_1.png"}));
    auto shade = std::dynamic_pointer_cast<engine::Image>(w.wallGroup->children()[0]);
    // The shade is larger than its cell but shares its centre: cell (3, 3) is centred at 2 * 10 +
    // 5 = 25, and 26 pixels reach from 12 to 38, 8 beyond the cell on each side.
    EXPECT_FLOAT_EQ(shade->w, 26);
    EXPECT_FLOAT_EQ(shade->x, 25);
    EXPECT_FLOAT_EQ(shade->y, 25);

    // The crate, the enemy and the player in the grid lead to no factory call in this mode.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"tree@105,105", "rock@125,105"}));
    EXPECT_FALSE(w.door.top);
    EXPECT_EQ(w.doorGroup->numChildren(), 0u);
    // The enemy in the grid is still counted although it is not built; with no factory reporting
    // lives, the hits required stay 0.
    EXPECT_EQ(app.level.numEnemiesTotal, 1);
    EXPECT_EQ(app.level.numHitsRequired, 0);
    auto tile = std::dynamic_pointer_cast<engine::Image>(w.floorGroup->children()[0]);
    EXPECT_EQ(tile->file, "LevelCreate/GameBackground2.png");
}

}  // namespace
