#pragma once
// Reading the level catalogue on a thread of its own, so that the game's start does not wait for the
// level files: the reading begins when asked (the game asks once its first frame is out) and goes
// on meanwhile; whoever needs a level waits for it.

#include <filesystem>
#include <future>
#include <iosfwd>
#include <string>
#include <vector>

#include "levels/level_catalogue.h"

namespace levels {

class CatalogueReading {
  public:
    /// Reads `dir` as `LevelCatalogue::readDirectory` does, beginning now or, with `beginNow` false,
    /// at `begin`. The lines about broken or missing files are kept, and printed on `console` by the
    /// first call of `catalogue`, on the caller's thread.
    CatalogueReading(std::filesystem::path dir, std::vector<int> levelsPerPack, std::ostream& console,
                     bool beginNow = true);
    CatalogueReading(const CatalogueReading&) = delete;
    CatalogueReading& operator=(const CatalogueReading&) = delete;

    /// Begins the reading on its thread, unless it has begun.
    void begin();
    /// The catalogue; the first call begins the reading if need be and waits until it is done. Call
    /// these from one thread only.
    const LevelCatalogue& catalogue();

  private:
    struct Read {
        LevelCatalogue catalogue;
        std::string consoleLines;
    };

    std::filesystem::path dir_;
    std::vector<int> levelsPerPack_;
    std::ostream& console_;
    bool begun_ = false;
    std::future<Read> reading_;
    Read read_;
};

}  // namespace levels
