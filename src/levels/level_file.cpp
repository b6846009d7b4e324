/*
 * Parses the line-based text of a level file into a descriptor and then turns its stored grids
 * into cells, route enemies and waypoints. The parser splits the text into lines once and walks
 * them with a shared cursor, `next_`; an entry that opens a grid moves that cursor past the grid's
 * rows and closing tag. The first error is kept and ends the walk. `readGrids` is a separate step
 * that works from the descriptor alone, so it needs the width, height and grid texts to be filled
 * in first.
 */
#include "levels/level_file.h"

#include <charconv>
#include <vector>

#include "levels/grid_text.h"

namespace levels {

namespace {

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be used up: "48" gives 48, while "48x" stops at the x and gives nothing. A
// leading minus is accepted, a leading plus is not, and a number too large for int gives nothing.
std::optional<int> parseWhole(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view dropCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Works on views into the caller's text, which must stay alive until `run` returns; the grids are
// copied into the result. `run` moves the result out, so a parser serves for one run.
class Parser {
  public:
    explicit Parser(std::string_view text) : textEnd_(text.data() + text.size()) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            lines_.push_back(dropCarriageReturn(text.substr(start, end - start)));
            // Steps over the line feed. A text ending in one therefore gives no extra empty line,
            // while an empty line in the middle is kept and still counts in the line numbers.
            start = end + 1;
        }
    }

    ParsedLevelFile run() {
        out_.lines.last = static_cast<int>(lines_.size());
        for (next_ = 0; next_ < lines_.size() && !out_.error;) {
            // The cursor moves on before the entry is handled, so `grid` finds `next_` at the
            // first row after its opener.
            std::size_t index = next_++;
            entry(static_cast<int>(index) + 1, lines_[index]);
        }
        // Missing entries are looked for only after a clean walk. They have no line of their own
        // and are reported on the last line, which is 0 for an empty text.
        if (!out_.error) {
            requirePresent(out_.lines.diagramWidth, "diagramWidth");
            requirePresent(out_.lines.diagramHeight, "diagramHeight");
            requirePresent(out_.lines.targetTime, "targetTime");
            requirePresent(out_.lines.diagram, "diagram");
        }
        return std::move(out_);
    }

  private:
    void fail(int line, std::string rule) {
        // Keeps the first error, so when several entries are missing the first one asked for is
        // reported.
        if (!out_.error) {
            out_.error = LevelFileError{line, std::move(rule)};
        }
    }

    void requirePresent(int line, std::string_view name) {
        if (line == 0) {
            fail(out_.lines.last, "the file has no " + std::string(name) + " entry");
        }
    }

    /// A "name value" entry holding one whole number.
    void number(int line, const std::vector<std::string_view>& words, int& lineSeen, int& value) {
        std::string name(words[0]);
        // Line numbers start at 1, so 0 means the entry has not been seen yet.
        if (lineSeen != 0) {
            fail(line, name + " is given twice (first on line " + std::to_string(lineSeen) + ")");
            return;
        }
        std::optional<int> parsed = words.size() == 2 ? parseWhole(words[1]) : std::nullopt;
        if (!parsed) {
            fail(line, name + " needs one whole number");
            return;
        }
        lineSeen = line;
        value = *parsed;
    }

    /// Reads grid rows after the opener line until the line holding only the tag; `rows` is their
    /// number.
    std::optional<std::string> grid(int line, std::string_view opener, int& rows) {
        if (opener.size() < 3 || opener.substr(0, 2) != "<<") {
            fail(line, "a grid opens with <<TAG and ends with a line holding only TAG");
            return std::nullopt;
        }
        std::string_view tag = opener.substr(2);
        // The rows are found first, so that the text is put together in one allocation; rows that
        // had no carriage return stand in the file just as the text holds them, and are copied at once.
        const std::size_t first = next_;
        std::size_t size = 0;
        bool asInTheFile = true;
        // The closing tag must be the entire line: with tag END, " END" or "END " is still a row.
        // Rows are not split into words either, so a row starting with '#' is grid content and no
        // comment.
        while (next_ < lines_.size() && lines_[next_] != tag) {
            const std::string_view row = lines_[next_++];
            size += row.size() + 1;
            const char* rowEnd = row.data() + row.size();
            // A row that lost a carriage return is followed by '\r' here, which rules out the
            // direct copy. The `textEnd_` test comes first because a grid without its tag can run
            // to the last line, where no character may follow.
            asInTheFile = asInTheFile && rowEnd < textEnd_ && *rowEnd == '\n';
        }
        if (next_ == lines_.size()) {
            fail(line, "the grid opened here never ends (no line holding only " + std::string(tag) + ")");
            return std::nullopt;
        }
        rows = static_cast<int>(next_ - first);
        std::string text;
        if (asInTheFile && rows > 0) {
            // Rows ended by plain line feeds lie back to back, so one copy takes them all: "ab"
            // and "cd" give size 6 and the text "ab\ncd\n". With carriage returns in the file, the
            // branch below builds the same six characters row by row.
            text.assign(lines_[first].data(), size);
        } else {
            text.reserve(size);
            for (std::size_t row = first; row < next_; ++row) {
                text.append(lines_[row]);
                text.push_back('\n');
            }
        }
        ++next_;  // the closing tag
        return text;
    }

