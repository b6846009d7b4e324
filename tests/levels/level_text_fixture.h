#pragma once
// Small level grids and level file texts for tests.

#include <map>
#include <string>
#include <vector>

namespace test_levels {

/// A level grid under construction: a closed wall border, floor inside, rows and columns from 1.
class GridFixture {
  public:
    GridFixture(int width, int height) : width_(width), rows_(height, std::string(width, ' ')) {
        for (int c = 1; c <= width; ++c) {
            set(1, c, 'x');
            set(height, c, 'x');
        }
        for (int r = 1; r <= height; ++r) {
            set(r, 1, 'x');
            set(r, width, 'x');
        }
    }

    GridFixture& set(int row, int column, char c) {
        rows_[row - 1][column - 1] = c;
        return *this;
    }

    /// Puts the door at (row, column) on the border and opens two floor cells on each side along the edge.
    GridFixture& door(int row, int column) {
        bool horizontal = row == 1 || row == static_cast<int>(rows_.size());
        for (int k = -2; k <= 2; ++k) {
            if (horizontal) {
                set(row, column + k, ' ');
            } else {
                set(row + k, column, ' ');
            }
        }
        return set(row, column, 'd');
    }

    /// The grid in its stored form: each row's cells, a backslash, a line feed.
    std::string text() const {
        std::string out;
        for (const std::string& row : rows_) {
            out += row + "\\\n";
        }
        return out;
    }

    int width() const { return width_; }
    int height() const { return static_cast<int>(rows_.size()); }

  private:
    int width_;
    std::vector<std::string> rows_;
};

/// The smallest sound level: 48 × 32, door on the right, player on the left.
inline GridFixture soundGrid() {
    GridFixture grid(48, 32);
    grid.door(16, 48).set(16, 5, 'p');
    return grid;
}

/// A level file text with the given grid, route grids and enemy types.
inline std::string levelFileText(const GridFixture& grid, int targetTime = 7,
                                 const std::map<int, std::string>& routes = {},
                                 const std::map<int, int>& types = {}) {
    std::string out = "# test level\ndiagramWidth " + std::to_string(grid.width()) + "\ndiagramHeight " +
                      std::to_string(grid.height()) + "\ntargetTime " + std::to_string(targetTime) + "\n";
    for (const auto& [id, type] : types) {
        out += "enemyType " + std::to_string(id) + " " + std::to_string(type) + "\n";
    }
    out += "diagram <<GRID\n" + grid.text() + "GRID\n";
    for (const auto& [id, route] : routes) {
        out += "enemyDesc " + std::to_string(id) + " <<GRID\n" + route + "GRID\n";
    }
    return out;
}

}  // namespace test_levels
