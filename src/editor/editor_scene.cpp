#include "editor/editor_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>

#include "app/app.h"
#include "app/console_text.h"
#include "editor/edit_history.h"
#include "editor/editor_layout.h"
#include "editor/editor_tools.h"
#include "editor/level_messages.h"
#include "editor/patrol_check_run.h"
#include "editor/prove_level.h"
#include "editor/working_copy.h"
#include "levels/custom_levels.h"
#include "screens/letterbox_bars.h"
#include "screens/scenes.h"
#include "screens/ui_caption.h"

namespace editor {

namespace {

namespace fs = std::filesystem;
using engine::Color;

constexpr float STATUS_Y = engine::CONTENT_HEIGHT - 8;
/// The editor's texts, content pixels: the smallest that reads on a 480 x 320 screen.
constexpr float TEXT_SIZE = 8;
/// Messages written out beside their cells at once; the rest show by their markers and the count.
constexpr std::size_t MAX_MESSAGE_LABELS = 6;

constexpr Color BACKGROUND{34, 36, 40, 255};
constexpr Color PANEL{58, 62, 70, 255};
constexpr Color GOLD{255, 217, 0, 255};
constexpr Color TEXT{240, 240, 240, 255};
constexpr Color DIM_TEXT{150, 150, 150, 255};
constexpr Color FLOOR{196, 178, 138, 255};
constexpr Color WALL{92, 78, 60, 255};
constexpr Color PREVIEW{255, 230, 60, 130};
constexpr Color PROBLEM{235, 50, 40, 255};
constexpr Color START{60, 200, 80, 255};
constexpr Color SENTRY{220, 60, 50, 255};
constexpr Color PATROL{245, 140, 30, 255};
constexpr Color HEAVY_PATROL{170, 80, 220, 255};

/// Everything of an editing session that outlives the scene's display (a test-play leaves and comes
/// back): the file, the history, the tool and the view.
struct EditorState {
    EditorState(fs::path file, std::string backScene, std::vector<std::string> childArgs, EditLevel level)
        : file(std::move(file)),
          backScene(std::move(backScene)),
          childArgs(std::move(childArgs)),
          history(std::move(level)) {}

    fs::path file;
    std::string backScene;
    /// Given first to the game's runs that prove the level.
    std::vector<std::string> childArgs;
    EditHistory history;
    /// The level as its file holds it, to tell unsaved changes; none when the file does not read.
    std::optional<EditLevel> saved;
    /// The file's own text, which a level the editor did not write may spell otherwise.
    std::string savedText;
    /// The file's rules and the design checks, after every change.
    std::vector<LevelMessage> messages;
    /// The patrol check's, once it has run on the level as it stands; none while it runs.
    std::optional<std::vector<LevelMessage>> patrolMessages;
    Tool tool = Tool::wall;
    GridSpot cursor{2, 2};
    /// The first point of a two-point tool given by keys or pad; a drag keeps its own.
    std::optional<GridSpot> keyAnchor;
    int selectedRoute = 0;
    int firstRow = 1;
    int firstColumn = 1;
    float cellSize = 8;
    std::string status;
    bool toldWorkingCopyFailure = false;
    /// The proof running (it goes on through a test-play); none once its end is taken.
    std::unique_ptr<custom::LevelProof> proof;
    /// The proof kept beside the file, when it proves the level as it stands.
    std::optional<custom::ProofMark> proven;
};

/// Where the proof's mark and progress bar stand: the right end of the bottom line.
constexpr engine::Rect PROOF_BOX{engine::CONTENT_WIDTH - 92, engine::CONTENT_HEIGHT - 15, 90, 13};

/// The level as it stands as a level file's text: the file's own while nothing is unsaved (a proof
/// of it is the file's proof, as the Custom list reads it), else the text a save would write.
std::string currentText(const EditorState& state) {
    const EditLevel& level = state.history.current();
    if (state.saved && *state.saved == level) return state.savedText;
    return toLevelFileText(level);
}

std::shared_ptr<engine::Text> label(engine::Engine& engine, engine::Group* parent, const std::string& text,
                                    float size, Color color, float x, float y, float anchorX = 0) {
    // Drawn at twice the size and shown at half: sharp on a double-size screen.
    auto t = engine.newText(parent, text, screens::SYSTEM_FONT_BOLD, size * 2);
    t->xScale = t->yScale = 0.5f;
    t->color = color;
    t->anchorX = anchorX;
    t->anchorY = 0.5f;
    t->x = x;
    t->y = y;
    return t;
}

std::shared_ptr<engine::RectShape> box(engine::Engine& engine, engine::Group* parent, float left, float top,
                                       float w, float h, Color fill) {
    auto r = engine.newRect(parent, w, h);
    r->anchorX = r->anchorY = 0;
    r->x = left;
    r->y = top;
    r->fill = fill;
    return r;
}

std::string levelName(const fs::path& file) {
    return file.stem().string();
}

/// The editor's display and input while its scene is shown; the state stays when it goes.
class EditorView {
  public:
    EditorView(app::App& app, std::shared_ptr<EditorState> state, engine::GroupPtr group)
        : app_(app), engine_(app.engine), state_(std::move(state)), group_(std::move(group)) {}

    void build() {
        box(engine_, group_.get(), 0, 0, engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT, BACKGROUND);
        buildTopBar();
        buildPalette();
        buildMap();
        status_ = label(engine_, group_.get(), "", TEXT_SIZE, TEXT, 4, STATUS_Y);
        buildProofMark();
        bars_ = screens::addLetterboxBars(engine_);
        keyListener_ = engine_.input().addKeyListener([this](const engine::KeyEvent& e) { return onKey(e); });
        frameListener_ = engine_.addEnterFrame([this](const engine::FrameEvent&) { onFrame(); });
        lastPointer_ = engine_.input().pointer();
        fitView(false);
        if (!state_->patrolMessages) startPatrolCheck();
        redrawAll();
    }

