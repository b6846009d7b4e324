/*
 * Computes the magnitude spectrum of one windowed stretch of a sound with an in-place radix-2
 * transform.
 */
#include "short_time_fft.h"

#include <cmath>
#include <utility>

namespace sound {

// The length must be a power of two; the result is not scaled by it.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        // j counts with its bits reversed: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

std::vector<double> magnitudeSpectrum(const Samples& s, long start, int size) {
    std::vector<std::complex<double>> a(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        long at = start + i;
        // Places outside the sound read as silence, so `start` may be negative.
        double x = at >= 0 && at < static_cast<long>(s.size()) ? s[static_cast<size_t>(at)] : 0.0;
        a[static_cast<size_t>(i)] = x * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / size));
    }
    fft(a);
    // The upper half would only mirror this one for real input; bin k lies at k * kRate / size Hz.
    std::vector<double> mag(static_cast<size_t>(size / 2));
    for (size_t k = 0; k < mag.size(); ++k) mag[k] = std::abs(a[k]);
    return mag;
}

}  // namespace sound
