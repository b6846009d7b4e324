/*
 * Boils a level's descriptor and plan down to one flat record of counts, prints such a record as a
 * single line, and names the figures in which two records disagree. The checker measures a level
 * first, compares the result with the catalogue's record, then prints both through the same
 * formatter so the two lines can be read against each other. The functions share no state beyond
 * the record, so a new figure has to be added to each of them or it goes unmeasured, unprinted or
 * uncompared.
 */
#include "level_figures.h"

#include "levels/grid_text.h"

namespace level_checker {

LevelFigures measure(int pack, int level, const levels::LevelDesc& desc, const world::LevelPlan& plan) {
    LevelFigures f;
    f.pack = pack;
    f.level = level;
    f.width = desc.diagramWidth;
    f.height = desc.diagramHeight;
    for (const world::FloorTile& t : plan.floorTiles) {
        // The highest column and row numbers stand in for the counts, which relies on numbering
        // from 1: tiles in columns 1 and 2 of row 1 give 2x1. No tiles leaves 0x0.
        f.tileColumns = std::max(f.tileColumns, t.column);
        f.tileRows = std::max(f.tileRows, t.row);
    }
    f.targetTime = desc.targetTime;
    f.wallCells = plan.wallCells;
    // With several doors only the last one's side is recorded; the empty test must come first
    // because back() on an empty vector is undefined.
    f.doorSide = plan.doors.empty() ? "none" : plan.doors.back().side;
    for (const world::EnemyPlan& e : plan.enemies) {
        // Having a number is what makes an enemy a route enemy, whatever its type. Among the rest,
        // type 1 counts as "e" and every other type as "E".
        if (e.tankNum) {
            ++f.routeEnemies;
            if (*e.tankNum == 1) {
                f.enemy1Type = e.tankType;
            }
        } else if (e.tankType == 1) {
            ++f.sentries;
        } else {
            ++f.heavySentries;
        }
    }
    f.enemiesInAll = plan.numEnemiesTotal;
    for (const world::PropPlan& p : plan.props) {
        switch (p.kind) {
            case world::PropKind::crate:
                ++f.crates;
                break;
            case world::PropKind::tree:
                ++f.trees;
                break;
            case world::PropKind::bigTree:
                ++f.bigTrees;
                break;
            case world::PropKind::rock:
                ++f.rocks;
                break;
            case world::PropKind::barrel:
                ++f.barrels;
                break;
            case world::PropKind::healthKit:
                ++f.healthKits;
                break;
        }
    }
    return f;
}

std::string formatFigures(const LevelFigures& f) {
    auto n = [](int v) { return std::to_string(v); };
    return n(f.width) + "x" + n(f.height) + " tiles " + n(f.tileColumns) + "x" + n(f.tileRows) + " time " +
           n(f.targetTime) + " walls " + n(f.wallCells) + " door " + f.doorSide + " e " + n(f.sentries) +
           " E " + n(f.heavySentries) + " route " + n(f.routeEnemies) + " type1 " +
           (f.enemy1Type ? n(f.enemy1Type) : std::string("-")) + " all " + n(f.enemiesInAll) + " c " +
           n(f.crates) + " t " + n(f.trees) + " T " + n(f.bigTrees) + " r " + n(f.rocks) + " b " +
           n(f.barrels) + " h " + n(f.healthKits);
}

std::vector<std::string> differences(const LevelFigures& a, const LevelFigures& b) {
    std::vector<std::string> out;
    // Names are collected in the order of the calls below, so the list always reads in the same
    // order. Pack and level numbers are not compared.
    auto same = [&out](bool equal, const char* name) {
        if (!equal) {
            out.push_back(name);
        }
    };
    same(a.width == b.width && a.height == b.height, "grid");
    same(a.tileColumns == b.tileColumns && a.tileRows == b.tileRows, "floor tiles");
    same(a.targetTime == b.targetTime, "target time");
    same(a.wallCells == b.wallCells, "wall cells");
    same(a.doorSide == b.doorSide, "door side");
    same(a.sentries == b.sentries, "\"e\"");
    same(a.heavySentries == b.heavySentries, "\"E\"");
    same(a.routeEnemies == b.routeEnemies, "route enemies");
    same(a.enemy1Type == b.enemy1Type, "type of enemy 1");
    same(a.enemiesInAll == b.enemiesInAll, "enemies in all");
    same(a.crates == b.crates, "\"c\"");
    same(a.trees == b.trees, "\"t\"");
    same(a.bigTrees == b.bigTrees, "\"T\"");
    same(a.rocks == b.rocks, "\"r\"");
    same(a.barrels == b.barrels, "\"b\"");
    same(a.healthKits == b.healthKits, "\"h\"");
    return out;
}

}  // namespace level_checker
