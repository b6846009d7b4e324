// Fails the build when an asset that the game names is missing from the generated set.
//
//   check_assets --manifest assets/manifest.tsv --source src --assets build/assets
//
// Checks every manifest row, and every file name spelt out in the game's source, for the file
// itself and, for images, its _2x twin. Prints one line per missing file.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "asset_check/manifest.h"
#include "asset_check/source_scan.h"

namespace {

bool isImage(const std::string& file) {
    auto ext = std::filesystem::path(file).extension().string();
    return ext == ".png" || ext == ".jpg";
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, sourceDir, assetDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest")
            manifestPath = argv[i + 1];
        else if (key == "--source")
            sourceDir = argv[i + 1];
        else if (key == "--assets")
            assetDir = argv[i + 1];
    }
    if (manifestPath.empty() || sourceDir.empty() || assetDir.empty()) {
        std::fprintf(stderr, "usage: check_assets --manifest FILE --source DIR --assets DIR\n");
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
    if (missing > 0) {
        std::fprintf(stderr, "check_assets: %d asset file(s) missing from %s\n", missing, assetDir.c_str());
        return 1;
    }
    std::printf("check_assets: all %zu manifest files and %zu names in the code are present\n", rows->size(),
                named.size());
    return 0;
}
