#pragma once
// What the game asks of the system: platform name, environment, documents folder, opening links.

#include <string>
#include <vector>

namespace engine {

struct PlatformConfig {
    std::string name;           ///< empty: the system's (SDL_GetPlatform)
    std::string environment;    ///< "device" or "simulator"; empty: "device"
    std::string documentsDir;   ///< empty: SDL's per-user pref path for "Dunebolt"
    bool openLinks = true;      ///< false: links are only recorded (tests, headless runs)
};

class Platform {
public:
    explicit Platform(PlatformConfig config);

    const std::string& name() const { return name_; }
    const std::string& environment() const { return environment_; }
    /// The folder that survives restarts; created when missing. Ends without a separator.
    const std::string& documentsDirectory() const { return documentsDir_; }
    /// Opens a link through the system. Returns whether the system accepted it.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    std::string name_;
    std::string environment_;
    std::string documentsDir_;
    bool openLinks_;
    std::vector<std::string> opened_;
};

}  // namespace engine
