#pragma once

#include <optional>
#include <string>

#include "loudness.h"
#include "music.h"
#include "synth.h"

/// Brings each sound to its loudness with headroom left for the MP3 round trip.
namespace sound {

/// Highest true peak a written sound may reach, dBTP (the decoder must never clip).
inline constexpr double kTruePeakCeiling = -1.0;

/// Peak limiter: lowers the gain smoothly (1.5 ms ahead of each peak, 50 ms to recover) so that
/// no sample exceeds `ceiling` (linear, 0..1). Quiet passages pass unchanged.
void limitPeaks(Samples& s, float ceiling);

/// An effect as written and read back.
struct Mastered {
    Samples decoded;
    Loudness loudness;
};

/// Scales and limits `raw` and writes it as MP3 at `path` until the decoded file's loudest
/// momentary window is within 0.25 LU of `targetLufs` and its true peak is under the ceiling.
/// Returns nothing after one console line when the file cannot be written or the targets not met.
std::optional<Mastered> masterEffect(const std::string& path, const Samples& raw, double targetLufs);

/// Scales the music to an integrated loudness of `targetLufs`; false after one console line
/// when that would take its true peak over the ceiling.
bool masterMusic(Stereo& music, double targetLufs, Loudness& measured);

}  // namespace sound
