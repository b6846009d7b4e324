#pragma once
// Writing a level back in the level file format: the editor's saves and working copies.

#include <string>

#include "levels/level_desc.h"

namespace levels {

/// The text of a level file holding `desc` as its grids were read (`cells`, `routes`, `enemyType`,
/// `targetTime`): the size entries, the target time, one enemyType line per entry, the level grid
/// row by row (each row's W cells and a backslash) and, for every route, a blank W × H grid with
/// its waypoint digits. `readLevelText` of the result gives back the same cells, routes, types and
/// target time. `comment` (one line, may be empty) heads the file after a '#'.
std::string levelFileText(const LevelDesc& desc, const std::string& comment = "");

}  // namespace levels
