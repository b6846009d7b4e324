// The sound generator's measures and mastering, on signals whose answers are known: a sine's
// loudness and true peak, the length, brightness and onset of shaped tones, and the limiter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "decode.h"
#include "encoders.h"
#include "loudness.h"
#include "mastering.h"
#include "sound_features.h"
#include "support/temp_dir.h"

using sound::kRate;
using sound::Samples;

namespace {

Samples sine(double hz, double amplitude, double seconds, double phase = 0) {
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / kRate + phase));
    return s;
}

double db(double amplitude) {
    return 20.0 * std::log10(amplitude);
}

}  // namespace

TEST(SoundLoudness, SineOnBothSpeakersMeasuresItsLevelInLufs) {
    // A 1 kHz sine on both channels reads its level in dBFS as LUFS (the reference of R128).
    for (double amplitude : {0.1, 0.5}) {
        SCOPED_TRACE(amplitude);
        sound::Loudness effect = sound::measureEffect(sine(1000, amplitude, 3.0));
        EXPECT_NEAR(effect.integrated, db(amplitude), 0.1);
        EXPECT_NEAR(effect.momentaryMax, db(amplitude), 0.1);
        sound::Samples s = sine(1000, amplitude, 3.0);
        sound::Loudness stereo = sound::measureStereo({s, s});
        EXPECT_NEAR(stereo.integrated, effect.integrated, 0.01);
    }
}

TEST(SoundLoudness, ShortSoundIsMeasuredWholeInItsMomentaryWindow) {
    // 100 ms of tone fills a quarter of the 400 ms window: 6 dB under the steady tone, even
    // though the sound ends before a window has passed.
    sound::Loudness burst = sound::measureEffect(sine(1000, 0.5, 0.1));
    EXPECT_NEAR(burst.momentaryMax, db(0.5) - 6.02, 0.15);
}

TEST(SoundLoudness, TruePeakSeesThePeakBetweenSamples) {
    // A quarter-rate sine at 45 degrees: every sample sits 3 dB under the wave's crest.
    sound::Samples s = sine(kRate / 4.0, 0.5, 1.0, M_PI / 4);
    float samplePeak = 0;
    for (float v : s) samplePeak = std::max(samplePeak, std::fabs(v));
    ASSERT_NEAR(db(samplePeak), db(0.5) - 3.01, 0.01);
    EXPECT_NEAR(sound::measureEffect(s).truePeak, db(0.5), 0.3);
}

TEST(SoundFeatures, LengthBrightnessAndOnsetOfShapedTones) {
    struct Case {
        const char* what;
        double attack, decay;  // s: linear rise, then exponential fall (0: steady)
        double seconds;
        double duration, attackTime, centroid;  // expected
    };
    const Case cases[] = {
        // A steady tone lasts as long as it sounds; a ramp's 10-90 % rise is 80 % of the ramp.
        {"steady, sharp", 0.0, 0.0, 1.0, 1.0, 0.0, 1000},
        {"steady, 20 ms ramp", 0.02, 0.0, 1.0, 1.0 - 0.002, 0.016, 1000},
        // exp(-t / 0.1) falls 30 dB after 0.1 * ln(10^1.5) = 0.345 s.
        {"decaying", 0.001, 0.1, 1.0, 0.345, 0.0008, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Samples s = sine(1000, 0.5, c.seconds);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double rise = c.attack > 0 ? std::min(1.0, t / c.attack) : 1.0;
            double fall = c.decay > 0 && t > c.attack ? std::exp(-(t - c.attack) / c.decay) : 1.0;
            s[i] = static_cast<float>(s[i] * rise * fall);
        }
        sound::Features f = sound::measureFeatures(s);
        EXPECT_NEAR(f.duration, c.duration, 0.01);
        EXPECT_NEAR(f.attack, c.attackTime, 0.0015);
        EXPECT_NEAR(f.centroid, c.centroid, c.centroid * 0.03);
    }
}

TEST(SoundFeatures, CentroidIsTheSpectrumsCentreOfPower) {
    Samples low = sine(500, 0.3, 1.0), high = sine(2000, 0.3, 1.0), mix(low.size());
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = low[i] + high[i];
    EXPECT_NEAR(sound::measureFeatures(mix).centroid, 1250, 40);
    EXPECT_EQ(sound::measureFeatures(Samples(kRate, 0.0f)).centroid, 0.0) << "silence has no centroid";
}

TEST(SoundMastering, LimiterHoldsPeaksUnderTheCeilingAndLeavesTheRestAlone) {
    // A quiet tone with a loud blow in the middle.
    Samples s = sine(200, 0.2, 1.0);
    for (size_t i = kRate / 2; i < kRate / 2 + 400; ++i) s[i] = (i % 2 ? 1.4f : -1.3f);
    const Samples before = s;
    sound::limitPeaks(s, 0.5f);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.5f);
    // Untouched well before the blow, and again once the gain has recovered.
    for (size_t i : {size_t{0}, size_t{kRate / 4}, size_t{kRate / 2 - 100}, size_t{kRate - 1}})
        EXPECT_NEAR(s[i], before[i], i == kRate - 1 ? 0.01f : 0.0f) << i;
    // The gain glides: no step between neighbouring samples of the tone larger than the tone's own.
    for (size_t i = kRate / 2 - 200; i < kRate / 2; ++i) EXPECT_LT(std::fabs(s[i] - s[i - 1]), 0.01f) << i;
}

TEST(SoundMastering, EffectMeetsItsLoudnessWithHeadroomAfterTheMp3RoundTrip) {
    testing_support::TempDir dir;
    // A buzzing square wave at full scale: far too loud, and it would clip once encoded.
    Samples hot = sine(90, 1.0, 0.8);
    for (size_t i = 0; i < hot.size(); ++i) hot[i] = std::tanh(6.0f * hot[i]) * (i % 7 ? 1.0f : -0.9f);
    const std::string path = (dir / "hot.mp3").string();
    auto mastered = sound::masterEffect(path, hot, -14.0);
    ASSERT_TRUE(mastered.has_value());
    auto decoded = sound::decodeMp3(path);
    ASSERT_TRUE(decoded.has_value());
    sound::Loudness written = sound::measureEffect(*decoded);
    EXPECT_NEAR(written.momentaryMax, -14.0, 0.25);
    EXPECT_LE(written.truePeak, sound::kTruePeakCeiling);
    EXPECT_NEAR(mastered->loudness.momentaryMax, written.momentaryMax, 1e-9);
}

TEST(SoundMastering, ReportsATargetThatCannotBeMetUnderTheCeiling) {
    // No sound with its peaks under -1 dBTP reaches +6 LUFS; the generator must fail, not clip.
    testing_support::TempDir dir;
    EXPECT_FALSE(sound::masterEffect((dir / "loud.mp3").string(), sine(1000, 0.5, 1.0), 6.0).has_value());
}

TEST(SoundDecoding, MissingOrBrokenFileDecodesToNothing) {
    testing_support::TempDir dir;
    EXPECT_FALSE(sound::decodeMp3((dir / "absent.mp3").string()).has_value());
    std::ofstream(dir / "text.mp3") << "not an mp3 at all";
    EXPECT_FALSE(sound::decodeMp3((dir / "text.mp3").string()).has_value());
}
