#include "levels/level_file_writer.h"

namespace levels {

namespace {

/// A grid between "<<GRID" and "GRID": every row as its W cells and the stored backslash.
void appendGrid(std::string& out, const std::vector<std::string>& rows) {
    out += "<<GRID\n";
    for (const std::string& row : rows) {
        out += row;
        out += "\\\n";
    }
    out += "GRID\n";
}

}  // namespace

std::string levelFileText(const LevelDesc& desc, const std::string& comment) {
    const GridCells& cells = desc.cells;
    std::string out;
    if (!comment.empty()) out += "# " + comment + "\n";
    out += "diagramWidth " + std::to_string(cells.width) + "\n";
    out += "diagramHeight " + std::to_string(cells.height) + "\n";
    out += "targetTime " + std::to_string(desc.targetTime) + "\n";
    for (const auto& [id, type] : desc.enemyType) {
        out += "enemyType " + std::to_string(id) + " " + std::to_string(type) + "\n";
    }
    out += "diagram ";
    appendGrid(out, cells.rows);
    const std::string blankRow(static_cast<std::size_t>(cells.width), ' ');
    for (const auto& [id, waypoints] : desc.routes) {
        std::vector<std::string> rows(static_cast<std::size_t>(cells.height), blankRow);
        for (const auto& [number, spot] : waypoints) {
            // A waypoint outside the grid cannot be written in a W x H grid; none stands there in a
            // level that passed its rules.
            if (cells.inside(spot.row, spot.column) && number >= 1 && number <= 9) {
                rows[static_cast<std::size_t>(spot.row - 1)][static_cast<std::size_t>(spot.column - 1)] =
                    static_cast<char>('0' + number);
            }
        }
        out += "enemyDesc " + std::to_string(id) + " ";
        appendGrid(out, rows);
    }
    return out;
}

}  // namespace levels
