#pragma once

#include <string>
#include <vector>

#include "synth.h"

/// A review sheet of the game's sounds: one row per sound with its waveform and spectrogram.
namespace sound {

struct SheetRow {
    std::string title;  ///< file name
    std::string notes;  ///< the measured figures, one line
    Samples mono;
};

/// Writes the sheet as a PNG; false after one console line on failure.
bool writeSoundSheet(const std::string& path, const std::vector<SheetRow>& rows);

}  // namespace sound
