#pragma once

#include <vector>

#include "music.h"

/// Measures of the music as a listener takes it in: how wide it sits, and how far its sections
/// differ against how much each changes from bar to bar.
namespace sound {

/// Pearson correlation of the two channels over the whole sound: 1 is mono, 0 two unrelated sides.
double stereoCorrelation(const Stereo& music);

/// One bar as heard: the level (dB) of four bands (under 200 Hz, 200-800 Hz, 800-3000 Hz, over
/// 3000 Hz) and of the side signal against the mid (dB).
using BarFeatures = std::vector<double>;

/// The features of each bar of `barLength` samples.
std::vector<BarFeatures> barFeatures(const Stereo& music, int barLength);

/// How sections stand apart, in dB of the features' distance (root mean square over the features).
struct SectionContrast {
    double smallestChange = 0;  ///< between the means of two sections that follow each other, the least
    double largestInside = 0;   ///< bar to bar within a section, on average: the largest section's figure
};

/// Sections of `sectionBars` bars each, in order round the loop (the last runs into the first).
SectionContrast sectionContrast(const std::vector<BarFeatures>& bars, const std::vector<int>& sectionBars);

}  // namespace sound
