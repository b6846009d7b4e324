/*
 * Holds the expected figures of the shipped levels as two constant tables, one row type per pack,
 * and turns them into one list of LevelFigures. The shared columns are copied by a common
 * template, then each pack's loop in build() adds what only its own rows carry. The list is made
 * on the first call of catalogueTable() and handed out by reference afterwards.
 */
#include "catalogue_table.h"

namespace level_checker {

namespace {

// Rows are filled by position, so a new or moved field needs the same change in each row; most
// fields are int, and a swap of two would still compile. In each row e + route equals all, as in
// level 7: 11 + 2 = 13.
struct Pack1Row {
    int level, w, h, tc, tr, time, walls;
    const char* door;
    int e, route, all;
};

// Pack 1 ("Officer"): no props, no "E", every route enemy of type 2.
constexpr Pack1Row PACK_1[] = {
    {1, 48, 32, 1, 1, 7, 189, "right", 1, 0, 1},     {2, 60, 42, 2, 2, 11, 313, "bottom", 1, 2, 3},
    {3, 60, 32, 2, 1, 13, 311, "bottom", 1, 3, 4},   {4, 48, 32, 1, 1, 7, 225, "bottom", 0, 2, 2},
    {5, 85, 32, 2, 1, 23, 465, "left", 0, 6, 6},     {6, 60, 32, 2, 1, 11, 279, "top", 1, 2, 3},
    {7, 114, 39, 3, 2, 28, 651, "left", 11, 2, 13},  {8, 96, 32, 2, 1, 16, 447, "right", 0, 5, 5},
    {9, 55, 32, 2, 1, 18, 341, "left", 0, 8, 8},     {10, 48, 32, 1, 1, 7, 247, "bottom", 0, 4, 4},
    {11, 48, 60, 1, 2, 13, 539, "right", 0, 5, 5},   {12, 60, 39, 2, 2, 26, 641, "bottom", 12, 1, 13},
    {13, 48, 52, 1, 2, 10, 651, "right", 4, 3, 7},   {14, 69, 53, 2, 2, 24, 497, "left", 1, 4, 5},
    {15, 48, 96, 1, 3, 27, 733, "bottom", 6, 4, 10}, {16, 59, 39, 2, 2, 14, 343, "bottom", 0, 6, 6},
    {17, 59, 50, 2, 2, 27, 700, "bottom", 0, 7, 7},  {18, 96, 60, 2, 2, 46, 1181, "right", 0, 13, 13},
    {19, 88, 46, 2, 2, 30, 629, "left", 2, 11, 13},  {20, 48, 104, 1, 4, 24, 875, "bottom", 0, 20, 20},
    {21, 76, 32, 2, 1, 18, 477, "bottom", 1, 7, 8},  {22, 48, 104, 1, 4, 31, 1195, "right", 3, 12, 15},
    {23, 63, 104, 2, 4, 38, 1780, "top", 26, 6, 32}, {24, 48, 72, 1, 3, 30, 537, "right", 5, 8, 13},
};

// Here e + bigE + route equals all, as in level 9: 11 + 9 + 3 = 23. The sum is typed in, not
// computed, so an edit to one count must be carried into all.
struct Pack2Row {
    int level, w, h, tc, tr, time, walls;
    const char* door;
    int e, bigE, route, type1, all, c, t, bigT, r, b, hk;
};

// Pack 2 ("Lieutenant"): heavy sentries, props and enemy types.
constexpr Pack2Row PACK_2[] = {
    {1, 60, 32, 2, 1, 16, 281, "bottom", 1, 1, 3, 4, 5, 6, 4, 2, 1, 2, 1},
    {2, 66, 42, 2, 2, 20, 379, "right", 2, 1, 3, 2, 6, 5, 10, 4, 1, 2, 0},
    {3, 64, 57, 2, 2, 17, 273, "bottom", 0, 1, 7, 2, 8, 4, 0, 32, 0, 2, 0},
    {4, 64, 57, 2, 2, 30, 589, "bottom", 0, 2, 9, 2, 11, 12, 8, 10, 4, 4, 0},
    {5, 72, 77, 2, 3, 58, 1130, "right", 6, 8, 7, 2, 21, 8, 3, 0, 6, 3, 3},
    {6, 66, 58, 2, 2, 22, 406, "left", 2, 0, 8, 4, 10, 0, 24, 6, 3, 0, 2},
    {7, 85, 58, 2, 2, 30, 523, "right", 0, 0, 12, 2, 12, 23, 6, 14, 1, 3, 3},
    {8, 83, 77, 2, 3, 48, 399, "right", 0, 8, 12, 2, 20, 32, 0, 12, 4, 4, 0},
    {9, 83, 77, 2, 3, 65, 978, "right", 11, 9, 3, 2, 23, 3, 9, 9, 2, 1, 2},
    {10, 133, 32, 3, 1, 25, 632, "right", 7, 5, 6, 2, 18, 0, 8, 3, 4, 14, 1},
};

// The columns both packs' tables share.
template <typename Row>
LevelFigures common(int pack, const Row& r) {
    // Figures not set here keep their zero defaults, which is how pack 1 levels come to have no
    // props and no heavy sentries.
    LevelFigures f;
    f.pack = pack;
    f.level = r.level;
    f.width = r.w;
    f.height = r.h;
    f.tileColumns = r.tc;
    f.tileRows = r.tr;
    f.targetTime = r.time;
    f.wallCells = r.walls;
    f.doorSide = r.door;
    f.sentries = r.e;
    return f;
}

std::vector<LevelFigures> build() {
    std::vector<LevelFigures> table;
    for (const Pack1Row& r : PACK_1) {
        LevelFigures f = common(1, r);
        f.routeEnemies = r.route;
        // Pack 1 rows have no type column, so the type follows from the route count: level 1 has
        // no route enemies and gets 0, level 2 has two and gets 2.
        f.enemy1Type = r.route > 0 ? 2 : 0;
        f.enemiesInAll = r.all;
        table.push_back(f);
    }
    for (const Pack2Row& r : PACK_2) {
        LevelFigures f = common(2, r);
        f.heavySentries = r.bigE;
        f.routeEnemies = r.route;
        f.enemy1Type = r.type1;
        f.enemiesInAll = r.all;
        f.crates = r.c;
        f.trees = r.t;
        f.bigTrees = r.bigT;
        f.rocks = r.r;
        f.barrels = r.b;
        f.healthKits = r.hk;
        table.push_back(f);
    }
    return table;
}

}  // namespace

const std::vector<LevelFigures>& catalogueTable() {
    // Built once and kept until the program ends, so callers may hold on to the reference.
    static const std::vector<LevelFigures> table = build();
    return table;
}

}  // namespace level_checker
