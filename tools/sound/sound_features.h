#pragma once

#include "synth.h"

/// Measures that tell sounds apart by ear: how long, how bright, how sharp the onset.
namespace sound {

struct Features {
    double duration = 0;  ///< s from the onset until the level last stands within 30 dB of its peak
    double centroid = 0;  ///< Hz, the spectrum's centre of gravity (magnitude-weighted, whole sound)
    double attack = 0;    ///< s for the level to rise from 10 % to 90 % of its peak
};

/// The level is the RMS over 1 ms, read every 0.25 ms.
Features measureFeatures(const Samples& s);

}  // namespace sound
