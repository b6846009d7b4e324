#pragma once

#include <string>

#include "music.h"
#include "synth.h"

/// Writers for the two sound file formats the game loads.
namespace sound {

/// Encodes a mono buffer as a constant-bit-rate MP3 (LAME, 128 kbit/s) whose first frame is the
/// Info tag, so that a decoder trims the encoder's delay and padding and the first sample decoded
/// is the buffer's first. No ID3 tags. Returns false after one console line on failure.
bool writeMp3(const std::string& path, const Samples& mono);

/// Writes a 16-bit PCM stereo WAV file.
bool writeWav(const std::string& path, const Stereo& stereo);

}  // namespace sound
