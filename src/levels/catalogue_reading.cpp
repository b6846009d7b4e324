/*
 * Reads the level catalogue on a std::async thread and hands it, with the lines it printed, to the
 * first caller that needs it.
 */
#include "levels/catalogue_reading.h"

#include <ostream>
#include <sstream>

namespace levels {

CatalogueReading::CatalogueReading(std::filesystem::path dir, std::vector<int> levelsPerPack,
                                   std::ostream& console, bool beginNow)
    : dir_(std::move(dir)), levelsPerPack_(std::move(levelsPerPack)), console_(console) {
    if (beginNow) begin();
}

void CatalogueReading::begin() {
    if (begun_) return;
    begun_ = true;
    // The thread works on copies and its own stream, so it touches neither this object nor the
    // console.
    reading_ = std::async(std::launch::async, [dir = dir_, perPack = levelsPerPack_] {
        std::ostringstream lines;
        LevelCatalogue catalogue = LevelCatalogue::readDirectory(dir, perPack, lines);
        return Read{std::move(catalogue), lines.str()};
    });
}

const LevelCatalogue& CatalogueReading::catalogue() {
    begin();
    // get() leaves the future invalid, so later calls go straight to the stored catalogue and
    // print nothing.
    if (reading_.valid()) {
        read_ = reading_.get();
        console_ << read_.consoleLines << std::flush;
    }
    return read_.catalogue;
}

}  // namespace levels