    void detach() {
        patrolRun_.reset();
        engine_.input().removeKeyListener(keyListener_);
        engine_.removeEnterFrame(frameListener_);
        screens::removeLetterboxBars(bars_);
    }

  private:
    struct PlainButton {
        std::shared_ptr<engine::RectShape> face;
        std::shared_ptr<engine::Text> text;
        std::function<void()> action;
    };

    const EditLevel& level() const { return state_->history.current(); }

    // ------------------------------------------------------------------ building the screen

    PlainButton button(engine::Group* parent, float left, float top, float w, float h,
                       const std::string& text, std::function<void()> action) {
        PlainButton b;
        b.action = action;
        b.face = box(engine_, parent, left, top, w, h, PANEL);
        b.face->cornerRadius = 3;
        b.face->isHitTestable = true;
        b.text = label(engine_, parent, text, TEXT_SIZE, TEXT, left + w / 2, top + h / 2, 0.5f);
        std::weak_ptr<engine::RectShape> weakFace = b.face;
        b.face->addTouchListener([this, weakFace, action](const engine::TouchEvent& e) {
            auto face = weakFace.lock();
            if (!face) return true;
            if (e.phase == engine::TouchPhase::Began) engine_.input().setFocus(face, e.id);
            if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
                engine_.input().setFocus(nullptr, e.id);
                if (e.phase == engine::TouchPhase::Ended && face->containsContentPoint({e.x, e.y})) action();
            }
            return true;
        });
        return b;
    }

    void buildTopBar() {
        box(engine_, group_.get(), 0, 0, engine::CONTENT_WIDTH, TOP_BAR_HEIGHT, {46, 50, 56, 255});
        title_ = label(engine_, group_.get(), "", TEXT_SIZE + 1, GOLD, 6, TOP_BAR_HEIGHT / 2);
        float x = 118;
        auto add = [&](float w, const std::string& text, std::function<void()> action) {
            PlainButton b = button(group_.get(), x, 3, w, TOP_BAR_HEIGHT - 6, text, std::move(action));
            x += w + 3;
            commands_.push_back(b);
            return b;
        };
        add(16, "-", [this] { changeTargetTime(-1); });
        timeLabel_ = label(engine_, group_.get(), "", TEXT_SIZE, TEXT, x + 20, TOP_BAR_HEIGHT / 2, 0.5f);
        x += 43;
        add(16, "+", [this] { changeTargetTime(1); });
        undo_ = add(34, "Undo", [this] { undo(); });
        redo_ = add(34, "Redo", [this] { redo(); });
        add(34, "Save", [this] { save(); });
        add(34, "Test", [this] { testPlay(); });
        prove_ = add(36, "Prove", [this] { prove(); });
        add(34, "Back", [this] { leave(); });
    }

    void buildProofMark() {
        proofBox_ =
            box(engine_, group_.get(), PROOF_BOX.x, PROOF_BOX.y, PROOF_BOX.width, PROOF_BOX.height, PANEL);
        proofBox_->cornerRadius = 2;
        proofFill_ = box(engine_, group_.get(), PROOF_BOX.x, PROOF_BOX.y, 0, PROOF_BOX.height, START);
        proofFill_->cornerRadius = 2;
        proofText_ = label(engine_, group_.get(), "", TEXT_SIZE, TEXT, PROOF_BOX.x + PROOF_BOX.width / 2,
                           PROOF_BOX.y + PROOF_BOX.height / 2, 0.5f);
    }

    void buildPalette() {
        float y = MAP_Y;
        for (const ToolInfo& info : toolList()) {
            const Tool tool = info.tool;
            tools_.push_back(button(group_.get(), 2, y, PALETTE_WIDTH - 4, TOOL_STEP - 1, info.label,
                                    [this, tool] { selectTool(tool); }));
            y += TOOL_STEP;
        }
    }

    void buildMap() {
        mapGroup_ = engine_.newGroup(group_.get());
        mapGroup_->x = MAP_X;
        mapGroup_->y = MAP_Y;
        mapGroup_->mask = engine::MaskOpening{MAP_WIDTH, MAP_HEIGHT, MAP_WIDTH / 2, MAP_HEIGHT / 2};
        auto frame = box(engine_, mapGroup_.get(), 0, 0, MAP_WIDTH, MAP_HEIGHT, {24, 24, 28, 255});
        frame->isHitTestable = true;
        frame->addTouchListener([this](const engine::TouchEvent& e) { return onMapTouch(e); });
        mapFrame_ = frame;
        cellsGroup_ = engine_.newGroup(mapGroup_.get());
        overlayGroup_ = engine_.newGroup(mapGroup_.get());
        messagesGroup_ = engine_.newGroup(mapGroup_.get());
        commands_.push_back(
            button(group_.get(), MAP_X + MAP_WIDTH - 38, MAP_Y + 2, 17, 15, "-", [this] { zoom(-1); }));
        commands_.push_back(
            button(group_.get(), MAP_X + MAP_WIDTH - 19, MAP_Y + 2, 17, 15, "+", [this] { zoom(1); }));
    }

    // ------------------------------------------------------------------ drawing

    float cellLeft(int column) const {
        return static_cast<float>(column - state_->firstColumn) * state_->cellSize;
    }
    float cellTop(int row) const { return static_cast<float>(row - state_->firstRow) * state_->cellSize; }
    int visibleColumns() const { return static_cast<int>(MAP_WIDTH / state_->cellSize); }
    int visibleRows() const { return static_cast<int>(MAP_HEIGHT / state_->cellSize); }

