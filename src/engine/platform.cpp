#include "engine/platform.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

constexpr const char* APP_FOLDER = "Dunebolt";

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// The per-user folder SDL would use, worked out by the same rule, for when SDL_GetPrefPath fails
// (it returns nothing when it cannot create the folder). The store then reports the folder it
// cannot write, instead of the game writing somewhere unexpected.
std::string fallbackPrefPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + APP_FOLDER;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + APP_FOLDER;
    return APP_FOLDER;
}

std::string prefPath() {
    // An empty organisation gives ".../Dunebolt/" rather than ".../<org>/Dunebolt/".
    char* sdlPath = SDL_GetPrefPath("", APP_FOLDER);
    if (!sdlPath) return fallbackPrefPath();
    std::string path = sdlPath;
    SDL_free(sdlPath);
    return path;
}

}  // namespace

Platform::Platform(PlatformConfig config)
    : name_(config.name.empty() ? std::string(SDL_GetPlatform()) : config.name),
      environment_(config.environment == "simulator" ? "simulator" : "device"),
      documentsDir_(
          withoutTrailingSeparators(config.documentsDir.empty() ? prefPath() : config.documentsDir)),
      openLinks_(config.openLinks) {
    // A folder that cannot be made stays as it is: the progress store reports it when it opens there.
    std::error_code ignored;
    std::filesystem::create_directories(documentsDir_, ignored);
}

bool Platform::openURL(const std::string& url) {
    opened_.push_back(url);
    if (!openLinks_) return false;
    // SDL starts the system's opener without a shell, so the link cannot become a command.
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
