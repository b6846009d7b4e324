#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace sound {

namespace {

// Momentary loudness is read every 10 ms, fine enough to catch the loudest window of a shot.
constexpr size_t kHop = kRate / 100;

// Feeds the channels in hops, keeping the loudest momentary reading.
Loudness loudnessOf(const std::vector<const Samples*>& channels, bool dualMono) {
    const auto count = static_cast<unsigned>(channels.size());
    ebur128_state* st = ebur128_init(count, kRate, EBUR128_MODE_M | EBUR128_MODE_I | EBUR128_MODE_LRA);
    Loudness out;
    if (st == nullptr) return out;
    if (dualMono) ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
    const size_t frames = channels[0]->size();
    std::vector<float> hop(kHop * count);
    for (size_t at = 0; at < frames; at += kHop) {
        const size_t n = std::min(kHop, frames - at);
        for (size_t i = 0; i < n; ++i)
            for (unsigned c = 0; c < count; ++c) hop[i * count + c] = (*channels[c])[at + i];
        ebur128_add_frames_float(st, hop.data(), n);
        double m = -HUGE_VAL;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
            out.momentaryMax = std::max(out.momentaryMax, m);
    }
    ebur128_loudness_global(st, &out.integrated);
    ebur128_loudness_range(st, &out.range);
    ebur128_destroy(&st);
    return out;
}

// Highest inter-sample peak of one channel, linear.
double truePeakOf(const Samples& channel) {
    ebur128_state* st = ebur128_init(1, kRate, EBUR128_MODE_TRUE_PEAK);
    double peak = 0;
    if (st == nullptr) return peak;
    ebur128_add_frames_float(st, channel.data(), channel.size());
    ebur128_true_peak(st, 0, &peak);
    ebur128_destroy(&st);
    return peak;
}

// The true peak (4x oversampled, the costly part) is found a channel a thread.
Loudness measure(const std::vector<const Samples*>& channels, bool dualMono) {
    std::vector<double> peaks(channels.size(), 0.0);
    Loudness out;
    {
        std::vector<std::jthread> threads;
        for (size_t c = 0; c < channels.size(); ++c)
            threads.emplace_back([&, c] { peaks[c] = truePeakOf(*channels[c]); });
        out = loudnessOf(channels, dualMono);
    }
    const double peak = *std::max_element(peaks.begin(), peaks.end());
    out.truePeak = peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    return out;
}

}  // namespace

Loudness measureEffect(const Samples& mono) {
    // A sound shorter than one 400 ms block gets the silence that follows it in play, so that
    // it has an integrated figure too; the momentary window starts on silence anyway.
    Samples padded(mono);
    padded.resize(std::max(mono.size(), size_t{kRate * 2 / 5}), 0.0f);
    return measure({&padded}, true);
}

Loudness measureStereo(const Stereo& stereo) {
    return measure({&stereo.left, &stereo.right}, false);
}

}  // namespace sound