    void redrawAll() {
        drawCells();
        drawMessages();
        drawOverlay();
        drawChrome();
    }

    void drawCells() {
        cellsGroup_->removeAll();
        const EditLevel& l = level();
        const float s = state_->cellSize;
        const int lastRow = std::min(l.cells.height, state_->firstRow + visibleRows());
        const int lastColumn = std::min(l.cells.width, state_->firstColumn + visibleColumns());
        engine::Group* g = cellsGroup_.get();
        box(engine_, g, 0, 0, cellLeft(lastColumn + 1), cellTop(lastRow + 1), FLOOR);
        for (int r = state_->firstRow; r <= lastRow; ++r) {
            // Walls in runs along the row: a few rectangles instead of one a cell.
            for (int c = state_->firstColumn; c <= lastColumn;) {
                if (l.cells.at(r, c) != 'x') {
                    ++c;
                    continue;
                }
                int end = c;
                while (end + 1 <= lastColumn && l.cells.at(r, end + 1) == 'x') ++end;
                box(engine_, g, cellLeft(c), cellTop(r), s * static_cast<float>(end - c + 1), s, WALL);
                c = end + 1;
            }
            for (int c = state_->firstColumn; c <= lastColumn; ++c) drawThing(r, c, l.cells.at(r, c));
        }
        drawRoutes();
    }

    /// A tank stands on its cell's top-left corner: its body (about 3 cells) is outlined there.
    void drawTank(int row, int column, Color color, bool heavy, const std::string& mark) {
        const float s = state_->cellSize;
        const float x = cellLeft(column);
        const float y = cellTop(row);
        auto body = engine_.newRect(cellsGroup_.get(), 3 * s, 3 * s, s * 0.4f);
        body->x = x;
        body->y = y;
        body->fill = {color.r, color.g, color.b, 70};
        body->stroke = color;
        body->strokeWidth = heavy ? 2 : 1;
        auto dot = engine_.newCircle(cellsGroup_.get(), std::max(2.0f, s * (heavy ? 0.9f : 0.7f)));
        dot->x = x;
        dot->y = y;
        dot->fill = color;
        if (!mark.empty() && s >= 5)
            label(engine_, cellsGroup_.get(), mark, std::max(5.0f, s * 0.8f), TEXT, x, y, 0.5f);
    }

    void drawProp(int row, int column, Color color, const std::string& mark) {
        const float s = state_->cellSize;
        auto r = box(engine_, cellsGroup_.get(), cellLeft(column) + s * 0.1f, cellTop(row) + s * 0.1f,
                     s * 0.8f, s * 0.8f, color);
        r->cornerRadius = s * 0.2f;
        if (s >= 8) {
            label(engine_, cellsGroup_.get(), mark, s * 0.6f, {20, 20, 20, 255}, cellLeft(column) + s / 2,
                  cellTop(row) + s / 2, 0.5f);
        }
    }

    void drawThing(int row, int column, char c) {
        switch (c) {
            case 'p':
                drawTank(row, column, START, false, "P");
                break;
            case 'e':
                drawTank(row, column, SENTRY, false, "S");
                break;
            case 'E':
                drawTank(row, column, {150, 20, 20, 255}, true, "S");
                break;
            case 'd':
                drawProp(row, column, GOLD, "D");
                break;
            case 'b':
                drawProp(row, column, {210, 40, 40, 255}, "B");
                break;
            case 'h':
                drawProp(row, column, {250, 250, 250, 255}, "+");
                break;
            case 'c':
                drawProp(row, column, {160, 110, 60, 255}, "C");
                break;
            case 't':
            case 'T':
                drawProp(row, column, {40, 130, 50, 255}, "T");
                break;
            case 'r':
                drawProp(row, column, {140, 140, 140, 255}, "R");
                break;
            default:
                if (c >= '1' && c <= '9') {
                    // The digits only declare the enemy; it stands at its route's first waypoint.
                    label(engine_, cellsGroup_.get(), std::string(1, c),
                          std::max(5.0f, state_->cellSize * 0.8f), {90, 60, 20, 255},
                          cellLeft(column) + state_->cellSize / 2, cellTop(row) + state_->cellSize / 2, 0.5f);
                }
                break;
        }
    }

    /// A segment from (x0, y0) to (x1, y1) in map pixels, as a thin turned rectangle.
    void segment(engine::Group* g, float x0, float y0, float x1, float y1, float width, Color color) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        if (length < 0.5f) return;
        auto r = engine_.newRect(g, length, width);
        r->x = (x0 + x1) / 2;
        r->y = (y0 + y1) / 2;
        r->rotation = std::atan2(y1 - y0, x1 - x0) * 180.0f / 3.14159265f;
        r->fill = color;
    }

    void drawRoutes() {
        const EditLevel& l = level();
        for (const levels::DeclaredRouteEnemy& enemy : routeEnemies(l)) {
            auto route = l.routes.find(enemy.id);
            if (route == l.routes.end() || route->second.empty()) continue;
            const int type = routeEnemyType(l, enemy.id);
            const bool heavy = type == 3 || type == 4;
            Color color = heavy ? HEAVY_PATROL : PATROL;
            const bool selected = enemy.id == state_->selectedRoute;
            if (!selected) color.a = 200;
            const auto& points = route->second;
            // The route runs waypoint 1, 2, ... n and back to 1.
            for (auto it = points.begin(); it != points.end(); ++it) {
                auto next = std::next(it) == points.end() ? points.begin() : std::next(it);
                if (next == it) break;
                segment(cellsGroup_.get(), cellLeft(it->second.column), cellTop(it->second.row),
                        cellLeft(next->second.column), cellTop(next->second.row), selected ? 2.0f : 1.0f,
                        color);
            }
            // With a route picked, only its waypoints carry their numbers: every route has a 2.
            const bool numbered = selected || state_->selectedRoute == 0;
            for (const auto& [number, spot] : points) {
                if (number == 1) continue;
                auto dot = engine_.newCircle(cellsGroup_.get(), numbered ? 5.0f : 2.5f);
                dot->x = cellLeft(spot.column);
                dot->y = cellTop(spot.row);
                dot->fill = color;
                if (numbered)
                    label(engine_, cellsGroup_.get(), std::to_string(number), 7, TEXT, dot->x, dot->y, 0.5f);
            }
            const GridSpot start = points.begin()->second;
            drawTank(start.row, start.column, color, heavy, std::to_string(enemy.id));
            if (selected) {
                auto ring = engine_.newCircle(cellsGroup_.get(), 2.2f * state_->cellSize);
                ring->x = cellLeft(start.column);
                ring->y = cellTop(start.row);
                ring->fill = {255, 255, 255, 40};
            }
        }
    }

