#pragma once
// The player's own levels: every "*.level" file of a folder (`levels/` in the player's data folder),
// in name order. Anything may lie there, so each file is read defensively: only a regular file of at
// most MAX_CUSTOM_LEVEL_BYTES, UTF-8 text, then the level file's own rules.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_catalogue.h"

namespace levels {

/// Name of the player's levels folder inside the data folder.
inline constexpr const char* CUSTOM_LEVELS_FOLDER = "levels";
/// Largest custom level file read, bytes: a 1000 × 1000 grid with a few route grids.
inline constexpr std::uintmax_t MAX_CUSTOM_LEVEL_BYTES = 8u << 20;
/// Most files the list takes; further ones (in name order) are left out.
inline constexpr std::size_t MAX_CUSTOM_LEVELS = 1000;
/// The extension of a level file.
inline constexpr std::string_view LEVEL_FILE_EXTENSION = ".level";

/// One file of the player's levels folder.
struct CustomLevelFile {
    /// Its name in the folder, e.g. "my_arena.level"; keys its best score and its proof.
    std::string fileName;
    std::filesystem::path path;
};

/// The "*.level" entries of `dir` (files or not: the reading judges them), sorted by name byte for
/// byte; empty when the folder is missing or unreadable. Hidden names (starting with '.') are skipped.
std::vector<CustomLevelFile> listCustomLevels(const std::filesystem::path& dir);

/// A custom level file as read: its bytes (empty when it could not be read) and the outcome.
struct CustomLevelRead {
    std::string text;
    LevelReadResult result;
};

/// Reads `path` without following it anywhere a level file cannot be (not a regular file, too large,
/// unreadable: an error on line 0) and checks it: UTF-8 text, then `readLevelText`. Never blocks on a
/// pipe or a device.
CustomLevelRead readCustomLevelFile(const std::filesystem::path& path);

/// `readLevelText` for text that must also be valid UTF-8 (the reasons shown quote the file).
LevelReadResult readCustomLevelText(std::string_view text);

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isUtf8(std::string_view text);

/// The reason a level is broken as one short line: "line 12: the level grid has no ..." (line 0 gives
/// the rule alone). Control characters become blanks.
std::string reasonLine(const LevelFileError& error);

/// A 64-bit FNV-1a hash of `bytes`, as 16 lower-case hex digits: names one content of a level file.
std::string contentHash(std::string_view bytes);

/// `fileName` with its ".level" extension taken off, for showing: bytes that are no UTF-8 and control
/// characters become '?', and a title longer than `maxBytes` is cut at a character's start and ends
/// in "...".
std::string levelTitle(std::string_view fileName, std::size_t maxBytes = 64);

}  // namespace levels
