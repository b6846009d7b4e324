#pragma once

#include "synth.h"

/// The game's music: a desert-flavoured loop (D Phrygian dominant, frame drums, plucked lead).
namespace sound {

/// A stereo pair of equal-length channels.
struct Stereo {
    Samples left, right;
};

/// Length of the loop in samples: 16 bars of 4 beats at 105 beats a minute (about 36.6 s).
int musicLoopLength();

/// Renders the loop. Every note and echo that rings past the end is wrapped round to the
/// beginning, so the last sample runs straight into the first and the loop has no seam.
Stereo renderMusic();

}  // namespace sound
