// The mixed output's last stage: the programme's gain on everything, and a limiter that keeps any
// pile-up of sounds under its ceiling without touching what stays under it.

#include "engine/private/output_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::OutputLimiter;

constexpr int RATE = 44100;
constexpr int DELAY = OutputLimiter::LOOKAHEAD_FRAMES - 1;

float fromDb(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// Interleaved stereo: `left` and `right` frame by frame.
std::vector<float> interleave(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> out;
    for (std::size_t i = 0; i < left.size(); ++i) {
        out.push_back(left[i]);
        out.push_back(right[i]);
    }
    return out;
}

std::vector<float> tone(double hz, double peak, int frames) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[i] = static_cast<float>(peak * std::sin(2 * std::numbers::pi * hz * i / RATE));
    return s;
}

// Several explosions' worth of low rumble and crackle starting close together: their sum goes
// well past full scale, as a fight's does.
std::vector<float> pileUp(int frames) {
    std::vector<float> s(static_cast<std::size_t>(frames), 0.0f);
    unsigned noise = 12345;
    for (int blast = 0; blast < 5; ++blast) {
        const int start = blast * 2200;
        for (int i = start; i < frames; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(i - start) / RATE;
            const double crackle = (noise >> 8) / 8388608.0 - 1.0;
            s[i] += static_cast<float>(std::exp(-t / 0.4) *
                                       (0.6 * std::sin(2 * std::numbers::pi * 60 * t) + 0.35 * crackle));
        }
    }
    return s;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

}  // namespace

TEST(OutputLimiter, UnderTheCeilingEverythingGetsTheMasterGainOnlyOneLookAheadLate) {
    const std::vector<float> left = tone(440, 0.5, 4000), right = tone(660, 0.25, 4000);
    std::vector<float> out = interleave(left, right);
    OutputLimiter limiter(2, RATE);
    limiter.process(out.data(), left.size());
    const float gain = fromDb(OutputLimiter::MASTER_GAIN_DB);
    for (std::size_t i = 0; i < DELAY; ++i) EXPECT_EQ(out[2 * i], 0.0f) << i;
    for (std::size_t i = DELAY; i < left.size(); ++i) {
        ASSERT_NEAR(out[2 * i], gain * left[i - DELAY], 1e-6) << i;
        ASSERT_NEAR(out[2 * i + 1], gain * right[i - DELAY], 1e-6) << i;
    }
    EXPECT_EQ(limiter.deepestReduction(), 1.0f);
}

TEST(OutputLimiter, APileUpOfExplosionsStaysUnderTheCeilingInBothChannelsAlike) {
    const std::vector<float> mono = pileUp(RATE);
    ASSERT_GT(peakOf(mono) * fromDb(OutputLimiter::MASTER_GAIN_DB), 1.5f) << "the sum would clip";
    std::vector<float> out = interleave(mono, mono);
    OutputLimiter limiter(2, RATE);
    limiter.process(out.data(), mono.size());
    EXPECT_LE(peakOf(out), fromDb(OutputLimiter::CEILING_DB) + 1e-6f);
    EXPECT_LT(limiter.deepestReduction(), 0.7f);
    // One gain for both channels: the same signal on both stays the same on both.
    for (std::size_t i = 0; i < mono.size(); ++i) ASSERT_EQ(out[2 * i], out[2 * i + 1]) << i;
    // The loud part is lowered, not cut off: samples under the ceiling still follow the input.
    int flat = 0;
    for (std::size_t i = 1; i < mono.size(); ++i) flat += out[2 * i] == out[2 * i - 2] && out[2 * i] != 0;
    EXPECT_LT(flat, 20) << "held at the ceiling like a clipper";
}

TEST(OutputLimiter, BlocksOfAnySizeGiveTheSameOutputAsOneBlock) {
    const std::vector<float> mono = pileUp(20000);
    std::vector<float> whole = interleave(mono, mono), pieces = whole;
    OutputLimiter one(2, RATE), many(2, RATE);
    one.process(whole.data(), mono.size());
    // Sizes around the look-ahead and the device's buffers, over and over to the end.
    const std::size_t sizes[] = {1, 7, 31, 32, 33, 512, 1024, 3000};
    for (std::size_t at = 0, k = 0; at < mono.size(); at += sizes[k % std::size(sizes)], ++k)
        many.process(pieces.data() + 2 * at, std::min(sizes[k % std::size(sizes)], mono.size() - at));
    EXPECT_EQ(pieces, whole);
}

TEST(OutputLimiter, TheGainComesBackOnceTheLoudPartHasPassed) {
    // A burst over the ceiling, then a quiet tone: a fifth of a second on, the tone is back at
    // the master gain within 0.1 dB.
    std::vector<float> mono = pileUp(RATE / 4);
    const std::vector<float> quiet = tone(440, 0.1, RATE);
    mono.insert(mono.end(), quiet.begin(), quiet.end());
    std::vector<float> out = interleave(mono, mono);
    OutputLimiter limiter(2, RATE);
    limiter.process(out.data(), mono.size());
    const std::size_t settled = RATE / 4 + RATE / 5 + DELAY;
    const float expected = 0.1f * fromDb(OutputLimiter::MASTER_GAIN_DB);
    const float seen = peakOf(std::vector<float>(out.begin() + 2 * settled, out.end()));
    EXPECT_NEAR(20 * std::log10(seen / expected), 0.0, 0.1);
    // While it is still coming back, it is lower, not higher.
    const float early = peakOf(std::vector<float>(out.begin() + 2 * (RATE / 4 + DELAY + 200),
                                                  out.begin() + 2 * (RATE / 4 + DELAY + 2000)));
    EXPECT_LT(early, expected);
}
