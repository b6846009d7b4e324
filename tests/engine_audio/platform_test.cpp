/*
 * Checks how Platform turns its configuration into a name, an environment, a documents folder and
 * a record of requested links. The folder is settled during construction, so each test prepares
 * the file system and environment variables first. Temporary folders keep the results away from
 * the user's own data, and link opening stays switched off.
 */
#include "engine/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/temp_dir.h"

namespace {

using engine::Platform;
using engine::PlatformConfig;
using testing_support::TempDir;

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset, which differs from set but empty;
        // restoring must keep that distinction.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Not copied, so the name must outlive the object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

PlatformConfig config(std::string name, std::string environment, std::string documentsDir,
                      bool openLinks = false) {
    PlatformConfig c;
    c.name = std::move(name);
    c.environment = std::move(environment);
    c.documentsDir = std::move(documentsDir);
    c.openLinks = openLinks;
    return c;
}

TEST(Platform, NameIsConfiguredOrTheSystems) {
    TempDir docs;
    EXPECT_EQ(Platform(config("Android", "", docs.str())).name(), "Android");
    EXPECT_EQ(Platform(config("", "", docs.str())).name(), SDL_GetPlatform());
}

TEST(Platform, EnvironmentIsDeviceUnlessConfiguredSimulator) {
    struct Case {
        const char* configured;
        const char* expected;
    };
    TempDir docs;
    // The match is exact and case-sensitive: "Simulator" and unknown words fall back to "device".
    for (const Case c : {Case{"simulator", "simulator"}, Case{"", "device"}, Case{"device", "device"},
                         Case{"Simulator", "device"}, Case{"emulator", "device"}}) {
        EXPECT_EQ(Platform(config("", c.configured, docs.str())).environment(), c.expected) << c.configured;
    }
}

TEST(Platform, AConfiguredDocumentsFolderIsCreatedAndLosesItsTrailingSeparator) {
    TempDir tmp;
    // Neither level exists yet, so missing parents must be created too.
    const std::string wanted = tmp.str() + "/save/games";
    Platform platform(config("", "", wanted + "//"));
    EXPECT_EQ(platform.documentsDirectory(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST(Platform, TheDefaultDocumentsFolderIsSdlsPerUserFolderWithoutAnOrganisationLevel) {
    TempDir tmp;
    // SDL reads this variable for its per-user folder on Linux, so it has to be set before the
    // Platform is constructed.
    ScopedEnv xdg("XDG_DATA_HOME", tmp.str());
    Platform platform(PlatformConfig{});
    EXPECT_EQ(platform.documentsDirectory(), tmp.str() + "/Dunebolt");
    EXPECT_TRUE(std::filesystem::is_directory(platform.documentsDirectory()));
}

TEST(Platform, AFolderThatCannotBeMadeIsKeptForTheStoreToReport) {
    TempDir tmp;
    std::ofstream(tmp / "plain-file") << "x";
    // A regular file stands where a parent folder is needed, so creation fails whatever the user's
    // permissions.
    const std::string impossible = tmp.str() + "/plain-file/sub";
    Platform platform(config("", "", impossible));
    EXPECT_EQ(platform.documentsDirectory(), impossible);
    EXPECT_FALSE(std::filesystem::exists(impossible));
}

TEST(Platform, LinksAreRecordedAndOnlyOpenedWhenAllowed) {
    TempDir docs;
    Platform platform(config("", "", docs.str(), false));
    // False says nothing was opened; the address is still recorded, unaltered and in order of
    // request.
    EXPECT_FALSE(platform.openURL("market://details?id=com.example.dunebolt"));
    EXPECT_FALSE(platform.openURL("itms-apps://example.com/x?type=Purple+Software&id=1"));
    ASSERT_EQ(platform.openedUrls().size(), 2u);
    EXPECT_EQ(platform.openedUrls()[0], "market://details?id=com.example.dunebolt");
    EXPECT_EQ(platform.openedUrls()[1], "itms-apps://example.com/x?type=Purple+Software&id=1");
}

}  // namespace
