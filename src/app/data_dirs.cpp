/*
 * Works out the folders for assets, levels and the per-user cache from the executable's place, the
 * file system and the environment. An installed data folder ends the search early; otherwise the
 * build tree's folders and those beside the executable are combined. Paths are only composed here,
 * and no folder is created.
 */
#include "app/data_dirs.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    // The error_code overload does not throw: a path that is missing or cannot be examined counts
    // as no directory.
    return fs::is_directory(path, ec);
}

}  // namespace

DataDirs findDataDirs(const fs::path& exeDir, const std::string& assetsOverride,
                      const fs::path& installedData, const BuildTreeDirs& buildTree) {
    DataDirs dirs;
    if (!assetsOverride.empty()) dirs.assets.push_back(assetsOverride);

    // For example, /usr/bin with ../share/dunebolt becomes /usr/share/dunebolt, worked out on the
    // text alone.
    const fs::path installed = (exeDir / installedData).lexically_normal();
    if (isDirectory(installed)) {
        dirs.assets.push_back((installed / "assets").string());
        dirs.levels = (installed / "levels").string();
        return dirs;
    }

    dirs.assets.push_back(buildTree.assets);
    dirs.assets.push_back((exeDir / "assets").string());
    // The levels beside the executable, else the source tree's (named beside it when neither exists).
    const fs::path beside = exeDir / "levels";
    dirs.levels = !isDirectory(beside) && isDirectory(buildTree.levels) ? buildTree.levels : beside.string();
    return dirs;
}

fs::path installedDataFolder() {
    return DUNEBOLT_INSTALLED_DATA_DIR;
}

DataDirs findDataDirs(const fs::path& exeDir, const std::string& assetsOverride,
                      const BuildTreeDirs& buildTree) {
    return findDataDirs(exeDir, assetsOverride, installedDataFolder(), buildTree);
}

std::string cacheFolder() {
    // A relative XDG_CACHE_HOME is to be ignored: it would name a folder wherever the game starts.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::string(cache) + "/dunebolt";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/dunebolt";
    return {};
}

std::string fontPathsMemoFile() {
    const std::string folder = cacheFolder();
    // An empty folder stays empty; appending to it would name /font-paths in the root directory.
    return folder.empty() ? folder : folder + "/font-paths";
}

}  // namespace app
