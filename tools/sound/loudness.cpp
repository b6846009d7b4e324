#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound {

namespace {

// Momentary loudness is read every 10 ms, fine enough to catch the loudest window of a shot.
constexpr size_t kHop = kRate / 100;

// Feeds interleaved frames in hops, keeping the loudest momentary reading.
Loudness measure(const std::vector<float>& interleaved, unsigned channels, bool dualMono) {
    ebur128_state* st =
        ebur128_init(channels, kRate, EBUR128_MODE_M | EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    Loudness out;
    if (st == nullptr) return out;
    if (dualMono) ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
    const size_t frames = interleaved.size() / channels;
    for (size_t at = 0; at < frames; at += kHop) {
        size_t n = std::min(kHop, frames - at);
        ebur128_add_frames_float(st, interleaved.data() + at * channels, n);
        double m = -HUGE_VAL;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
            out.momentaryMax = std::max(out.momentaryMax, m);
    }
    ebur128_loudness_global(st, &out.integrated);
    double peak = 0;
    for (unsigned c = 0; c < channels; ++c) {
        double p = 0;
        if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    out.truePeak = peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    ebur128_destroy(&st);
    return out;
}

}  // namespace

Loudness measureEffect(const Samples& mono) {
    // A sound shorter than one 400 ms block gets the silence that follows it in play, so that
    // it has an integrated figure too; the momentary window starts on silence anyway.
    std::vector<float> padded(mono);
    padded.resize(std::max(mono.size(), size_t{kRate * 2 / 5}), 0.0f);
    return measure(padded, 1, true);
}

Loudness measureStereo(const Stereo& stereo) {
    std::vector<float> interleaved(stereo.left.size() * 2);
    for (size_t i = 0; i < stereo.left.size(); ++i) {
        interleaved[2 * i] = stereo.left[i];
        interleaved[2 * i + 1] = stereo.right[i];
    }
    return measure(interleaved, 2, false);
}

}  // namespace sound
