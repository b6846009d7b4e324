#pragma once
// The level descriptor: what a level file describes, plus the lists the level builder fills in.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace levels {

/// A level as its file describes it. The catalogue hands out a fresh copy on every `load`, so the lists that
/// the builder fills (`walls`, `players`, `enemies`) always start empty. Owned by whoever called `load`; it
/// lives until the next level start replaces it.
struct LevelDesc {
    /// The level grid in its stored text form: one character per cell, rows ended by line feeds.
    std::string diagram;
    /// W, cells per row (at least 48).
    int diagramWidth = 0;
    /// H, number of rows (at least 32).
    int diagramHeight = 0;
    /// Arena width in content pixels: 0 in the file, 10 × W once the builder has run.
    float levelWidth = 0;
    /// Arena height in content pixels: 0 in the file, 10 × H once the builder has run.
    float levelHeight = 0;
    /// Wall bodies in build order (filled by the builder).
    std::vector<std::shared_ptr<engine::DisplayObject>> walls;
    /// The player tank (filled by the builder); the first entry is the one every module uses.
    std::vector<std::shared_ptr<engine::DisplayObject>> players;
    /// Enemy tanks in grid reading order (filled by the builder).
    std::vector<std::shared_ptr<engine::DisplayObject>> enemies;
    /// Route grid of each route enemy, by enemy id (1, 2, ...), in the stored text form.
    std::map<int, std::string> enemyDesc;
    /// Enemy type of route enemies, by enemy id; an id without an entry is type 2.
    std::map<int, int> enemyType;
    /// Target completion time in seconds, read by the speed score.
    int targetTime = 0;
};

}  // namespace levels
