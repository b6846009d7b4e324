#pragma once
// What the game asks of the system: platform name, environment, documents folder, opening links.

#include <string>
#include <vector>

namespace engine {

struct PlatformConfig {
    std::string name;          ///< empty: the system's (SDL_GetPlatform)
    std::string environment;   ///< "device" or "simulator"; empty: "device"
    std::string documentsDir;  ///< empty: SDL's per-user pref path for "Dunebolt"
    bool openLinks = true;     ///< false: links are only recorded (tests, headless runs)
};

class Platform {
  public:
    explicit Platform(PlatformConfig config);

    /// The configured name, else SDL's ("Linux", "Windows", "Mac OS X", "Android", …).
    const std::string& name() const { return name_; }
    /// "simulator" when configured so, otherwise "device".
    const std::string& environment() const { return environment_; }
    /// The folder that survives restarts; created when missing (left as it is when it cannot be made,
    /// so the store can report it). Ends without a separator.
    const std::string& documentsDirectory() const { return documentsDir_; }
    /// Records the link and, when links are opened, hands it to the system. Returns whether the
    /// system accepted it; false when links are only recorded.
    bool openURL(const std::string& url);
    /// Every link asked for so far, oldest first.
    const std::vector<std::string>& openedUrls() const { return opened_; }

  private:
    std::string name_;
    std::string environment_;
    std::string documentsDir_;
    bool openLinks_;
    std::vector<std::string> opened_;
};

}  // namespace engine
