/*
 * Runs the directory read on a separate thread with its messages buffered in a string, then hands
 * both over when the catalogue is first asked for.
 */
#include "levels/catalogue_reading.h"

#include <ostream>
#include <sstream>

namespace levels {

CatalogueReading::CatalogueReading(std::filesystem::path dir, std::vector<int> levelsPerPack,
                                   std::ostream& console)
    : console_(console),
      reading_(std::async(std::launch::async, [dir = std::move(dir), perPack = std::move(levelsPerPack)] {
          std::ostringstream lines;
          LevelCatalogue catalogue = LevelCatalogue::readDirectory(dir, perPack, lines);
          return Read{std::move(catalogue), lines.str()};
      })) {}

const LevelCatalogue& CatalogueReading::catalogue() {
    // `get` leaves the future invalid, so later calls skip this block and neither wait nor print
    // again.
    if (reading_.valid()) {
        read_ = reading_.get();
        console_ << read_.consoleLines << std::flush;
    }
    return read_.catalogue;
}

}  // namespace levels
