#pragma once
// Reading the level catalogue on a thread of its own, so that the game's start does not wait for the
// level files: start-up begins the reading and goes on; whoever needs a level waits for it.

#include <filesystem>
#include <future>
#include <iosfwd>
#include <string>
#include <vector>

#include "levels/level_catalogue.h"

namespace levels {

class CatalogueReading {
  public:
    /// Starts reading `dir` as `LevelCatalogue::readDirectory` does. The lines about broken or missing
    /// files are kept, and printed on `console` by the first call of `catalogue`, on the caller's thread.
    CatalogueReading(std::filesystem::path dir, std::vector<int> levelsPerPack, std::ostream& console);
    CatalogueReading(const CatalogueReading&) = delete;
    CatalogueReading& operator=(const CatalogueReading&) = delete;

    /// The catalogue; the first call waits until the reading is done. Call from one thread only.
    const LevelCatalogue& catalogue();

  private:
    struct Read {
        LevelCatalogue catalogue;
        std::string consoleLines;
    };

    std::ostream& console_;
    std::future<Read> reading_;
    Read read_;
};

}  // namespace levels
