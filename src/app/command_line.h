#pragma once
// The game's command line.

#include <optional>
#include <string>

namespace app {

struct CommandLine {
    std::string dataDir;    ///< replaces the documents directory
    std::string assetsDir;  ///< searched first for images and sounds
    bool headless = false;
    long frames = -1;  ///< quit after this many frames; < 0 runs until quit
    std::string scriptFile;
    std::string screenshotFile;
    int windowWidth = 0;  ///< 0: the default (960 × 640 in a window, 480 × 320 headless)
    int windowHeight = 0;
    std::string renderer;  ///< "software" or "gpu"; empty: chosen by what the GL driver is
    bool help = false;
    bool version = false;  ///< print the name and version and exit
    /// Print when the first frame was presented, the peak memory and when shutdown began (benchmarks).
    bool measure = false;
    int dumpPack = 0;  ///< with dumpLevel: print that level as the builder reads it, as JSON
    int dumpLevel = 0;
    int startPack = 0;  ///< with startLevel: go straight into that level, as if picked in its chooser
    int startLevel = 0;
    bool autoplay = false;     ///< the automatic player plays autoplayPack / autoplayLevel
    bool autoplayAll = false;  ///< ... or every level of both packs in turn
    int autoplayPack = 0;
    int autoplayLevel = 0;
    bool human = false;            ///< the automatic player plays with a person's limits
    int players = 1;               ///< with --autoplay: 1, or 2 automatic players together
    unsigned seed = 1;             ///< the automatic player's seed
    std::string recordFile;        ///< every input event of the run is written here as a script
    bool noAttract = false;        ///< the idle main menu stays still (no demonstration)
    std::string editFile;          ///< start in the level editor on this level file
    std::string checkPatrolsFile;  ///< run the patrol check on this level file, print its failures, exit
};

/// Parses argv; on a bad option returns nothing and sets `error` to one line saying what is wrong.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error);

/// The game's name and version, one line: what --version prints and --help begins with.
std::string versionText();

/// The text printed by --help.
std::string usageText();

}  // namespace app
