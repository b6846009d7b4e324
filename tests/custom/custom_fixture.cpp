/*
 * Gives the list tests their level files and reads the list back as it is drawn. Files move as raw
 * bytes in both directions, so a copy can be compared exactly. Reading starts at shownRows, which
 * walks the display tree depth first in child order; each row group becomes one record, its
 * buttons kept apart from its other texts. A record's play pointer is borrowed from the tree, so
 * it is good only while that scene's objects live.
 */
#include "custom_fixture.h"

#include <fstream>
#include <iterator>

#include "custom/custom_scenes.h"
#include "screens/ui_button.h"

namespace custom_testing {

std::string shippedText(const std::string& fileName) {
    std::ifstream in(std::filesystem::path(DUNEBOLT_SOURCE_DIR) / "levels" / fileName, std::ios::binary);
    // A file that can't be opened gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

namespace {

void textsUnder(const engine::DisplayObject& object, std::vector<std::string>& texts) {
    if (object.kind() == engine::DisplayKind::Text) {
        texts.push_back(static_cast<const engine::Text&>(object).text());
        return;
    }
    if (object.kind() != engine::DisplayKind::Group) return;
    // A label's shadow and highlight repeat its text: a group's first text is the one read.
    for (const auto& child : static_cast<const engine::Group&>(object).children()) {
        // A fresh list per child limits each child to one entry, however many texts are nested in
        // it.
        std::vector<std::string> inner;
        textsUnder(*child, inner);
        if (!inner.empty()) texts.push_back(inner.back());
    }
}

void findRows(const engine::Group& group, std::vector<ShownRow>& rows) {
    for (const auto& child : group.children()) {
        if (child->kind() != engine::DisplayKind::Group) continue;
        const auto& g = static_cast<const engine::Group&>(*child);
        if (child->name != custom::CUSTOM_ROW_NAME) {
            // Other groups are only containers to search; a row group itself is not searched for
            // further rows.
            findRows(g, rows);
            continue;
        }
        ShownRow row;
        row.alpha = child->alpha;
        for (const auto& part : g.children()) {
            std::vector<std::string> texts;
            textsUnder(*part, texts);
            if (auto* button = dynamic_cast<screens::Button*>(part.get())) {
                if (!texts.empty()) row.buttons.push_back(texts.front());
                if (!texts.empty() && texts.front() == "Play") {
                    row.play = button;
                    row.playDisabled = button->disable;
                }
                // A caption goes to buttons alone, so texts holds just the row's name and status
                // lines.
                continue;
            }
            row.texts.insert(row.texts.end(), texts.begin(), texts.end());
        }
        rows.push_back(std::move(row));
    }
}

}  // namespace

std::vector<ShownRow> shownRows(const engine::Group& root) {
    std::vector<ShownRow> rows;
    findRows(root, rows);
    return rows;
}

std::string gameExecutable() {
    return std::string(DUNEBOLT_BINARY_DIR) + "/dunebolt";
}

}  // namespace custom_testing
