#pragma once

#include <string>

#include "music.h"
#include "synth.h"

/// Writers for the two sound file formats the game loads.
namespace sound {

/// Encodes a mono buffer as a constant-bit-rate MP3 (LAME, 128 kbit/s, no tags). Returns false
/// after one console line on failure.
bool writeMp3(const std::string& path, const Samples& mono);

/// Writes a 16-bit PCM stereo WAV file.
bool writeWav(const std::string& path, const Stereo& stereo);

}  // namespace sound
