#pragma once

#include <vector>

#include "synth.h"

/// The game's music: a desert-flavoured loop (D Phrygian dominant, frame drums, plucked lead) in
/// sections: intro, A, B, A an octave down, a half-time bridge, B, A and a turnaround. The lead and
/// the bed are placed apart: the oud left, the ney right, the pad across both.
namespace sound {

/// A stereo pair of equal-length channels.
struct Stereo {
    Samples left, right;
};

/// Length of the loop in samples: 56 bars of 4 beats at 105 beats a minute (128 s).
int musicLoopLength();

/// Length of a bar in samples (4 beats at 105 a minute).
int musicBarLength();

/// The sections in order, each as its number of bars (they add up to the loop).
std::vector<int> musicSectionBars();

/// Renders the loop. Every note and echo that rings past the end is wrapped round to the
/// beginning, so the last sample runs straight into the first and the loop has no seam.
Stereo renderMusic();

}  // namespace sound
