/*
 * Reduces a stereo sound to figures that show how wide it is and how distinct its sections are.
 * Bars are cut from the start, and each becomes a small vector of decibel values. Those vectors
 * are then averaged by section and compared, so the section lengths must add up to no more than
 * the bars measured. Nothing is kept between calls.
 */
#include "music_measures.h"

#include <algorithm>
#include <cmath>

#include "short_time_fft.h"

namespace sound {

namespace {

constexpr int kFftSize = 4096;

// Dividing by the feature count keeps the result in dB; `b` must have at least as many entries as
// `a`.
double distance(const BarFeatures& a, const BarFeatures& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

// The tiny offset keeps silence finite, at -120 dB.
double toDb(double power) {
    return 10.0 * std::log10(power + 1e-12);
}

}  // namespace

double stereoCorrelation(const Stereo& music) {
    double lr = 0, ll = 0, rr = 0;
    for (size_t i = 0; i < music.left.size(); ++i) {
        lr += static_cast<double>(music.left[i]) * music.right[i];
        ll += static_cast<double>(music.left[i]) * music.left[i];
        rr += static_cast<double>(music.right[i]) * music.right[i];
    }
    // A silent channel would divide by zero, so it counts as mono.
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1.0;
}

std::vector<BarFeatures> barFeatures(const Stereo& music, int barLength) {
    const double edges[] = {0, 200, 800, 3000, kRate / 2.0};
    Samples mid(music.left.size()), side(music.left.size());
    for (size_t i = 0; i < mid.size(); ++i) {
        mid[i] = 0.5f * (music.left[i] + music.right[i]);
        side[i] = 0.5f * (music.left[i] - music.right[i]);
    }
    std::vector<BarFeatures> bars;
    // A last stretch shorter than a bar is dropped; `barLength` must be positive for the loop to
    // advance.
    for (long start = 0; start + barLength <= static_cast<long>(mid.size()); start += barLength) {
        std::vector<double> bands(4, 0.0);
        double midPower = 0, sidePower = 0;
        // Only whole frames inside the bar are read: 100800 samples give 24 frames, and the last
        // 2496 count only towards the mid and side powers.
        for (long at = start; at + kFftSize <= start + barLength; at += kFftSize) {
            const std::vector<double> mag = magnitudeSpectrum(mid, at, kFftSize);
            // Bin 0, the constant offset, is left out.
            for (size_t k = 1; k < mag.size(); ++k) {
                const double hz = static_cast<double>(k) * kRate / kFftSize;
                // Finds the first upper edge above `hz`: bin 19, about 204.6 Hz, stops at 800 and
                // gets band 1.
                const auto band = static_cast<size_t>(
                    std::upper_bound(std::begin(edges) + 1, std::end(edges), hz) - std::begin(edges) - 1);
                bands[std::min<size_t>(band, 3)] += mag[k] * mag[k];
            }
        }
        for (long i = start; i < start + barLength; ++i) {
            midPower += static_cast<double>(mid[i]) * mid[i];
            sidePower += static_cast<double>(side[i]) * side[i];
        }
        BarFeatures f;
        for (double b : bands) f.push_back(toDb(b));
        f.push_back(toDb(sidePower) - toDb(midPower));
        bars.push_back(f);
    }
    return bars;
}

SectionContrast sectionContrast(const std::vector<BarFeatures>& bars, const std::vector<int>& sectionBars) {
    std::vector<BarFeatures> means;
    SectionContrast out;
    out.smallestChange = HUGE_VAL;
    size_t first = 0;
    for (int count : sectionBars) {
        BarFeatures mean(bars[first].size(), 0.0);
        double inside = 0;
        for (size_t b = first; b < first + static_cast<size_t>(count); ++b) {
            for (size_t i = 0; i < mean.size(); ++i) mean[i] += bars[b][i] / count;
            // A one-bar section never gets here, so `count - 1` is not zero.
            if (b > first) inside += distance(bars[b], bars[b - 1]) / (count - 1);
        }
        out.largestInside = std::max(out.largestInside, inside);
        means.push_back(mean);
        first += static_cast<size_t>(count);
    }
    for (size_t s = 0; s < means.size(); ++s)
        out.smallestChange = std::min(out.smallestChange, distance(means[s], means[(s + 1) % means.size()]));
    return out;
}

}  // namespace sound
