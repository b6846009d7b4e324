#pragma once
// The figures every shipped level must have, pack by pack, as the game's level catalogue lists them.

#include <string>
#include <vector>

namespace level_checker {

/// One level's figures. Counts of grid characters are per level grid.
struct LevelFigures {
    int pack = 0;
    int level = 0;
    int width = 0;   ///< W, cells
    int height = 0;  ///< H, cells
    int tileColumns = 0;
    int tileRows = 0;
    int targetTime = 0;  ///< seconds
    int wallCells = 0;
    std::string doorSide;
    int sentries = 0;       ///< "e"
    int heavySentries = 0;  ///< "E"
    int routeEnemies = 0;
    int enemy1Type = 0;  ///< type of route enemy 1; 0 when the level has no route enemy 1
    int enemiesInAll = 0;
    int crates = 0;
    int trees = 0;
    int bigTrees = 0;
    int rocks = 0;
    int barrels = 0;
    int healthKits = 0;
};

/// The catalogue: 24 levels of pack 1 then 10 of pack 2, in order.
const std::vector<LevelFigures>& catalogueTable();

}  // namespace level_checker
