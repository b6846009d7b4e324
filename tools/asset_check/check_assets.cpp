// Fails the build when an asset that the game names is missing from the generated set.
//
//   check_assets --manifest assets/manifest.tsv --source src --assets build/assets [--levels levels]
//
// Checks every manifest row, and every file name spelt out in the game's source, for the file
// itself and, for images, its _2x twin; with --levels also every floor tile that a level's tiling
// names and every level's preview, with their twins (the level-art capture makes those). Prints one
// line per missing file.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "app/config.h"
#include "asset_check/manifest.h"
#include "asset_check/source_scan.h"
#include "levels/level_catalogue.h"
#include "world/floor_tiles.h"

namespace {

bool isImage(const std::string& file) {
    auto ext = std::filesystem::path(file).extension().string();
    return ext == ".png" || ext == ".jpg";
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, sourceDir, assetDir, levelsDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest")
            manifestPath = argv[i + 1];
        else if (key == "--source")
            sourceDir = argv[i + 1];
        else if (key == "--assets")
            assetDir = argv[i + 1];
        else if (key == "--levels")
            levelsDir = argv[i + 1];
    }
    if (manifestPath.empty() || sourceDir.empty() || assetDir.empty()) {
        std::fprintf(stderr,
                     "usage: check_assets --manifest FILE --source DIR --assets DIR [--levels DIR]\n");
        return 2;
    }
    auto rows = assets::readManifest(manifestPath);
    if (!rows) return 1;

    int missing = 0;
    std::set<std::string> reported;
    auto require = [&](const std::string& file, const std::string& why) {
        if (std::filesystem::is_regular_file(std::filesystem::path(assetDir) / file)) return;
        if (!reported.insert(file).second) return;
        std::fprintf(stderr, "ERROR: missing asset %s (%s)\n", file.c_str(), why.c_str());
        ++missing;
    };
    for (const auto& row : *rows) {
        require(row.file, "listed in the manifest");
        if (row.isImage()) require(assets::twinName(row.file), "double-size twin of " + row.file);
    }
    auto named = assets::scanSourceTree(sourceDir);
    for (const auto& n : named) {
        std::string where = "named at " + n.source + ":" + std::to_string(n.line);
        require(n.file, where);
        if (isImage(n.file)) require(assets::twinName(n.file), "double-size twin, " + where);
    }
    // The floor art of every level the game reads.
    std::size_t levelFiles = 0;
    if (!levelsDir.empty()) {
        const std::vector<int> perPack(app::NUM_TOTAL_LEVELS.begin(), app::NUM_TOTAL_LEVELS.end());
        const auto catalogue = levels::LevelCatalogue::readDirectory(levelsDir, perPack, std::cerr);
        for (int pack = 1; pack <= catalogue.numPacks(); ++pack) {
            for (int level = 1; level <= catalogue.numLevels(pack); ++level) {
                const auto desc = catalogue.load(pack, level);
                if (!desc) continue;  // the catalogue has said why
                const std::string stem = "pack_" + std::to_string(pack) + "_level_" + std::to_string(level);
                const std::string why = "floor art of " + stem + ", made by the level-art capture";
                std::vector<std::string> files = {stem + "_preview.jpg"};
                for (const auto& tile :
                     world::floorTiles(pack, level, 10.0f * desc->diagramWidth, 10.0f * desc->diagramHeight))
                    files.push_back(tile.fileName);
                for (const std::string& file : files) {
                    require(file, why);
                    require(assets::twinName(file), why);
                    levelFiles += 2;
                }
            }
        }
    }
    if (missing > 0) {
        std::fprintf(stderr, "check_assets: %d asset file(s) missing from %s\n", missing, assetDir.c_str());
        return 1;
    }
    std::printf(
        "check_assets: all %zu manifest files, %zu names in the code and %zu level art files are present\n",
        rows->size(), named.size(), levelFiles);
    return 0;
}