    void drawMessages() {
        messagesGroup_->removeAll();
        auto labelsGroup = engine_.newGroup(messagesGroup_.get());
        auto markersGroup = engine_.newGroup(messagesGroup_.get());
        std::vector<engine::Rect> placed;
        std::size_t labels = 0;
        const float s = state_->cellSize;
        for (const LevelMessage& m : allMessages()) {
            if (!m.cell) continue;
            const float x = cellLeft(m.cell->column);
            const float y = cellTop(m.cell->row);
            // Markers stay above every label, so that no label hides another message's cell.
            auto marker = engine_.newRect(markersGroup.get(), s + 2, s + 2);
            marker->anchorX = marker->anchorY = 0;
            marker->x = x - 1;
            marker->y = y - 1;
            marker->fill = {0, 0, 0, 0};
            marker->stroke = PROBLEM;
            marker->strokeWidth = 1.5f;
            if (labels >= MAX_MESSAGE_LABELS) continue;
            ++labels;
            // Beside the cell, on the side with room, and below any label already there.
            auto text = label(engine_, labelsGroup.get(), m.text, TEXT_SIZE, TEXT, 0, 0);
            const float w = text->width() * 0.5f + 6;
            const float h = text->height() * 0.5f + 2;
            float left = x + s + 4;
            if (left + w > MAP_WIDTH) left = std::max(0.0f, x - 4 - w);
            float top = std::clamp(y + s / 2 - h / 2, 0.0f, MAP_HEIGHT - h);
            for (int tries = 0; tries < 20; ++tries) {
                const bool overlaps = std::any_of(placed.begin(), placed.end(), [&](const engine::Rect& r) {
                    return left < r.x + r.width && r.x < left + w && top < r.y + r.height && r.y < top + h;
                });
                if (!overlaps) break;
                top = top + h + 1 > MAP_HEIGHT - h ? 0 : top + h + 1;
            }
            placed.push_back({left, top, w, h});
            auto back = box(engine_, labelsGroup.get(), left, top, w, h, {20, 10, 10, 215});
            back->stroke = PROBLEM;
            back->strokeWidth = 1;
            text->toFront();
            text->x = left + 3;
            text->y = top + h / 2;
            segment(labelsGroup.get(), x + s / 2, y + s / 2, left < x ? left + w : left, top + h / 2, 1,
                    PROBLEM);
        }
    }

    Gesture currentGesture() const {
        Gesture g;
        g.cursor = state_->cursor;
        if (drag_) {
            g.anchor = drag_->anchor;
            g.stroke = drag_->stroke;
        } else {
            g.anchor = state_->keyAnchor.value_or(state_->cursor);
        }
        return g;
    }

    void drawOverlay() {
        overlayGroup_->removeAll();
        const float s = state_->cellSize;
        const Gesture g = currentGesture();
        // What the tool will change, before it changes: the anchor of a two-point tool waits for
        // its second point.
        const bool waiting = takesTwoPoints(state_->tool) && !drag_ && !state_->keyAnchor;
        if (!waiting) {
            for (const GridSpot& spot : previewCells(level(), state_->tool, g)) {
                box(engine_, overlayGroup_.get(), cellLeft(spot.column), cellTop(spot.row), s, s, PREVIEW);
            }
        }
        if (const std::optional<GridSpot> anchor =
                drag_ ? std::optional<GridSpot>(drag_->anchor) : state_->keyAnchor) {
            auto a = box(engine_, overlayGroup_.get(), cellLeft(anchor->column), cellTop(anchor->row), s, s,
                         {0, 0, 0, 0});
            a->stroke = GOLD;
            a->strokeWidth = 1.5f;
        }
        auto cursor = box(engine_, overlayGroup_.get(), cellLeft(state_->cursor.column) - 1,
                          cellTop(state_->cursor.row) - 1, s + 2, s + 2, {0, 0, 0, 0});
        cursor->stroke = {255, 255, 255, 255};
        cursor->strokeWidth = 1.5f;
    }

