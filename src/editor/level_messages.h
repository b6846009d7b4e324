#pragma once
// The level checker's messages about a level being edited, each with the cell it concerns.

#include <optional>
#include <string>
#include <vector>

#include "editor/edit_level.h"

namespace editor {

/// One thing the checks found: their own text, and the cell it concerns when there is one.
struct LevelMessage {
    std::string text;
    std::optional<GridSpot> cell;
};

/// Largest level the design checks run on, in cells: six times the largest shipped arena (83 × 77).
inline constexpr long MAX_DESIGN_CHECKED_CELLS = 40000;

/// Checks the level as the game checks a level file: the file's rules first (the first one broken, as
/// the game reports it), and when those hold, every design problem (`level_check::designProblems`). Empty
/// when the level passes. Runs in a few milliseconds on the shipped levels' sizes; a level larger than
/// MAX_DESIGN_CHECKED_CELLS gets one message saying its design is not checked.
std::vector<LevelMessage> checkLevel(const EditLevel& level);

/// Whether the game can build the level: its file's rules hold (design failures aside).
bool isPlayable(const EditLevel& level);

/// The patrol check's failures (as `--check-patrols` prints them) as messages: each at the cell where
/// its enemy stands at the end, or at the enemy's start.
std::vector<LevelMessage> patrolMessages(const EditLevel& level, const std::vector<std::string>& failures);

/// Whether the level has patrollers (route enemies of types 2 and 4): only those the patrol check runs.
bool hasPatrollers(const EditLevel& level);

/// The cell a design failure's text concerns: the first "(x, y)" it names (content pixels), else
/// the route enemy's waypoint it names, else the door or the player's start it speaks of.
std::optional<GridSpot> designMessageCell(const EditLevel& level, const std::string& text);

}  // namespace editor
