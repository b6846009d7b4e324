#pragma once
// Where the game reads its images, sounds and level files, from where its executable lies.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// The folders the game reads its data from.
struct DataDirs {
    std::vector<std::string> assets;  ///< searched in this order for each image and sound
    std::string levels;               ///< the folder of the level files pack_{P}_level_{L}.level
};

/// The folders of the tree the executable was built in (compiled in), for a developer's run.
struct BuildTreeDirs {
    std::string assets;  ///< the generated images and sounds
    std::string levels;  ///< the level files in the source tree
};

/// The data folder of an installed game, relative to its executable's folder, in the layout this
/// build installs: `../share/dunebolt` beside `bin/`, or `../share/games/dunebolt` beside `games/`
/// for the Debian packages.
std::filesystem::path installedDataFolder();

/// An installed game (one whose `installedData` folder, relative to its own folder, exists) reads
/// only its installed data, so a build tree left on the machine never stands in for a missing
/// installed file. Any other executable (the build tree's, or a copy of it) reads the build tree's
/// assets and those beside itself, and the levels beside itself, else the source tree's.
/// `assetsOverride` (the --assets folder, may be empty) is always searched first.
DataDirs findDataDirs(const std::filesystem::path& exeDir, const std::string& assetsOverride,
                      const std::filesystem::path& installedData, const BuildTreeDirs& buildTree);
/// The same for this build's layout (installedDataFolder()).
DataDirs findDataDirs(const std::filesystem::path& exeDir, const std::string& assetsOverride,
                      const BuildTreeDirs& buildTree);

/// The per-user cache folder ($XDG_CACHE_HOME/dunebolt when that is an absolute path, else
/// ~/.cache/dunebolt); empty without a home. What lies in it only saves time and may be deleted.
std::string cacheFolder();
/// The file in the cache folder the font lookups are remembered in between runs ("font-paths").
std::string fontPathsMemoFile();

}  // namespace app
