/*
 * Breaks text into lines and stacks them as text objects in one group. Text is cut into
 * paragraphs, then each paragraph is filled word by word, asking the measure callback for the
 * width of every candidate line. The callback uses the font and size the lines are drawn with, so
 * the breaks match what is shown.
 */
#include "screens/wrapped_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/engine.h"

namespace screens {

namespace {

bool isSeparator(char c) {
    // The cast matters because isspace is undefined for negative values, which bytes of non-ASCII
    // text can be where char is signed.
    return c == '-' || std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further newline, find returns npos and min turns it into the text's end.
        // "a\n\nb" gives "a", skips the empty piece at 2, gives "b", and start = 5 ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) paragraphs.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return paragraphs;
}

void wrapParagraph(const std::string& paragraph, float width, const LineMeasure& measure,
                   std::vector<std::string>& lines) {
    std::size_t pos = 0;
    while (pos < paragraph.size() && isSeparator(paragraph[pos])) ++pos;  // nothing leads a paragraph
    std::string current;
    while (pos < paragraph.size()) {
        const std::size_t wordEnd = [&] {
            std::size_t e = pos;
            while (e < paragraph.size() && !isSeparator(paragraph[e])) ++e;
            return e;
        }();
        std::size_t sepEnd = wordEnd;
        while (sepEnd < paragraph.size() && isSeparator(paragraph[sepEnd])) ++sepEnd;
        const std::string word = paragraph.substr(pos, wordEnd - pos);
        const std::string token = paragraph.substr(pos, sepEnd - pos);
        // Here pos is at the end or on a word's first character, so each pass takes at least one
        // character and the loop ends.
        pos = sepEnd;

        // The separators count in the width. At one unit per character and width 5, "ab cd ef"
        // breaks before "cd", because "ab cd " measures 6; the lines are "ab " and "cd ef".
        if (measure(current + token) <= width) {
            current += token;
            continue;
        }
        lines.push_back(current);
        if (measure(word) <= width) {
            current = token;
        } else {
            lines.push_back(word);  // wider than the block: alone, without its separators
            current.clear();
        }
    }
    // Added even when empty, so a paragraph of separators alone still takes up one line.
    lines.push_back(current);
}

}  // namespace

std::vector<std::string> wrapLines(const std::string& text, float width, const LineMeasure& measure) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : splitParagraphs(text))
        wrapParagraph(paragraph, width, measure, lines);
    return lines;
}

engine::GroupPtr autoWrappedText(engine::Engine& engine, const std::string& text, const std::string& font,
                                 float size, engine::Color color, float width) {
    if (text.empty()) return nullptr;
    // Written as a negated test so that NaN is caught too; it comes before the measure, which
    // reads the corrected size.
    if (!(std::isfinite(size) && size > 0)) size = 12;
    const LineMeasure measure = [&](const std::string& line) {
        return engine.renderer().measure(font, size, line).x;
    };

    auto block = engine.newGroup();
    int n = 0;
    for (const std::string& line : wrapLines(text, width, measure)) {
        auto t = engine.newText(block.get(), line, font, size);
        t->anchorX = t->anchorY = 0;
        t->x = 0;
        // At size 12 the tops are at 0, 15.6, 31.2 and so on.
        t->y = WRAPPED_LINE_SPACING * size * static_cast<float>(n++);
        t->color = {color.r, color.g, color.b, 255};
    }
    // Move the lines so that the group's origin is the centre of their bounding box.
    const engine::Rect b = block->localBounds();
    // For a box from 0 to 100 across, cx is 50 and the lines' left edges move to -50; one shift
    // for all keeps their spacing.
    const float cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    for (const auto& child : block->children()) {
        child->x -= cx;
        child->y -= cy;
    }
    return block;
}

}  // namespace screens
