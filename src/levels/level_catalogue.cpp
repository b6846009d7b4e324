/*
 * Reads level files from disk, checks them and keeps the outcome of each by pack and level number.
 * `readDirectory` builds a file name for each expected level, `readLevelFile` loads its bytes, and
 * `readLevelText` parses and checks them. A failed level is printed and stored as an empty entry,
 * so one bad file does not stop the rest. Lookups go through `find`, which turns numbers counted
 * from 1 into vector indexes.
 */
#include "levels/level_catalogue.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <system_error>

#include "levels/level_rules.h"

namespace levels {

std::string levelFileName(int pack, int level) {
    return "pack_" + std::to_string(pack) + "_level_" + std::to_string(level) + ".level";
}

LevelReadResult readLevelText(std::string_view text) {
    ParsedLevelFile file = parseLevelFile(text);
    // The size check goes first because `readGrids` allocates cells for the declared width and
    // height; the rule check follows it so that it can look at the grids as read.
    if (std::optional<LevelFileError> error = checkGridSize(file)) {
        return {std::nullopt, std::move(error)};
    }
    readGrids(file.desc);
    if (std::optional<LevelFileError> error = checkLevelRules(file)) {
        return {std::nullopt, std::move(error)};
    }
    return {std::move(file.desc), std::nullopt};
}

LevelReadResult readLevelFile(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return {std::nullopt, LevelFileError{0, "the level file is missing or cannot be read"}};
    }
    // Read in one go at the size the file has now, then on to its end in case it grew meanwhile. A
    // read that fails part way leaves the text read until then, which the rules then judge (so a
    // folder under a level's name reads as an empty file).
    std::error_code noSize;
    const std::uintmax_t size = std::filesystem::file_size(path, noSize);
    // Without a known size nothing is expected up front, and the loop further down reads the whole
    // content in 4096-byte pieces.
    const std::size_t expected = noSize ? 0 : static_cast<std::size_t>(size);
    // Not cleared first: the read fills what is used.
    const auto buffer = std::make_unique_for_overwrite<char[]>(expected);
    const std::size_t got = std::fread(buffer.get(), 1, expected, file.get());
    if (got < expected) {
        return readLevelText({buffer.get(), got});
    }
    // This extra read normally finds the end of the file, and the text is then parsed straight
    // from `buffer` without a copy into a string.
    char more[4096];
    std::size_t extra = std::fread(more, 1, sizeof more, file.get());
    if (extra == 0) {
        return readLevelText({buffer.get(), got});
    }
    std::string grown(buffer.get(), got);
    for (; extra > 0; extra = std::fread(more, 1, sizeof more, file.get())) {
        grown.append(more, extra);
    }
    return readLevelText(grown);
}

std::string levelErrorLine(const std::filesystem::path& path, const LevelFileError& error) {
    return "ERROR: Level file " + path.string() + ", line " + std::to_string(error.line) + ": " + error.rule;
}

LevelCatalogue LevelCatalogue::readDirectory(const std::filesystem::path& dir,
                                             const std::vector<int>& levelsPerPack, std::ostream& console) {
    LevelCatalogue catalogue;
    for (std::size_t p = 0; p < levelsPerPack.size(); ++p) {
        auto& pack = catalogue.packs_.emplace_back();
        for (int l = 1; l <= levelsPerPack[p]; ++l) {
            std::filesystem::path path = dir / levelFileName(static_cast<int>(p) + 1, l);
            LevelReadResult result = readLevelFile(path);
            if (result.error) {
                console << levelErrorLine(path, *result.error) << '\n';
            }
            // Pushed for a broken level too, as an empty optional: level L must stay at index L -
            // 1, or the later levels of the pack would move down by one.
            pack.push_back(std::move(result.desc));
        }
    }
    console.flush();
    return catalogue;
}

// Tells two cases apart: null for numbers out of range, and a pointer to an empty optional for a
// level that failed to read. The pointer leads into `packs_`, so it must not outlive the
// catalogue.
const std::optional<LevelDesc>* LevelCatalogue::find(int pack, int level) const {
    if (pack < 1 || pack > numPacks() || level < 1 || level > numLevels(pack)) {
        return nullptr;
    }
    return &packs_[pack - 1][level - 1];
}

std::optional<LevelDesc> LevelCatalogue::load(int pack, int level) const {
    const std::optional<LevelDesc>* entry = find(pack, level);
    if (entry == nullptr || !entry->has_value()) {
        return std::nullopt;
    }
    return **entry;
}

bool LevelCatalogue::isAvailable(int pack, int level) const {
    const std::optional<LevelDesc>* entry = find(pack, level);
    return entry != nullptr && entry->has_value();
}

int LevelCatalogue::numLevels(int pack) const {
    if (pack < 1 || pack > numPacks()) {
        return 0;
    }
    return static_cast<int>(packs_[pack - 1].size());
}

}  // namespace levels
