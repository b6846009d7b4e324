#include "app/data_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Layout {
    const char* name;
    std::vector<const char*> folders;  // made under the temporary root
    const char* exeDir;
    const char* assetsOverride;
    std::vector<const char*> assets;  // expected, relative to the root ("BUILD" for the build tree's)
    const char* levels;
};

std::string resolve(const TempDir& root, const std::string& dir, const app::BuildTreeDirs& buildTree) {
    if (dir == "BUILD") return buildTree.assets;
    if (dir == "SOURCE") return buildTree.levels;
    return (root / dir).string();
}

TEST(DataDirs, InstalledGamesReadOnlyTheirOwnDataAndBuildsFallBackOnTheirTree) {
    const std::vector<Layout> layouts = {
        {"installed",
         {"usr/bin", "usr/share/dunebolt/assets", "usr/share/dunebolt/levels", "build/assets", "src/levels"},
         "usr/bin",
         "",
         {"usr/share/dunebolt/assets"},
         "usr/share/dunebolt/levels"},
        {"installed with --assets",
         {"usr/bin", "usr/share/dunebolt"},
         "usr/bin",
         "mine",
         {"mine", "usr/share/dunebolt/assets"},
         "usr/share/dunebolt/levels"},
        {"build tree",
         {"build/levels", "build/assets", "src/levels"},
         "build",
         "",
         {"BUILD", "build/assets"},
         "build/levels"},
        {"copy without levels beside it",
         {"copy", "src/levels"},
         "copy",
         "mine",
         {"mine", "BUILD", "copy/assets"},
         "SOURCE"},
        {"nothing anywhere", {"lone"}, "lone", "", {"BUILD", "lone/assets"}, "lone/levels"},
    };
    for (const Layout& layout : layouts) {
        TempDir root;
        for (const char* folder : layout.folders) fs::create_directories(root / folder);
        const app::BuildTreeDirs buildTree{(root / "build" / "assets").string(),
                                           (root / "src" / "levels").string()};

        const app::DataDirs dirs = app::findDataDirs(
            root / layout.exeDir,
            *layout.assetsOverride ? (root / layout.assetsOverride).string() : std::string(), buildTree);

        std::vector<std::string> expectedAssets;
        for (const char* dir : layout.assets) expectedAssets.push_back(resolve(root, dir, buildTree));
        EXPECT_EQ(dirs.assets, expectedAssets) << layout.name;
        EXPECT_EQ(dirs.levels, resolve(root, layout.levels, buildTree)) << layout.name;
    }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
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
        const ScopedEnv cache("XDG_CACHE_HOME", cacheHome);
        EXPECT_EQ(app::cacheFolder(), folder) << cacheHome;
    }
}

}  // namespace
