#pragma once

#include <optional>
#include <string>

#include "synth.h"

/// Reads back what the encoder wrote, so that loudness and peaks are checked on what the game plays.
namespace sound {

/// Decodes a mono 44.1 kHz MP3 file (libmpg123) to float samples, keeping values past full scale
/// so overs can be seen. Returns nothing after one console line when the file cannot be decoded.
std::optional<Samples> decodeMp3(const std::string& path);

}  // namespace sound
