#pragma once
// Settings of the outside services. Keys and secrets are never written in the source: they come from
// the environment (DUNEBOLT_<NAME>) or from "settings.ini" (NAME=value lines) in the documents
// directory, the environment winning. Nothing here is ever printed.

#include <map>
#include <string>

namespace app {

/// The settings file's name in the documents directory.
inline constexpr const char* SETTINGS_FILE_NAME = "settings.ini";

struct ServiceSettings {
    std::string OF_PRODUCT_KEY;
    std::string OF_PRODUCT_SECRET;
    std::string OF_TITLE = "Dunebolt";
    std::string OF_APP_ID;
    std::string OF_LEADERBOARD_ID;
    /// The analytics key of the platform the game runs on (Android's, or the other platforms').
    std::string FLURRY_APP_KEY;
    std::string INNERACTIVE_APP_ID;
    std::string ANDROID_PACKAGE_NAME;
    std::string APPLE_APP_ID;
    std::string APP_STORE_HOST = "itunes.apple.com";
    /// The game's page in a desktop store (an http or https address); empty: no rating page on the
    /// desktop, so its Rate button is not shown.
    std::string APP_STORE_URL;
};

/// The NAME=value lines of a settings text: blanks around both trimmed, '#' lines and lines without
/// '=' skipped, a later line winning over an earlier one.
std::map<std::string, std::string> readSettingsText(const std::string& text);

/// Reads the settings for the named platform ("Android" picks the Android analytics key). A settings
/// file that is there but cannot be read (a named pipe, say) gives one console line and no settings.
ServiceSettings loadServiceSettings(const std::string& documentsDir, const std::string& platformName);

}  // namespace app
