#pragma once
// What fontconfig answered for the game's font names, kept in a small file between runs: reading
// fontconfig's configuration costs some 5 ms of every start, more than the rest of the fonts' work.
// A memo holds good only while every file and folder fontconfig read is as it was (each is listed
// with its modification time, missing ones as missing) and the settings it reads from the
// environment are the same; otherwise it is ignored and the lookups run again.

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A file or folder whose change makes the memo stale: its modification time in nanoseconds, or
/// -1 while it does not exist.
struct WatchedPath {
    std::string path;
    long long modified = -1;
};

struct FontPathsMemo {
    std::string environment;           ///< fontConfigEnvironment() when the memo was made
    std::vector<WatchedPath> watched;  ///< what fontconfig read, as it was then
    std::string fallbackPath;          ///< the file of the stand-in for names not found
    /// Each name looked up and the file it resolved to; an empty path: not found (the stand-in).
    std::vector<std::pair<std::string, std::string>> paths;
};

/// The path's modification time in nanoseconds, or -1 when it does not exist.
long long modificationTime(const std::string& path);

/// The environment settings fontconfig's answers depend on (its configuration file and folders, the
/// home and XDG folders, the language), as one text to compare.
std::string fontConfigEnvironment();

/// The memo in `file` when it is readable, well formed and still holds good; nothing otherwise.
std::optional<FontPathsMemo> readFontPathsMemo(const std::string& file);

/// Writes the memo to `file` (its folder made when missing) through a temporary file renamed into
/// place, so a reader never sees half a memo. False when it cannot be written; the game does
/// without it then.
bool writeFontPathsMemo(const std::string& file, const FontPathsMemo& memo);

}  // namespace engine
