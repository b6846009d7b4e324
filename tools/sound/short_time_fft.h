#pragma once

#include <complex>
#include <vector>

#include "synth.h"

/// Short-time spectra of a mono sound, for the spectral centroid and the sheet's spectrogram.
namespace sound {

/// In-place radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a);

/// Magnitudes of bins 0..size/2-1 of the Hann-windowed `size` samples starting at `start`
/// (samples past either end count as silence). Bin k is k * kRate / size Hz.
std::vector<double> magnitudeSpectrum(const Samples& s, long start, int size);

}  // namespace sound
