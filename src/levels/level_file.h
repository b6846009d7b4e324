#pragma once
// The level file format: a few "name value" entries and the grids, each grid written out row by row between
// a "<<TAG" opener and a line holding only TAG.
//
//   # comment
//   diagramWidth 48
//   diagramHeight 32
//   targetTime 7
//   enemyType 1 4
//   diagram <<GRID
//   xxxxxxxx...\  (one row per line, as stored)
//   GRID
//   enemyDesc 1 <<GRID
//   ...
//   GRID
//
// Outside grids, blank lines and lines starting with '#' are ignored. Inside a grid every line is kept as it
// stands (a trailing carriage return is dropped), so the grids keep their stored text form.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "levels/level_desc.h"

namespace levels {

/// What is wrong with a level file: the 1-based line it concerns and the rule it breaks.
struct LevelFileError {
    int line = 0;
    std::string rule;
};

/// Where each part of a level file stands (1-based line numbers; 0 when absent).
struct LevelFileLines {
    int diagramWidth = 0;
    int diagramHeight = 0;
    int targetTime = 0;
    /// The "diagram <<TAG" line; the grid's row r stands on line diagram + r.
    int diagram = 0;
    /// The "enemyDesc id <<TAG" line of each route grid, by enemy id.
    std::map<int, int> enemyDesc;
    /// The rows of the level grid and of each route grid (by enemy id), as `countGridRows` counts
    /// them in their text; kept from the parsing, which met every row.
    int diagramRows = 0;
    std::map<int, int> enemyDescRows;
    /// The last line of the file.
    int last = 0;
};

/// A level file after parsing: the descriptor it describes and where its parts stand, or the first syntax
/// error found (then `desc` is incomplete).
struct ParsedLevelFile {
    LevelDesc desc;
    LevelFileLines lines;
    std::optional<LevelFileError> error;
};

/// Parses the text of a level file. Checks the syntax only (known entries, whole numbers, each entry once,
/// closed grids, the required entries present); the level rules are checked by `checkLevelRules`.
ParsedLevelFile parseLevelFile(std::string_view text);

/// Reads the grids `desc` holds as text into its cells, route enemies and routes, and sets the arena
/// size from W and H (10 content pixels a cell). The one reading of the level grid: a level file is read
/// so once its size entries are sound; a descriptor made by hand (tests, tools) is read so before use.
void readGrids(LevelDesc& desc);

}  // namespace levels
