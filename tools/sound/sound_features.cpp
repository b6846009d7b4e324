/*
 * Reduces a mono sound to three numbers: attack, duration and spectral centroid. measureFeatures
 * builds an RMS level curve and reads both times from it as index differences, relative to the
 * curve's own peak. The centroid is taken separately from the samples. A sound that is silent or
 * shorter than one window keeps the zero defaults.
 */
#include "sound_features.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "short_time_fft.h"

namespace sound {

namespace {

constexpr int kWindow = kRate / 1000;  // 1 ms
constexpr int kHop = kWindow / 4;
constexpr int kFftSize = 2048;

std::vector<double> levelCurve(const Samples& s) {
    std::vector<double> level;
    for (size_t at = 0; at + kWindow <= s.size(); at += kHop) {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i) sum += double(s[i]) * s[i];
        level.push_back(std::sqrt(sum / kWindow));
    }
    return level;
}

double centroidOf(const Samples& s) {
    std::vector<double> total(kFftSize / 2, 0.0);
    // Starting half a window early lets the first samples also pass through the middle of a Hann
    // window, not just its faded edge.
    for (long at = -kFftSize / 2; at < static_cast<long>(s.size()); at += kFftSize / 4) {
        std::vector<double> mag = magnitudeSpectrum(s, at, kFftSize);
        for (size_t k = 0; k < total.size(); ++k) total[k] += mag[k] * mag[k];
    }
    double weighted = 0, sum = 0;  // power-weighted
    for (size_t k = 0; k < total.size(); ++k) {
        weighted += total[k] * static_cast<double>(k) * kRate / kFftSize;
        sum += total[k];
    }
    return sum > 0 ? weighted / sum : 0;
}

}  // namespace

Features measureFeatures(const Samples& s) {
    Features f;
    std::vector<double> level = levelCurve(s);
    if (level.empty()) return f;
    const double peak = *std::max_element(level.begin(), level.end());
    if (peak <= 0) return f;
    auto firstAbove = [&](double fraction) {
        return std::find_if(level.begin(), level.end(), [&](double v) { return v >= fraction * peak; }) -
               level.begin();
    };
    const auto onset = firstAbove(0.1);
    const double tail = peak * std::pow(10.0, -30.0 / 20.0);
    // One past the last level at or above the tail: with ten levels and the last match at index 7,
    // the reverse search stops at offset 2, giving 8.
    const auto last =
        level.rend() - std::find_if(level.rbegin(), level.rend(), [&](double v) { return v >= tail; });
    const double hop = static_cast<double>(kHop) / kRate;
    f.attack = static_cast<double>(firstAbove(0.9) - onset) * hop;
    f.duration = static_cast<double>(last - onset) * hop;
    f.centroid = centroidOf(s);
    return f;
}

}  // namespace sound
