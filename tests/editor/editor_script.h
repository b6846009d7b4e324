#pragma once
// Input scripts for the editor run through the real executable, headless: clicks on its tools and
// cells, keys and pad buttons, a few frames apart. The level is shown at the size that fits a
// WIDTH x HEIGHT arena.

#include <filesystem>
#include <sstream>
#include <string>

#include "editor/editor_layout.h"
#include "editor/editor_tools.h"
#include "engine/geometry.h"

namespace editor_testing {

using editor::GridSpot;
using editor::Tool;

inline constexpr int WIDTH = 48;
inline constexpr int HEIGHT = 32;

inline std::size_t toolIndex(Tool tool) {
    for (std::size_t i = 0; i < editor::toolList().size(); ++i) {
        if (editor::toolList()[i].tool == tool) return i;
    }
    return 0;
}

/// An input script under construction, a few frames between events.
class Script {
  public:
    /// For a level of `width` x `height` cells, shown at the editor's opening zoom.
    explicit Script(int width = WIDTH, int height = HEIGHT) : width_(width), height_(height) {}

    void click(engine::Point p) {
        line("mouse began", p);
        line("mouse ended", p);
    }
    void tool(Tool t) { click(editor::toolButtonCentre(toolIndex(t))); }
    void clickCell(int row, int column) { click(cell(row, column)); }
    void dragCells(GridSpot from, GridSpot to) {
        line("mouse began", cell(from.row, from.column));
        const engine::Point a = cell(from.row, from.column);
        const engine::Point b = cell(to.row, to.column);
        line("mouse moved", {(a.x + b.x) / 2, (a.y + b.y) / 2});
        line("mouse moved", b);
        line("mouse ended", b);
    }
    void key(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) {
            event("key " + name + " down");
            event("key " + name + " up");
        }
    }
    /// `name` pressed `times` times while `modifier` is held.
    void held(const std::string& modifier, const std::string& name, int times = 1) {
        event("key " + modifier + " down");
        key(name, times);
        event("key " + modifier + " up");
    }
    void pad(const std::string& button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            event("pad " + button + " down");
            event("pad " + button + " up");
        }
    }
    void screenshot(const std::filesystem::path& file) { event("screenshot " + file.string()); }
    /// A screenshot of the frame of the last event (input comes before its frame, screenshots after).
    void screenshotOfLastFrame(const std::filesystem::path& file) {
        out_ << frame_ - 2 << " screenshot " << file.string() << "\n";
    }
    void wait(int frames) { frame_ += frames; }
    std::string text() {
        event("quit");
        return out_.str();
    }

    engine::Point cell(int row, int column) const {
        const float s = editor::fitCellSize(width_, height_);
        return {editor::MAP_X + (static_cast<float>(column) - 0.5f) * s,
                editor::MAP_Y + (static_cast<float>(row) - 0.5f) * s};
    }

  private:
    void line(const std::string& what, engine::Point p) {
        event(what + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void event(const std::string& what) {
        out_ << frame_ << " " << what << "\n";
        frame_ += 2;
    }

    int width_;
    int height_;
    std::ostringstream out_;
    int frame_ = 5;
};

}  // namespace editor_testing