    void drawChrome() {
        const bool unsaved = !state_->saved || !(*state_->saved == level());
        title_->setText(levelName(state_->file) + (unsaved ? " *" : ""));
        timeLabel_->setText("Time " + std::to_string(level().targetTime) + " s");
        for (std::size_t i = 0; i < tools_.size(); ++i) {
            const bool chosen = toolList()[i].tool == state_->tool;
            tools_[i].face->fill = chosen ? GOLD : PANEL;
            tools_[i].face->strokeWidth = 0;
            tools_[i].text->color = chosen ? Color{30, 30, 30, 255} : TEXT;
        }
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            commands_[i].face->stroke = commandFocus_ == i ? GOLD : Color{0, 0, 0, 0};
            commands_[i].face->strokeWidth = commandFocus_ == i ? 1.5f : 0;
        }
        tools_[toolIndex()].face->stroke = paletteFocus_ ? Color{255, 255, 255, 255} : Color{0, 0, 0, 0};
        tools_[toolIndex()].face->strokeWidth = paletteFocus_ ? 1.5f : 0;
        undo_.text->color = state_->history.canUndo() ? TEXT : DIM_TEXT;
        redo_.text->color = state_->history.canRedo() ? TEXT : DIM_TEXT;
        const std::vector<LevelMessage> messages = allMessages();
        std::string line = state_->status;
        if (line.empty()) {
            const std::size_t n = messages.size();
            line = n == 0 ? (patrolRun_ ? "Checking the patrols..." : "No problems found")
                          : std::to_string(n) + (n == 1 ? " problem: " : " problems; first: ") +
                                messages.front().text;
        }
        const std::string where =
            " (" + std::to_string(state_->cursor.column) + ", " + std::to_string(state_->cursor.row) + ")";
        status_->setText(toolList()[toolIndex()].label + where + "  " + line);
        status_->color = state_->status.empty() && !messages.empty() ? Color{255, 150, 140, 255} : TEXT;
        drawProofMark();
    }

    /// While a proof runs, its progress bar; otherwise the mark of the level as it stands.
    void drawProofMark() {
        const custom::LevelProof* proof = state_->proof.get();
        prove_.text->setText(proof ? "Stop" : "Prove");
        if (proof) {
            const double done = std::clamp(proof->progress(), 0.0, 1.0);
            proofFill_->w = static_cast<float>(done) * PROOF_BOX.width;
            proofFill_->fill = GOLD;
            proofText_->setText("Proving " + std::to_string(static_cast<int>(done * 100)) + "%");
            proofText_->color = {20, 20, 20, 255};
            proofBox_->fill = {120, 110, 70, 255};
            return;
        }
        proofFill_->w = state_->proven ? PROOF_BOX.width : 0;
        proofFill_->fill = START;
        proofBox_->fill = PANEL;
        proofText_->setText(proofMarkText(state_->proven));
        proofText_->color = state_->proven ? Color{20, 20, 20, 255} : DIM_TEXT;
    }

    // ------------------------------------------------------------------ the view

    /// Picks the largest zoom that shows the whole level (when `keepZoom`, only scrolls to the
    /// cursor).
    void fitView(bool keepZoom) {
        const EditLevel& l = level();
        if (!keepZoom) state_->cellSize = fitCellSize(l.cells.width, l.cells.height);
        state_->cursor.row = std::clamp(state_->cursor.row, 1, l.cells.height);
        state_->cursor.column = std::clamp(state_->cursor.column, 1, l.cells.width);
        scrollToCursor();
    }

    /// Scrolls so the cursor is inside the view with a cell to spare; true when the view moved.
    bool scrollToCursor() {
        const EditLevel& l = level();
        const int cols = visibleColumns();
        const int rows = visibleRows();
        auto follow = [](int first, int at, int visible, int size) {
            if (at < first + 1) first = at - 1;
            if (at > first + visible - 3) first = at - visible + 3;
            return std::clamp(first, 1, std::max(1, size - visible + 2));
        };
        const int column = follow(state_->firstColumn, state_->cursor.column, cols, l.cells.width);
        const int row = follow(state_->firstRow, state_->cursor.row, rows, l.cells.height);
        const bool moved = column != state_->firstColumn || row != state_->firstRow;
        state_->firstColumn = column;
        state_->firstRow = row;
        return moved;
    }

    void zoom(int step) {
        const float factor = step > 0 ? ZOOM_STEP : 1 / ZOOM_STEP;
        state_->cellSize =
            std::clamp(std::round(state_->cellSize * factor * 2) / 2, MIN_CELL_SIZE, MAX_CELL_SIZE);
        scrollToCursor();
        redrawAll();
    }

    std::optional<GridSpot> cellAt(float x, float y) const {
        const float lx = x - MAP_X;
        const float ly = y - MAP_Y;
        if (lx < 0 || ly < 0 || lx >= MAP_WIDTH || ly >= MAP_HEIGHT) return std::nullopt;
        GridSpot spot{state_->firstRow + static_cast<int>(ly / state_->cellSize),
                      state_->firstColumn + static_cast<int>(lx / state_->cellSize)};
        if (!level().cells.inside(spot.row, spot.column)) return std::nullopt;
        return spot;
    }

    void moveCursor(GridSpot to) {
        const EditLevel& l = level();
        to.row = std::clamp(to.row, 1, l.cells.height);
        to.column = std::clamp(to.column, 1, l.cells.width);
        if (to.row == state_->cursor.row && to.column == state_->cursor.column) return;
        state_->cursor = to;
        if (drag_ && !takesTwoPoints(state_->tool)) {
            // A painting drag paints every cell it passes, also between two far touch samples.
            for (const GridSpot& s : lineCells(drag_->last, to)) drag_->stroke.push_back(s);
            drag_->last = to;
        }
        state_->status.clear();
        if (scrollToCursor()) {
            drawCells();
            drawMessages();
        }
        drawOverlay();
        drawChrome();
    }

    // ------------------------------------------------------------------ edits

    /// Every message the checks have for the level as it stands: the file's rules and the design
    /// checks first, then the patrol check's.
    std::vector<LevelMessage> allMessages() const {
        std::vector<LevelMessage> all = state_->messages;
        if (state_->patrolMessages)
            all.insert(all.end(), state_->patrolMessages->begin(), state_->patrolMessages->end());
        return all;
    }

    /// Runs the patrol check on the file that holds the level as it stands (the working copy, or
    /// the level file itself when nothing is unsaved), in the game itself only (`gameExecutable`).
    /// A headless run (a script) waits for it, so that the same input always shows the same screen.
    void startPatrolCheck() {
        patrolRun_.reset();
        state_->patrolMessages.reset();
        if (!isPlayable(level()) || !hasPatrollers(level())) {
            state_->patrolMessages.emplace();
            return;
        }
        const fs::path program = gameExecutable();
        if (program.empty()) {
            state_->patrolMessages.emplace();
            return;
        }
        std::error_code ec;
        const fs::path copy = workingCopyPath(state_->file);
        patrolRun_ = std::make_unique<PatrolCheckRun>(program, fs::exists(copy, ec) ? copy : state_->file);
        if (engine_.isHeadless()) {
            patrolRun_->wait();
            takePatrolResult();
        }
    }

    void takePatrolResult() {
        if (!patrolRun_ || !patrolRun_->done()) return;
        state_->patrolMessages = patrolMessages(level(), patrolRun_->failures());
        patrolRun_.reset();
    }

    void afterChange() {
        // The check running reads the working copy that is written again now.
        patrolRun_.reset();
        state_->messages = checkLevel(level());
        // A proof stands for the content it proved: an edit leaves the level not proven (an undo
        // back to that content proven again).
        readProofMark();
        // The working copy holds every change at once: a crash loses nothing.
        const std::string why = writeWhole(workingCopyPath(state_->file), toLevelFileText(level()));
        if (!why.empty()) {
            // One console line a session: the screen says it again on every change.
            if (!state_->toldWorkingCopyFailure) {
                std::fprintf(stderr, "ERROR: Cannot write the working copy of %s: %s\n",
                             app::printable(state_->file.string()).c_str(), why.c_str());
            }
            state_->toldWorkingCopyFailure = true;
            state_->status = "Cannot keep a working copy: " + why;
        }
        startPatrolCheck();
        redrawAll();
    }

    void endGesture(const Gesture& gesture) {
        std::string why;
        int selected = state_->selectedRoute;
        const Tool tool = state_->tool;
        const bool changed = state_->history.apply(
            [&](EditLevel& l) { return applyGesture(l, tool, gesture, selected, why); });
        state_->selectedRoute = selected;
        state_->status = why;
        if (tool == Tool::route && !changed && why.empty())
            state_->status = "Route of patroller " + std::to_string(selected) + ": place its waypoints";
        if (changed) {
            afterChange();
        } else {
            redrawAll();
        }
    }

    /// Keys and pads: a press of the apply button. Two-point tools take their first point first.
    void applyAtCursor() {
        if (takesTwoPoints(state_->tool) && !state_->keyAnchor) {
            state_->keyAnchor = state_->cursor;
            drawOverlay();
            return;
        }
        Gesture g = currentGesture();
        state_->keyAnchor.reset();
        endGesture(g);
    }

    void undo() {
        state_->keyAnchor.reset();
        if (state_->history.undo()) {
            state_->status = "Undone";
            afterChange();
        }
    }

    void redo() {
        state_->keyAnchor.reset();
        if (state_->history.redo()) {
            state_->status = "Redone";
            afterChange();
        }
    }

    void changeTargetTime(int step) {
        const int to = level().targetTime + step;
        if (state_->history.apply([to](EditLevel& l) { return setTargetTime(l, to); })) afterChange();
    }

    void selectTool(Tool tool) {
        state_->tool = tool;
        state_->keyAnchor.reset();
        state_->status.clear();
        drawOverlay();
        drawChrome();
    }

    void cycleTool(int step) {
        const int n = static_cast<int>(toolList().size());
        selectTool(toolList()[static_cast<std::size_t>((static_cast<int>(toolIndex()) + step + n) % n)].tool);
    }

    std::size_t toolIndex() const {
        for (std::size_t i = 0; i < toolList().size(); ++i) {
            if (toolList()[i].tool == state_->tool) return i;
        }
        return 0;
    }

    void save() {
        const std::string why = writeWhole(state_->file, toLevelFileText(level()));
        if (!why.empty()) {
            std::fprintf(stderr, "ERROR: Cannot save the level file %s: %s\n",
                         app::printable(state_->file.string()).c_str(), why.c_str());
            state_->status = "Not saved: " + why;
        } else {
            std::error_code ec;
            const bool checking = patrolRun_ != nullptr;
            // A check still reading the working copy goes on with the file, which now holds the same.
            patrolRun_.reset();
            fs::remove(workingCopyPath(state_->file), ec);
            state_->saved = level();
            state_->savedText = toLevelFileText(level());
            if (checking) startPatrolCheck();
            state_->status = "Saved " + state_->file.filename().string();
        }
        drawChrome();
    }

    void testPlay() {
        if (!isPlayable(level())) {
            state_->status = "Cannot play yet: " + state_->messages.front().text;
            drawChrome();
            return;
        }
        state_->keyAnchor.reset();
        app_.game.testPlay = app::TestPlay{toDesc(level()), SCENE_EDITOR, levelName(state_->file)};
        engine_.scenes().gotoScene(screens::SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
    }

    /// "Prove" starts a proof of the level as it stands; while one runs the same button stops it.
    void prove() {
        if (state_->proof) {
            state_->proof.reset();
            state_->status = "Proof stopped";
        } else if (!isPlayable(level())) {
            state_->status = "Cannot prove yet: " + state_->messages.front().text;
        } else {
            std::string why;
            state_->proof = startProof(state_->file, currentText(*state_), state_->childArgs, why);
            proofBarShown_ = false;
            state_->status = state_->proof ? "Proving: the automatic player plays the level" : why;
        }
        drawChrome();
    }

    /// Takes a proof's end: the line saying how it ended and the mark of the level as it stands.
    void takeProof() {
        if (!state_->proof || !state_->proof->done()) return;
        state_->status = proofEndLine(*state_->proof, currentText(*state_));
        state_->proof.reset();
        readProofMark();
        drawChrome();
    }

    void readProofMark() { state_->proven = custom::validProof(state_->file, currentText(*state_)); }

    void leave() {
        // A proof nobody will see the end of stops with the editor.
        state_->proof.reset();
        engine_.scenes().gotoScene(state_->backScene, engine::SceneEffect::SlideFromLeft);
    }

    // ------------------------------------------------------------------ input

    struct Drag {
        int touch = 0;
        GridSpot anchor;
        GridSpot last;
        std::vector<GridSpot> stroke;
    };

    bool onMapTouch(const engine::TouchEvent& e) {
        if (engine_.scenes().isChanging()) return true;
        const std::optional<GridSpot> at = cellAt(e.x, e.y);
        switch (e.phase) {
            case engine::TouchPhase::Began:
                if (!at) return true;
                engine_.input().setFocus(mapFrame_.lock(), e.id);
                state_->keyAnchor.reset();
                state_->cursor = *at;
                drag_ = Drag{e.id, *at, *at, {}};
                drawOverlay();
                break;
            case engine::TouchPhase::Moved:
                if (drag_ && drag_->touch == e.id) {
                    const GridSpot edgeClamped = at.value_or(clampToView(e.x, e.y));
                    moveCursor(edgeClamped);
                }
                break;
            case engine::TouchPhase::Ended:
                if (drag_ && drag_->touch == e.id) {
                    engine_.input().setFocus(nullptr, e.id);
                    if (at) state_->cursor = *at;
                    const Gesture g = currentGesture();
                    drag_.reset();
                    endGesture(g);
                }
                break;
            case engine::TouchPhase::Cancelled:
                engine_.input().setFocus(nullptr, e.id);
                drag_.reset();
                drawOverlay();
                break;
        }
        return true;
    }

    GridSpot clampToView(float x, float y) const {
        const float lx = std::clamp(x - MAP_X, 0.0f, MAP_WIDTH - 1);
        const float ly = std::clamp(y - MAP_Y, 0.0f, MAP_HEIGHT - 1);
        return {state_->firstRow + static_cast<int>(ly / state_->cellSize),
                state_->firstColumn + static_cast<int>(lx / state_->cellSize)};
    }

    void onFrame() {
        if (patrolRun_ && patrolRun_->done()) {
            takePatrolResult();
            drawMessages();
            drawChrome();
        }
        if (state_->proof) {
            // A headless run (a script) shows the bar on one frame and then waits for the proof, so
            // the same input always shows the same screen; a player's editor goes on while it fills.
            if (engine_.isHeadless() && proofBarShown_) state_->proof->wait();
            proofBarShown_ = true;
            if (state_->proof->done()) {
                takeProof();
            } else {
                drawProofMark();
            }
        }
        // The mouse's cursor follows the pointer over the level while no button is held.
        const engine::Point p = engine_.input().pointer();
        const bool movedPointer = p.x != lastPointer_.x || p.y != lastPointer_.y;
        lastPointer_ = p;
        if (!movedPointer || drag_ || !engine_.input().mouseSeen()) return;
        if (const std::optional<GridSpot> at = cellAt(p.x, p.y)) moveCursor(*at);
    }

    bool onKey(const engine::KeyEvent& e) {
        if (engine_.scenes().isChanging() || engine_.input().isCapturingKeys()) return false;
        const std::string& k = e.keyName;
        if (k == "Left Ctrl" || k == "Right Ctrl") control_ = e.phase == engine::KeyPhase::Down;
        if (k == "Left Shift" || k == "Right Shift") shift_ = e.phase == engine::KeyPhase::Down;
        using engine::PadButton;
        const PadButton b = e.fromPad ? e.button : PadButton::None;
        // What may leave the scene (a press of a command, test-play, back) acts on the release, as
        // the game's keys do, and only on a release whose press came here: the release of a key
        // that opened the editor, or of one that left it, belongs to the other scene.
        const std::string held = (e.fromPad ? "pad " : "key ") + k;
        const bool released = e.phase == engine::KeyPhase::Up;
        if (!released) {
            held_.insert(held);
        } else if (held_.erase(held) == 0) {
            return true;
        }
        const bool onRelease = k == "Space" || k == "Return" || b == PadButton::A || k == "F5" ||
                               b == PadButton::Start || e.action() == engine::KeyAction::Back;
        if (released != onRelease) return true;
        const int step = shift_ ? 5 : 1;
        GridSpot c = state_->cursor;
        if (commandFocus_ || paletteFocus_) return onFocusKey(e, b);
        if (k == "Left" || b == PadButton::DpadLeft) {
            if (c.column == 1) return focusPalette();
            moveCursor({c.row, c.column - step});
        } else if (k == "Right" || b == PadButton::DpadRight) {
            moveCursor({c.row, c.column + step});
        } else if (k == "Up" || b == PadButton::DpadUp) {
            if (c.row == 1) {
                commandFocus_ = 0;
                drawChrome();
                return true;
            }
            moveCursor({c.row - step, c.column});
        } else if (k == "Down" || b == PadButton::DpadDown) {
            moveCursor({c.row + step, c.column});
        } else if (k == "Space" || k == "Return" || b == PadButton::A) {
            applyAtCursor();
        } else if ((k == "Tab" && !shift_) || b == PadButton::RightShoulder) {
            cycleTool(1);
        } else if ((k == "Tab" && shift_) || b == PadButton::LeftShoulder) {
            cycleTool(-1);
        } else if ((control_ && k == "Z" && !shift_) || b == PadButton::X) {
            undo();
        } else if ((control_ && (k == "Y" || k == "Z")) || b == PadButton::Y) {
            redo();
        } else if (control_ && k == "S") {
            save();
        } else if (k == "F5" || b == PadButton::Start) {
            testPlay();
        } else if (k == "=" || k == "+" || k == "Keypad +" || b == PadButton::RightStick) {
            zoom(1);
        } else if (k == "-" || k == "Keypad -" || b == PadButton::LeftStick) {
            zoom(-1);
        } else if (k == "[") {
            changeTargetTime(-1);
        } else if (k == "]") {
            changeTargetTime(1);
        } else if (e.action() == engine::KeyAction::Back) {
            // Back first lets go of a waiting first point, then leaves.
            if (state_->keyAnchor) {
                state_->keyAnchor.reset();
                drawOverlay();
            } else {
                leave();
            }
        }
        return true;
    }

    bool focusPalette() {
        paletteFocus_ = true;
        drawChrome();
        return true;
    }

    /// Keys and pads on the top bar (left and right between its buttons, the apply button presses
    /// one) or on the palette (up and down between the tools); down or right goes back to the level.
    bool onFocusKey(const engine::KeyEvent& e, engine::PadButton b) {
        using engine::PadButton;
        const std::string& k = e.keyName;
        const bool press = k == "Space" || k == "Return" || b == PadButton::A;
        const bool back = e.action() == engine::KeyAction::Back;
        if (paletteFocus_) {
            if (k == "Up" || b == PadButton::DpadUp) cycleTool(-1);
            if (k == "Down" || b == PadButton::DpadDown) cycleTool(1);
            if (k == "Right" || b == PadButton::DpadRight || press || back) paletteFocus_ = false;
        } else {
            const std::size_t n = commands_.size();
            if (k == "Left" || b == PadButton::DpadLeft) commandFocus_ = (*commandFocus_ + n - 1) % n;
            if (k == "Right" || b == PadButton::DpadRight) commandFocus_ = (*commandFocus_ + 1) % n;
            if (k == "Down" || b == PadButton::DpadDown || back) commandFocus_.reset();
            if (press) {
                // The action may leave the scene: nothing of the view is touched after it.
                const std::function<void()> action = commands_[*commandFocus_].action;
                action();
                return true;
            }
        }
        drawChrome();
        return true;
    }

    app::App& app_;
    engine::Engine& engine_;
    std::shared_ptr<EditorState> state_;
    engine::GroupPtr group_;
    engine::GroupPtr mapGroup_;
    engine::GroupPtr cellsGroup_;
    engine::GroupPtr overlayGroup_;
    engine::GroupPtr messagesGroup_;
    std::weak_ptr<engine::RectShape> mapFrame_;
    std::shared_ptr<engine::Text> title_;
    std::shared_ptr<engine::Text> timeLabel_;
    std::shared_ptr<engine::Text> status_;
    PlainButton undo_;
    PlainButton redo_;
    PlainButton prove_;
    std::shared_ptr<engine::RectShape> proofBox_;
    std::shared_ptr<engine::RectShape> proofFill_;
    std::shared_ptr<engine::Text> proofText_;
    /// Whether a frame has shown the running proof's bar since it began.
    bool proofBarShown_ = false;
    /// The top bar's buttons and the zoom's, left to right: keys and pads reach them by moving up off
    /// the level, as they reach the palette by moving left off it.
    std::vector<PlainButton> commands_;
    std::optional<std::size_t> commandFocus_;
    bool paletteFocus_ = false;
    std::vector<PlainButton> tools_;
    screens::LetterboxBars bars_;
    engine::ListenerId keyListener_ = 0;
    engine::ListenerId frameListener_ = 0;
    engine::Point lastPointer_;
    std::optional<Drag> drag_;
    std::unique_ptr<PatrolCheckRun> patrolRun_;
    bool control_ = false;
    bool shift_ = false;
    /// Keys and pad buttons pressed while the editor was shown and not released yet.
    std::set<std::string> held_;
};

