#pragma once
// The difficulty summary of a level pack: how the levels grow harder from first to last.

#include <ostream>
#include <vector>

#include "level_check/design_metrics.h"

namespace level_checker {

/// One level's measures within its pack.
struct PackEntry {
    int level = 0;
    LevelMetrics metrics;
};

/// Prints one line per level of `pack` (enemies, heavy share, patrols and their crossings, ricochet lanes,
/// cover per route cell, difficulty), then the means of the first, middle and last third of the pack.
/// Returns whether the mean difficulty grows from each third to the next.
bool printPackSummary(std::ostream& out, int pack, const std::vector<PackEntry>& levels);

}  // namespace level_checker
