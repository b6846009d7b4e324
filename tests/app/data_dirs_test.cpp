/*
 * Checks where the game looks for its assets and levels: in the data folder its build installs, in
 * the build tree, or beside the executable. The layout table builds real folders under a temporary
 * root, calls the search with that root's paths and compares ordered lists of paths. A second test
 * leaves the layout out and expects the built-in one. The last test covers the cache folder, which
 * depends on environment variables, so they are replaced for its duration and put back afterwards.
 */
#include "app/data_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// One row of the table. Paths are kept relative because the temporary root differs for each row;
// an empty assetsOverride means that no override is given.
struct Layout {
    const char* name;
    std::vector<const char*> folders;  // made under the temporary root
    const char* exeDir;
    const char* installedData;  // relative to exeDir, as the build names it
    const char* assetsOverride;
    std::vector<const char*> assets;  // expected, relative to the root ("BUILD" for the build tree's)
    const char* levels;
};

// Turns a table entry into the path the search should give. BUILD and SOURCE stand for the build
// tree's two folders, whatever the row; other text is taken below the root.
std::string resolve(const TempDir& root, const std::string& dir, const app::BuildTreeDirs& buildTree) {
    if (dir == "BUILD") return buildTree.assets;
    if (dir == "SOURCE") return buildTree.levels;
    return (root / dir).string();
}

// The installed data folder decides by its own existence: in the "--assets" row its assets and
// levels subfolders are not made, yet both are expected. Where that folder is absent, the assets
// list gets the build tree's folder and then the one beside the executable, even if neither
// exists.
TEST(DataDirs, InstalledGamesReadOnlyTheirOwnDataAndBuildsFallBackOnTheirTree) {
    const std::vector<Layout> layouts = {
        {"installed",
         {"usr/bin", "usr/share/dunebolt/assets", "usr/share/dunebolt/levels", "build/assets", "src/levels"},
         "usr/bin",
         "../share/dunebolt",
         "",
         {"usr/share/dunebolt/assets"},
         "usr/share/dunebolt/levels"},
        {"installed with --assets",
         {"usr/bin", "usr/share/dunebolt"},
         "usr/bin",
         "../share/dunebolt",
         "mine",
         {"mine", "usr/share/dunebolt/assets"},
         "usr/share/dunebolt/levels"},
        {"installed in the games layout",
         {"usr/games", "usr/share/games/dunebolt", "usr/share/dunebolt", "build/assets", "src/levels"},
         "usr/games",
         "../share/games/dunebolt",
         "",
         {"usr/share/games/dunebolt/assets"},
         "usr/share/games/dunebolt/levels"},
        // Another layout's data folder is not this build's: the executable reads its build tree.
        {"other layout's data only",
         {"usr/games", "usr/share/dunebolt", "build/assets", "src/levels"},
         "usr/games",
         "../share/games/dunebolt",
         "",
         {"BUILD", "usr/games/assets"},
         "SOURCE"},
        {"build tree",
         {"build/levels", "build/assets", "src/levels"},
         "build",
         "../share/dunebolt",
         "",
         {"BUILD", "build/assets"},
         "build/levels"},
        {"copy without levels beside it",
         {"copy", "src/levels"},
         "copy",
         "../share/dunebolt",
         "mine",
         {"mine", "BUILD", "copy/assets"},
         "SOURCE"},
        {"nothing anywhere",
         {"lone"},
         "lone",
         "../share/dunebolt",
         "",
         {"BUILD", "lone/assets"},
         "lone/levels"},
    };
    for (const Layout& layout : layouts) {
        TempDir root;
        for (const char* folder : layout.folders) fs::create_directories(root / folder);
        // Both names are passed in every row, including rows that never create these folders.
        const app::BuildTreeDirs buildTree{(root / "build" / "assets").string(),
                                           (root / "src" / "levels").string()};

        const app::DataDirs dirs = app::findDataDirs(
            root / layout.exeDir,
            *layout.assetsOverride ? (root / layout.assetsOverride).string() : std::string(),
            layout.installedData, buildTree);

        std::vector<std::string> expectedAssets;
        for (const char* dir : layout.assets) expectedAssets.push_back(resolve(root, dir, buildTree));
        // The vectors compare element by element, so the order of the search counts: an override
        // comes first. In the "build tree" row the same folder is expected twice.
        EXPECT_EQ(dirs.assets, expectedAssets) << layout.name;
        EXPECT_EQ(dirs.levels, resolve(root, layout.levels, buildTree)) << layout.name;
    }
}

// Without a layout named, the game looks where this build installs its data.
TEST(DataDirs, TheBuildsOwnLayoutIsTheDefault) {
    TempDir root;
    const fs::path exeDir = root / "usr" / "games";
    // Normalised because the installed folder may climb with "..", while the expected paths are
    // written without it.
    const fs::path data = (exeDir / app::installedDataFolder()).lexically_normal();
    // Joining an absolute path would discard exeDir, and the next lines would then create folders
    // outside the temporary root.
    ASSERT_FALSE(app::installedDataFolder().is_absolute());
    fs::create_directories(exeDir);
    fs::create_directories(data);
    const app::DataDirs dirs =
        app::findDataDirs(exeDir, "", {(root / "build").string(), (root / "src").string()});
    EXPECT_EQ(dirs.assets, std::vector<std::string>{(data / "assets").string()});
    EXPECT_EQ(dirs.levels, (data / "levels").string());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // An unset variable leaves old_ empty, so the destructor can tell it from one set to an
        // empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // The pointer is kept, not the text, so the name must outlive the object; the tests pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirs, TheCacheFolderFollowsAnAbsoluteXdgCacheHomeAndIgnoresARelativeOne) {
    const ScopedEnv home("HOME", "/home/player");
    for (const auto& [cacheHome, folder] :
         std::vector<std::pair<const char*, const char*>>{{"/var/cache/me", "/var/cache/me/dunebolt"},
                                                          {"relative/cache", "/home/player/.cache/dunebolt"},
                                                          {".", "/home/player/.cache/dunebolt"},
                                                          {"", "/home/player/.cache/dunebolt"}}) {
        // Made anew on each pass, so every value is undone before the next is set.
        const ScopedEnv cache("XDG_CACHE_HOME", cacheHome);
        EXPECT_EQ(app::cacheFolder(), folder) << cacheHome;
    }
}

}  // namespace
