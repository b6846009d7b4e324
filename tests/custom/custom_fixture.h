#pragma once
// The player's own levels for the Custom list's tests: level texts to put in a levels folder, and the
// list's texts and rows as the display tree holds them.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display_object.h"

namespace custom_testing {

/// The text of a shipped level file.
std::string shippedText(const std::string& fileName);
/// `text` written to `path`, replacing it.
void writeText(const std::filesystem::path& path, const std::string& text);

/// One row of the Custom list as drawn: its texts top to bottom, its opacity, and its Play button.
struct ShownRow {
    std::vector<std::string> texts;
    float alpha = 1;
    engine::DisplayObject* play = nullptr;
    bool playDisabled = false;
    /// The captions of its buttons, left to right.
    std::vector<std::string> buttons;
};
/// The rows under `root`, top to bottom.
std::vector<ShownRow> shownRows(const engine::Group& root);

/// The game's executable in the build tree.
std::string gameExecutable();

}  // namespace custom_testing
