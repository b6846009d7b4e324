#pragma once

#include "synth.h"

/// The game's music: a desert-flavoured loop (D Phrygian dominant, frame drums, plucked lead) in
/// sections: intro, A, B, A an octave down, a half-time bridge, B, A and a turnaround.
namespace sound {

/// A stereo pair of equal-length channels.
struct Stereo {
    Samples left, right;
};

/// Length of the loop in samples: 56 bars of 4 beats at 105 beats a minute (128 s).
int musicLoopLength();

/// Renders the loop. Every note and echo that rings past the end is wrapped round to the
/// beginning, so the last sample runs straight into the first and the loop has no seam.
Stereo renderMusic();

}  // namespace sound
