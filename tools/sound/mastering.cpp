#include "mastering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "decode.h"
#include "encoders.h"

namespace sound {

namespace {

constexpr int kLookahead = kRate * 3 / 2000;  // 1.5 ms
constexpr double kRecovery = 0.05;            // s
constexpr int kAttempts = 12;
constexpr double kLoudnessTolerance = 0.25;  // LU
constexpr double kPeakMargin = 0.1;          // dB kept under the ceiling against decoder differences

double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

void scale(Samples& s, double gain) {
    for (float& v : s) v = static_cast<float>(v * gain);
}

}  // namespace

void limitPeaks(Samples& s, float ceiling) {
    const long n = static_cast<long>(s.size());
    if (n == 0) return;
    std::vector<float> needed(s.size());
    for (long i = 0; i < n; ++i) {
        float a = std::fabs(s[i]);
        needed[i] = a > ceiling ? ceiling / a : 1.0f;
    }
    // The lowest gain needed over the next kLookahead samples (a sliding minimum)...
    std::vector<float> gain(s.size());
    std::deque<long> window;
    for (long i = n - 1; i >= 0; --i) {
        while (!window.empty() && needed[window.back()] >= needed[i]) window.pop_back();
        window.push_back(i);
        if (window.front() >= i + kLookahead) window.pop_front();
        gain[i] = needed[window.front()];
    }
    // ...rising back slowly once the peaks have passed...
    const float recover = static_cast<float>(1.0 - std::exp(-1.0 / (kRecovery * kRate)));
    for (long i = 1; i < n; ++i) gain[i] = std::min(gain[i], gain[i - 1] + recover * (1.0f - gain[i - 1]));
    // ...and averaged over the lookahead so that it glides down. Every gain averaged at a peak
    // already covers that peak, so the peak still lands at or under the ceiling.
    double sum = gain[0] * static_cast<double>(kLookahead);
    std::vector<float> smooth(s.size());
    for (long i = 0; i < n; ++i) {
        sum += gain[i] - gain[std::max(0L, i - kLookahead)];
        smooth[i] = static_cast<float>(sum / kLookahead);
    }
    for (long i = 0; i < n; ++i) s[i] *= std::min(1.0f, smooth[i]);
}

std::optional<Mastered> masterEffect(const std::string& path, const Samples& raw, double targetLufs) {
    double gainDb = targetLufs - measureEffect(raw).momentaryMax;
    double ceilingDb = kTruePeakCeiling - 0.5;
    Mastered out;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Samples s = raw;
        scale(s, fromDb(gainDb));
        limitPeaks(s, static_cast<float>(fromDb(ceilingDb)));
        if (!writeMp3(path, s)) return std::nullopt;
        auto decoded = decodeMp3(path);
        if (!decoded) return std::nullopt;
        out.decoded = std::move(*decoded);
        out.loudness = measureEffect(out.decoded);
        const double over = out.loudness.truePeak - (kTruePeakCeiling - kPeakMargin);
        const double off = targetLufs - out.loudness.momentaryMax;
        if (over <= 0 && std::fabs(off) <= kLoudnessTolerance) return out;
        gainDb += off;
        if (over > 0) ceilingDb -= over + 0.05;
    }
    std::fprintf(stderr, "ERROR: %s reaches %.2f LUFS at %.2f dBTP, not %.1f LUFS under %.1f dBTP\n",
                 path.c_str(), out.loudness.momentaryMax, out.loudness.truePeak, targetLufs,
                 kTruePeakCeiling);
    return std::nullopt;
}

bool masterMusic(Stereo& music, double targetLufs, Loudness& measured) {
    // Every figure moves by the gain in dB, so one measurement serves before and after.
    measured = measureStereo(music);
    const double gainDb = targetLufs - measured.integrated;
    scale(music.left, fromDb(gainDb));
    scale(music.right, fromDb(gainDb));
    measured.momentaryMax += gainDb;
    measured.integrated += gainDb;
    measured.truePeak += gainDb;
    if (measured.truePeak > kTruePeakCeiling - kPeakMargin) {
        std::fprintf(stderr, "ERROR: the music peaks at %.2f dBTP at %.1f LUFS\n", measured.truePeak,
                     targetLufs);
        return false;
    }
    return true;
}

}  // namespace sound
