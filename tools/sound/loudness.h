#pragma once

#include <cmath>

#include "music.h"
#include "synth.h"

/// Loudness as EBU R128 measures it (libebur128), of sounds as the game plays them.
namespace sound {

struct Loudness {
    double momentaryMax = -HUGE_VAL;  ///< loudest 400 ms window, LUFS
    double integrated = -HUGE_VAL;    ///< gated programme loudness, LUFS
    double truePeak = -HUGE_VAL;      ///< highest inter-sample peak, dBTP
    double range = 0;                 ///< loudness range (LRA) of the short-term windows, LU
};

/// A mono effect as the mixer plays it, the same signal on both speakers (counted as dual mono).
/// A sound shorter than 400 ms is measured whole in one momentary window, as if silence followed.
Loudness measureEffect(const Samples& mono);

/// A stereo sound (the music).
Loudness measureStereo(const Stereo& stereo);

}  // namespace sound
