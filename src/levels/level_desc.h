#pragma once
// The level descriptor: what a level file describes, and its grids as read.

#include <map>
#include <string>
#include <vector>

#include "levels/grid_text.h"

namespace levels {

/// A level as its file describes it: plain data. The catalogue hands out a fresh copy on every `load`,
/// owned by whoever called it; a running level's is kept in its world.
struct LevelDesc {
    /// The level grid in its stored text form: one character per cell, rows ended by line feeds.
    std::string diagram;
    /// W, cells per row (at least 48).
    int diagramWidth = 0;
    /// H, number of rows (at least 32).
    int diagramHeight = 0;
    /// Arena width in content pixels: 10 × W once the grids are read.
    float levelWidth = 0;
    /// Arena height in content pixels: 10 × H once the grids are read.
    float levelHeight = 0;
    /// The W × H cells of the level grid, read once with the file (`readGrids`); the builder's plan and
    /// every later start of the level use these, never the text again.
    GridCells cells;
    /// The route enemies the level grid declares, in reading order.
    std::vector<DeclaredRouteEnemy> routeEnemies;
    /// The waypoints of each route grid, by enemy id and then by waypoint number.
    std::map<int, std::map<int, GridSpot>> routes;
    /// Route grid of each route enemy, by enemy id (1, 2, ...), in the stored text form.
    std::map<int, std::string> enemyDesc;
    /// Enemy type of route enemies, by enemy id; an id without an entry is type 2.
    std::map<int, int> enemyType;
    /// Target completion time in seconds, read by the speed score.
    int targetTime = 0;
};

}  // namespace levels