engine::GroupPtr newEditorScene(app::App& app, const std::shared_ptr<EditorState>& state) {
    // Coming back from a test-play: whatever way the level was left, it is over.
    app.game.testPlay.reset();
    auto group = std::make_shared<engine::Group>();
    auto view = std::make_shared<EditorView>(app, state, group);
    view->build();
    // The view lives as long as the scene's group; its listeners and bars go with it.
    auto holder = std::make_shared<std::shared_ptr<EditorView>>(view);
    group->addRemovalHook([holder] {
        if (*holder) (*holder)->detach();
        holder->reset();
    });
    return group;
}

}  // namespace

bool openEditor(app::App& app, const fs::path& levelFile, const std::string& backScene,
                std::vector<std::string> proofRunArgs) {
    OpenedLevel opened = openForEditing(levelFile);
    if (!opened.level) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return false;
    }
    auto state = std::make_shared<EditorState>(levelFile, backScene, std::move(proofRunArgs), *opened.level);
    state->saved = opened.inFile;
    if (opened.inFile) state->savedText = levels::readCustomLevelFile(levelFile).text;
    state->proven = custom::validProof(levelFile, currentText(*state));
    if (opened.fromWorkingCopy) state->status = "Unsaved changes of the last session are back";
    state->messages = checkLevel(state->history.current());
    // Where the player starts, or the middle.
    const EditLevel& level = state->history.current();
    state->cursor = {level.cells.height / 2, level.cells.width / 2};
    for (int r = 1; r <= level.cells.height; ++r) {
        const std::size_t at = level.cells.rows[static_cast<std::size_t>(r - 1)].find('p');
        if (at != std::string::npos) state->cursor = {r, static_cast<int>(at) + 1};
    }
    app.engine.scenes().define(SCENE_EDITOR, [&app, state] { return newEditorScene(app, state); });
    app.engine.scenes().gotoScene(SCENE_EDITOR, engine::SceneEffect::SlideFromRight);
    return true;
}

}  // namespace editor
