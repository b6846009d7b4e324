#pragma once
// Measuring a level's figures the way the catalogue counts them.

#include <string>
#include <vector>

#include "catalogue_table.h"
#include "levels/level_desc.h"
#include "world/level_plan.h"

namespace level_checker {

/// The figures of pack `pack`, level `level` as read from its descriptor and the builder's plan of it.
LevelFigures measure(int pack, int level, const levels::LevelDesc& desc, const world::LevelPlan& plan);

/// One line of figures, e.g. "48x32 tiles 1x1 time 7 walls 189 door right e 1 E 0 route 0 ...".
std::string formatFigures(const LevelFigures& f);

/// Names of the figures that differ between `found` and `wanted`, empty when they all match.
std::vector<std::string> differences(const LevelFigures& found, const LevelFigures& wanted);

}  // namespace level_checker
