/*
 * Fills the service settings from a text file and the environment. The file's text is parsed into
 * a name-to-value map, then each field is looked up on its own: environment first, map second, and
 * otherwise the default from the struct stays. An unreadable file therefore just means an empty
 * map.
 */
#include "app/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/console_text.h"
#include "app/data_files.h"

namespace app {

namespace {

// Stripping "\r" lets files with Windows line endings parse cleanly, since getline removes only
// the "\n".
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::map<std::string, std::string> readSettingsText(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value may contain more of them: "A = b=c" stores "b=c"
        // under "A".
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return values;
}

ServiceSettings loadServiceSettings(const std::string& documentsDir, const std::string& platformName) {
    // Missing or unusable (a pipe would block an ordinary read forever): no settings from the file.
    const std::string path = documentsDir + "/" + SETTINGS_FILE_NAME;
    std::string text, why;
    if (!readRegularFile(path, text, why)) {
        text.clear();
        // The error_code overload keeps exists() from throwing; a file that simply isn't there
        // gives no warning.
        std::error_code missing;
        if (std::filesystem::exists(path, missing))
            std::fprintf(stderr,
                         "WARNING: Cannot read the settings %s (%s); only the environment's are used\n",
                         printable(path).c_str(), why.c_str());
    }
    const auto file = readSettingsText(text);
    auto lookup = [&](const std::string& name, std::string& field) {
        // Tests for presence, not content: a variable set to an empty string still overrides both
        // the file and the default.
        if (const char* env = std::getenv(("DUNEBOLT_" + name).c_str())) {
            field = env;
        } else if (auto it = file.find(name); it != file.end()) {
            field = it->second;
        }
    };
    ServiceSettings s;
    lookup("OF_PRODUCT_KEY", s.OF_PRODUCT_KEY);
    lookup("OF_PRODUCT_SECRET", s.OF_PRODUCT_SECRET);
    lookup("OF_TITLE", s.OF_TITLE);
    lookup("OF_APP_ID", s.OF_APP_ID);
    lookup("OF_LEADERBOARD_ID", s.OF_LEADERBOARD_ID);
    // The one field whose looked-up name depends on the platform; on Android the plain
    // FLURRY_APP_KEY is not consulted, even when the Android name is absent.
    lookup(platformName == "Android" ? "FLURRY_APP_KEY_ANDROID" : "FLURRY_APP_KEY", s.FLURRY_APP_KEY);
    lookup("INNERACTIVE_APP_ID", s.INNERACTIVE_APP_ID);
    lookup("ANDROID_PACKAGE_NAME", s.ANDROID_PACKAGE_NAME);
    lookup("APPLE_APP_ID", s.APPLE_APP_ID);
    lookup("APP_STORE_HOST", s.APP_STORE_HOST);
    lookup("APP_STORE_URL", s.APP_STORE_URL);
    return s;
}

}  // namespace app
