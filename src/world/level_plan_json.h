#pragma once
// The level plan as JSON, for `dunebolt --dump-level P L`.

#include <string>

#include "world/level_plan.h"

namespace world {

/// The plan as one JSON object: pack, level, diagramWidth, diagramHeight, levelWidth, levelHeight,
/// targetTime, diagram, wallCells, wallPieces (left, top, width, height in content pixels, build order),
/// floorTiles (file names, laying order), door (side, orientation, x, y, or null), player (x, y, or null),
/// enemies (tankType, lives, tankNum or null, locs), props (kind, x, y), numEnemiesTotal, numHitsRequired.
/// Ends with a line feed.
std::string levelPlanToJson(const LevelPlan& plan);

}  // namespace world