    void entry(int line, std::string_view text) {
        std::vector<std::string_view> words = splitWords(text);
        // `splitWords` yields no empty words, so front() is valid. A '#' starts a comment only as
        // the first word: "diagramWidth 48 # wide" has four words and fails.
        if (words.empty() || words[0].front() == '#') {
            return;
        }
        std::string_view name = words[0];
        LevelDesc& desc = out_.desc;
        if (name == "diagramWidth") {
            number(line, words, out_.lines.diagramWidth, desc.diagramWidth);
        } else if (name == "diagramHeight") {
            number(line, words, out_.lines.diagramHeight, desc.diagramHeight);
        } else if (name == "targetTime") {
            number(line, words, out_.lines.targetTime, desc.targetTime);
        } else if (name == "enemyType") {
            std::optional<int> id = words.size() == 3 ? parseWhole(words[1]) : std::nullopt;
            std::optional<int> type = words.size() == 3 ? parseWhole(words[2]) : std::nullopt;
            if (!id || !type) {
                fail(line, "enemyType needs an enemy id and a type, both whole numbers");
            } else if (desc.enemyType.contains(*id)) {
                fail(line, "enemyType " + std::to_string(*id) + " is given twice");
            } else {
                desc.enemyType[*id] = *type;
            }
        } else if (name == "diagram") {
            if (out_.lines.diagram != 0) {
                fail(line,
                     "diagram is given twice (first on line " + std::to_string(out_.lines.diagram) + ")");
                return;
            }
            if (words.size() != 2) {
                fail(line, "diagram is written as: diagram <<TAG");
                return;
            }
            out_.lines.diagram = line;
            if (std::optional<std::string> g = grid(line, words[1], out_.lines.diagramRows)) {
                desc.diagram = std::move(*g);
            }
        } else if (name == "enemyDesc") {
            std::optional<int> id = words.size() == 3 ? parseWhole(words[1]) : std::nullopt;
            if (!id) {
                fail(line, "enemyDesc is written as: enemyDesc <enemy id> <<TAG");
                return;
            }
            if (desc.enemyDesc.contains(*id)) {
                fail(line, "enemyDesc " + std::to_string(*id) + " is given twice");
                return;
            }
            out_.lines.enemyDesc[*id] = line;
            if (std::optional<std::string> g = grid(line, words[2], out_.lines.enemyDescRows[*id])) {
                desc.enemyDesc[*id] = std::move(*g);
            }
        } else {
            fail(line, "unknown entry \"" + std::string(name) + "\"");
        }
    }

    const char* textEnd_;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    ParsedLevelFile out_;
};

}  // namespace

ParsedLevelFile parseLevelFile(std::string_view text) {
    return Parser(text).run();
}

void readGrids(LevelDesc& desc) {
    // The cells come first, since the route enemies are found by scanning them.
    desc.cells = readLevelGrid(desc.diagram, desc.diagramWidth, desc.diagramHeight);
    desc.routeEnemies = declaredRouteEnemies(desc.cells);
    // Drops the routes of an earlier call, so that no id without a grid text keeps old waypoints.
    desc.routes.clear();
    for (const auto& [id, text] : desc.enemyDesc) desc.routes[id] = readRouteGrid(text);
    // Taken from the cells, whose width and height are never negative: 48 cells give 480 pixels.
    desc.levelWidth = static_cast<float>(CELL_SIZE * desc.cells.width);
    desc.levelHeight = static_cast<float>(CELL_SIZE * desc.cells.height);
}

}  // namespace levels
