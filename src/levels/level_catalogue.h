#pragma once
// The catalogue of level files: every pack_{P}_level_{L} file of a levels directory, read once at start-up.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "levels/level_desc.h"
#include "levels/level_file.h"

namespace levels {

/// Name of the file of pack `pack`, level `level` (both from 1), e.g. "pack_1_level_1.level".
std::string levelFileName(int pack, int level);

/// The outcome of reading one level file: the level, or the rule it breaks.
struct LevelReadResult {
    std::optional<LevelDesc> desc;
    std::optional<LevelFileError> error;
};

/// Reads one level text and checks it against the level rules.
LevelReadResult readLevelText(std::string_view text);

/// Reads one level file and checks it; a missing or unreadable file is an error on line 0.
LevelReadResult readLevelFile(const std::filesystem::path& path);

/// The one console line that reports a broken level file, e.g.
/// "ERROR: Level file levels/pack_1_level_3.level, line 12: the level grid has no "p" (player start)".
std::string levelErrorLine(const std::filesystem::path& path, const LevelFileError& error);

/// All levels of all packs. A level whose file is missing or breaks a rule is unavailable: `load` gives
/// nothing for it and it cannot be started. Immutable after reading; cheap to keep for the whole run.
class LevelCatalogue {
  public:
    /// An empty catalogue (no packs).
    LevelCatalogue() = default;

    /// Reads pack_{P}_level_{L} for P = 1 .. levelsPerPack.size() and L = 1 .. levelsPerPack[P - 1] from
    /// `dir`. Every broken or missing file is reported in one line on `console`; reading goes on.
    static LevelCatalogue readDirectory(const std::filesystem::path& dir,
                                        const std::vector<int>& levelsPerPack, std::ostream& console);

    /// A fresh descriptor of pack `pack`, level `level` (both from 1) with empty lists, or nothing when the
    /// level is unavailable or out of range. Every call returns an independent copy.
    std::optional<LevelDesc> load(int pack, int level) const;

    /// Whether pack `pack`, level `level` read cleanly and can be started.
    bool isAvailable(int pack, int level) const;

    /// Number of packs and of levels in a pack (0 for a pack out of range).
    int numPacks() const { return static_cast<int>(packs_.size()); }
    int numLevels(int pack) const;

  private:
    const std::optional<LevelDesc>* find(int pack, int level) const;

    std::vector<std::vector<std::optional<LevelDesc>>> packs_;
};

}  // namespace levels
